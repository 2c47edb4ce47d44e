// engraving_compare OUTDIR [SOURCEDIR]: for each passage worth comparing (the passages the
// generated-music test keeps in its table, read from its source, and the passages below), writes
// what the program draws and prints and the same music written for LilyPond:
//   NAME-screen.png  the slot as the slot list paints it, at twice the size
//   NAME-print.pdf   the riff printed through the riff page's printing code (A4)
//   NAME.ly          the music as LilyPond input, a reference picture only
// scripts/engraving-compare.sh engraves the .ly files and renders the PDFs, then calls the tool
// with --join, which sets each passage's pictures side by side in NAME-compare.png.

#include "library/SongRiff.h"
#include "riffpage/RiffPrinting.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include "GeneratedMusic.h"
#include "InkProbe.h"
#include "PaintTestHelpers.h"
#include "WrittenTranscription.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextStream>

#include <map>

using namespace lumicord;
using namespace lumicord::test;

namespace {

struct Passage {
    QString name;
    QString elements = {}; ///< written as the painting tests write them; empty for `written`
    int lines = 5;
    int clef = 1;
    int key = 1;
    int upper = 4;
    int lower = 4;
    int beams = 2;
    int width = 944;
    std::shared_ptr<RiffSlot> written = {}; ///< a slot built in code instead of `elements`
};

// The rows of listedPassages_data in the generated-music test: "name" << "elements" << lines <<
// upper << lower << beams, string literals joined as the compiler joins them.
QList<Passage> listedPassages(const QString &sourceDir)
{
    QFile file(QDir(sourceDir).filePath(QStringLiteral("tests/transcription/tst_generated_engraving.cpp")));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: the listed passages are left out", qPrintable(file.fileName()));
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype from = text.indexOf(QLatin1String("void listedPassages_data()"));
    const qsizetype to = text.indexOf(QLatin1String("void listedPassages()"), from);
    if (from < 0 || to < 0)
        return {};
    const QString body = text.mid(from, to - from);
    QList<Passage> passages;
    // The tokens that matter: a row's start and end, string literals, "<<" and numbers.
    static const QRegularExpression token(
        QStringLiteral(R"re(QTest::newRow\(|"((?:[^"\\]|\\.)*)"|<<|\b(\d+)\b|;)re"));
    QStringList fields;
    bool inRow = false;
    bool joining = false;
    for (auto t = token.globalMatch(body); t.hasNext();) {
        const auto m = t.next();
        const QString whole = m.captured(0);
        if (whole.startsWith(QLatin1String("QTest::newRow"))) {
            inRow = true;
            fields.clear();
            joining = false;
        } else if (!inRow) {
            continue;
        } else if (whole == QLatin1String("<<")) {
            joining = false;
        } else if (whole.startsWith(QLatin1Char('"'))) {
            if (joining)
                fields.last() += m.captured(1);
            else
                fields << m.captured(1);
            joining = true;
        } else if (whole == QLatin1String(";")) {
            inRow = false;
            if (fields.size() < 6)
                continue;
            Passage p;
            p.name = QStringLiteral("listed ") + fields.at(0);
            p.elements = fields.at(1);
            p.lines = fields.at(2).toInt();
            p.clef = p.lines == 5 ? 1 : 0;
            p.upper = fields.at(3).toInt();
            p.lower = fields.at(4).toInt();
            p.beams = fields.at(5).toInt();
            passages << p;
        } else {
            fields << m.captured(2);
            joining = false;
        }
    }
    return passages;
}

// The passages in which the program's engraving was seen to read differently from engraved music.
QList<Passage> seenPassages()
{
    QList<Passage> passages;
    // Quarter chords of three accidentals, alternating between two shapes, over four bars of 4/4.
    QStringList chords;
    for (int i = 0; i < 32; ++i) {
        const int c = 2 * i;
        if (i % 2 == 0)
            chords << QStringLiteral("Quarter Note %1/12 +sharp; Quarter Note %1/13 +flat; Quarter Note %1/15 +natural").arg(c);
        else
            chords << QStringLiteral("Quarter Note %1/16 +flat; Quarter Note %1/17 +sharp; Quarter Note %1/19 +natural").arg(c);
    }
    passages << Passage{QStringLiteral("seen 1 chords of three accidentals"), chords.join(QLatin1String("; "))};
    passages << Passage{QStringLiteral("seen 2 dotted chords with a second"),
                        QStringLiteral("Quarter Note 0/12 +dot; Quarter Note 0/13 +dot; Half Note 2/12 +sharp +dot; "
                                       "Half Note 2/13 +flat +dot; Quarter Note 4/16 +dot; Quarter Note 4/17 +dot")};
    passages << Passage{QStringLiteral("seen 3 fermata trill accent staccato"),
                        QStringLiteral("Quarter Note 0/20 +fermata +vibrato=2 +accent +staccato; Quarter Note 2/12 "
                                       "+accent +staccato; Quarter Note 4/16 +accent +staccato; 8th Triplet Note 6/16 "
                                       "+fermata; 8th Triplet Note 8/17; 8th Triplet Note 10/19 +fermata")};
    passages << Passage{QStringLiteral("seen 4 ties of a second and of thirds"),
                        QStringLiteral("Quarter Note 0/12; Quarter Note 0/13; Quarter Note 2/12 tied +sharp; "
                                       "Quarter Note 2/13 tied; Quarter Note 4/12; Quarter Note 4/14; Quarter Note 4/16; "
                                       "Quarter Note 6/12 tied; Quarter Note 6/14 tied; Quarter Note 6/16 tied; "
                                       "Half Note 8/16; Half Note 8/17; Half Note 10/16 tied; Half Note 10/17 tied +flat")};
    Passage seven{QStringLiteral("seen 4 tied chord in seven-string tablature"),
                  QStringLiteral("Fret 3 0/0; Fret 5 0/2; Fret 5 0/4; Fret 7 0/6; Fret 3 2/0 tied; Fret 5 2/2 tied; "
                                 "Fret 5 2/4 tied; Fret 7 2/6 tied; Fret 12 4/8; Fret 10 4/10; Fret 12 4/12; "
                                 "Fret 12 6/8 tied; Fret 10 6/10 tied; Fret 12 6/12 tied")};
    seven.lines = 7;
    seven.clef = 0;
    passages << seven;
    // Clefs, keys and time signatures at their extremes.
    const QString scale = QStringLiteral("Quarter Note 0/8 +accent; 8th Note 2/10; 8th Note 4/12 +natural; Half Note 6/14; "
                                         "Quarter Note 8/16 +staccato; Quarter Note 10/18; Quarter Note 12/20 +fermata; "
                                         "Whole Note 14/13; Whole Note 14/15 +sharp; Whole Note 14/17");
    Passage bass{QStringLiteral("seen 3 bass clef, seven flats, 12/8"), scale};
    bass.clef = 2;
    bass.key = 15;
    bass.upper = 12;
    bass.lower = 8;
    Passage sharps{QStringLiteral("seen 3 treble clef, seven sharps, 5/4"), scale};
    sharps.key = 8;
    sharps.upper = 5;
    Passage untimed{QStringLiteral("seen 3 no time signature, six flats"), scale};
    untimed.key = 14;
    untimed.upper = 0;
    untimed.lower = 0;
    passages << bass << sharps << untimed;
    // Low notes at the end of one staff line and high ones at the start of the next, beamed, with
    // accidentals and triplets.
    QStringList far;
    for (int i = 0; i < 48; ++i) {
        const int c = 2 * i;
        const bool low = (i / 4) % 2 == 0;
        const QString value = (i / 8) % 3 == 2 ? QStringLiteral("8th Triplet Note") : QStringLiteral("8th Note");
        far << QStringLiteral("%1 %2/%3%4").arg(value).arg(c).arg(low ? 1 + i % 3 : 28 + i % 4)
                   .arg(i % 3 == 0 ? (low ? QStringLiteral(" +sharp") : QStringLiteral(" +flat")) : QString());
    }
    passages << Passage{QStringLiteral("seen 5 low and high notes of neighbouring staff lines"), far.join(QLatin1String("; "))};
    Passage written{QStringLiteral("seen 6 a 242-element transcription on A4")};
    written.written = writtenTranscription(242, 1, 3);
    passages << written;
    return passages;
}

std::shared_ptr<RiffSlot> slotOf(const Passage &p)
{
    if (p.written)
        return p.written;
    return std::make_shared<RiffSlot>(markedSlot(p.elements, [&](RiffSlot &slot) {
        slot.TranscriptionLineCount = p.lines;
        slot.TranscriptionClef = p.clef;
        slot.TranscriptionKey = p.key;
        slot.TranscriptionTimeSignatureUpper = p.upper;
        slot.TranscriptionTimeSignatureLower = p.lower;
        slot.TranscriptionBeamSetting = p.beams;
    }));
}

QString fileName(const QString &name)
{
    QString out = name.toLower();
    out.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// The slot as the slot list shows it, at twice the size.
bool writeScreen(RiffSlot slot, int width, const QString &path)
{
    fitTranscriptionInkRoom(paintPictures(), slot, width);
    return paintedAtTwiceTheSize(slot, width, false).save(path);
}

// The riff holding the slot, printed as the riff page's Print command prints it, into a PDF.
bool writePrint(const std::shared_ptr<RiffSlot> &slot, const QString &path)
{
    SongRiff riff;
    riff.Slot << std::make_shared<RiffSlot>(*slot);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int printed = printRiffSlots(painter, printer, riff, paintPictures(), [](int) { return nullptr; });
    return painter.end() && printed == 1;
}

// --- The same music for LilyPond --------------------------------------------------------------

QString valueOf(const QString &kind)
{
    static const std::pair<const char *, const char *> values[] = {
        {"Whole", "1"}, {"Half", "2"}, {"Quarter", "4"}, {"8th", "8"}, {"16th", "16"}, {"32nd", "32"}};
    for (const auto &[word, value] : values) {
        if (kind.startsWith(QLatin1String(word)))
            return QLatin1String(value);
    }
    return QStringLiteral("4");
}

bool isBar(const QString &kind)
{
    return kind.contains(QLatin1String("Bar"));
}

bool isRest(const QString &kind)
{
    return kind.endsWith(QLatin1String("Rest"));
}

bool isFret(const QString &kind)
{
    return kind.startsWith(QLatin1String("Fret ")) || kind == QLatin1String("Tab X Note");
}

// A pitch of the chromatic scale in LilyPond's absolute form (c is the C below middle C).
QString lilyPitch(int letter, int alteration, int octave)
{
    static const char *const letters = "cdefgab";
    QString name = QChar::fromLatin1(letters[letter]);
    for (int a = 0; a < alteration; ++a)
        name += QLatin1String("is");
    for (int a = 0; a > alteration; --a)
        name += QLatin1String("es");
    for (int o = 3; o < octave; ++o)
        name += QLatin1Char('\'');
    for (int o = 3; o > octave; --o)
        name += QLatin1Char(',');
    return name;
}

QString midiPitch(int midi)
{
    static const int letters[] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static const int sharps[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    return lilyPitch(letters[midi % 12], sharps[midi % 12], midi / 12 - 1);
}

// Open strings from the top line down (the highest string first), as MIDI numbers: bass, five-string bass, guitar, seven-string.
QList<int> tuning(int strings)
{
    switch (strings) {
    case 4: return {43, 38, 33, 28};
    case 5: return {43, 38, 33, 28, 23};
    case 7: return {64, 59, 55, 50, 45, 40, 35};
    default: return {64, 59, 55, 50, 45, 40};
    }
}

// The element's marks as LilyPond writes them: `texts` the ones written as text, which LilyPond
// sets after the chord, else the scripts, which it takes on the note itself.
QString marksOf(const TranscriptionObject &e, bool texts)
{
    QString m;
    if (texts) {
        if (e.vibratoType == 1)
            m += QLatin1String("^\\markup \\small \"vib.\"");
        static const char *const bends[] = {"^\\markup \\small \"bend ↑¼\"",  "^\\markup \\small \"bend ↑½\"",
                                            "^\\markup \\small \"bend ↑full\"", "_\\markup \\small \"bend ↓¼\"",
                                            "_\\markup \\small \"bend ↓½\"",  "_\\markup \\small \"bend ↓full\""};
        if (e.Bend >= 1 && e.Bend <= 6)
            m += QString::fromUtf8(bends[e.Bend - 1]);
        if (e.SlideIn == 1)
            m += QString::fromUtf8("_\\markup \\small \"sl.↗\"");
        if (e.SlideIn == 2)
            m += QString::fromUtf8("^\\markup \\small \"sl.↘\"");
        return m;
    }
    if (e.isStaccato)
        m += QLatin1String("-.");
    if (e.IsAccented)
        m += QLatin1String("->");
    if (e.hasFermata)
        m += QLatin1String("^\\fermata");
    if (e.vibratoType == 2)
        m += QLatin1String("^\\trill");
    if (e.PickDirection == 1)
        m += QLatin1String("_\\downbow");
    if (e.PickDirection == 2)
        m += QLatin1String("_\\upbow");
    return m;
}

QString lilyKey(int key)
{
    static const char *const keys[] = {"c", "c", "g", "d", "a", "e", "b", "fis", "cis",
                                       "f", "bes", "ees", "aes", "des", "ges", "ces"};
    return QLatin1String(keys[key >= 0 && key <= 15 ? key : 0]);
}

// The alteration the key signature gives each letter (c to b).
std::array<int, 7> keyAlterations(int key)
{
    std::array<int, 7> alt{};
    static const int sharpOrder[] = {3, 0, 4, 1, 5, 2, 6};
    static const int flatOrder[] = {6, 2, 5, 1, 4, 0, 3};
    if (key >= 2 && key <= 8) {
        for (int i = 0; i < key - 1; ++i)
            alt[std::size_t(sharpOrder[i])] = 1;
    } else if (key >= 9 && key <= 15) {
        for (int i = 0; i < key - 8; ++i)
            alt[std::size_t(flatOrder[i])] = -1;
    }
    return alt;
}

QString lilypondOf(const RiffSlot &slot, int width)
{
    const bool standard = IsTranscriptionStandardNotation(slot);
    const int key = TranscriptionGrid::drawableKey(slot);
    const std::array<int, 7> keyAlt = keyAlterations(key);
    std::map<int, QList<TranscriptionObjectPtr>> columns;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        columns[e->Column] << e;
    // The rows tied from each column with notes into the next such column.
    std::map<int, QSet<int>> tiedOn;
    int previous = -1;
    for (const auto &[column, items] : columns) {
        bool notes = false;
        for (const TranscriptionObjectPtr &e : items) {
            if (!isBar(e->objectType) && !isRest(e->objectType)) {
                notes = true;
                if (e->IsTiedToPrevious && previous >= 0)
                    tiedOn[previous].insert(e->Row);
            }
        }
        if (notes || std::any_of(items.begin(), items.end(), [](const auto &e) { return isRest(e->objectType); }))
            previous = notes ? column : -1;
    }

    QStringList music;
    QMap<int, int> carried; // accidentals carried through the bar, by staff step
    QString tuplet;         // the value of the open triplet group
    int inTuplet = 0;
    const auto closeTuplet = [&] {
        if (inTuplet > 0)
            music << QStringLiteral("}");
        inTuplet = 0;
    };
    const QList<int> strings = tuning(TranscriptionGrid::drawableLineCount(slot));
    for (const auto &[column, items] : columns) {
        QStringList chord;
        QString texts;
        QString value;
        bool dotted = false;
        bool triplet = false;
        bool rest = false;
        for (const TranscriptionObjectPtr &e : items) {
            const QString &kind = e->objectType;
            if (isBar(kind)) {
                closeTuplet();
                carried.clear();
                static const QMap<QString, QString> bars{{"Repeat Bar Left", ".|:"}, {"Repeat Bar Right", ":|."},
                                                         {"Manual Bar Line", "|"}, {"Bar Line", "|"}};
                if (kind == QLatin1String("Repeat Bar"))
                    music << QStringLiteral("s4^\\markup \\fontsize #4 \"%\" \\bar \"|\"");
                else
                    music << QStringLiteral("\\bar \"%1\"").arg(bars.value(kind, QStringLiteral("|")));
                continue;
            }
            if (value.isEmpty()) {
                value = isFret(kind) ? QStringLiteral("4") : valueOf(kind);
                dotted = e->IsDotted;
                triplet = kind.contains(QLatin1String("Triplet"));
            }
            if (isRest(kind)) {
                rest = true;
                continue;
            }
            QString note;
            if (!standard) {
                // Row 0 is the bottom line, the lowest string.
                const int string = TranscriptionGrid::drawableLineCount(slot) - 1 - e->Row / 2;
                const int fret = kind.startsWith(QLatin1String("Fret ")) ? kind.mid(5).toInt() : 0;
                note = (kind == QLatin1String("Tab X Note") ? QStringLiteral("\\deadNote ") : QString())
                    + midiPitch(strings.value(string, 40) + fret) + QStringLiteral("\\%1").arg(string + 1);
            } else {
                const int step = (slot.TranscriptionClef == 2 ? 18 : 30) + e->Row - 10;
                const int letter = step % 7;
                int alteration = carried.value(step, keyAlt[std::size_t(letter)]);
                const bool shown = e->IsSharp || e->IsFlat || e->IsNatural;
                if (shown) {
                    alteration = e->IsSharp ? 1 : e->IsFlat ? -1 : 0;
                    carried[step] = alteration;
                }
                if (kind.contains(QLatin1String("X Note")))
                    note += QStringLiteral("\\tweak style #'cross ");
                else if (kind.contains(QLatin1String("Slash")))
                    note += QStringLiteral("\\tweak style #'slash ");
                note += lilyPitch(letter, alteration, step / 7) + (shown ? QStringLiteral("!") : QString());
            }
            if (tiedOn[column].contains(e->Row))
                note += QLatin1Char('~');
            note += marksOf(*e, false);
            texts += marksOf(*e, true);
            chord << note;
        }
        if (value.isEmpty())
            continue;
        if (!triplet || (inTuplet > 0 && (tuplet != value || inTuplet == 3)))
            closeTuplet();
        if (triplet && inTuplet == 0) {
            music << QStringLiteral("\\tuplet 3/2 {");
            tuplet = value;
        }
        inTuplet += triplet;
        const QString duration = value + (dotted ? QStringLiteral(".") : QString());
        if (chord.isEmpty())
            music << (rest ? QStringLiteral("r") : QStringLiteral("s")) + duration;
        else
            music << QStringLiteral("<%1 >%2%3").arg(chord.join(QLatin1Char(' ')), duration, texts);
        // Lines may break after any column, as the program's do (an empty bar line would do it
        // too, but LilyPond then drops the dots of a chord before accidentals).
        music << QStringLiteral("\\allowBreak");
    }
    closeTuplet();

    QString staff;
    QTextStream out(&staff);
    const double spaces = double(width) / staffLineSpacing(slot);
    out << "\\version \"2.24.0\"\n"
        << "\\paper { indent = 0 line-width = " << QString::number(spaces * 1.7639, 'f', 1)
        << "\\mm print-page-number = ##f tagline = ##f }\n"
        << "\\header { tagline = ##f }\n";
    const QString time = slot.TranscriptionTimeSignatureUpper > 0 && slot.TranscriptionTimeSignatureLower > 0
                           ? QStringLiteral("\\numericTimeSignature \\time %1/%2")
                                 .arg(slot.TranscriptionTimeSignatureUpper)
                                 .arg(slot.TranscriptionTimeSignatureLower)
                           : QStringLiteral("\\omit Staff.TimeSignature");
    if (standard) {
        out << "\\score { \\new Staff { \\clef " << (slot.TranscriptionClef == 2 ? "bass" : "treble") << " \\key "
            << lilyKey(key) << " \\major " << time << " \\cadenzaOn\n";
    } else {
        QStringList open;
        for (auto it = strings.rbegin(); it != strings.rend(); ++it)
            open << midiPitch(*it);
        // Tablature shows no marks in LilyPond: the same music on a staff above it carries them.
        const QString tunings = QStringLiteral("stringTunings = \\stringTuning <%1>").arg(open.join(QLatin1Char(' ')));
        out << "music = { \\omit Staff.TimeSignature \\cadenzaOn\n" << music.join(QLatin1Char(' ')) << "\n}\n"
            << "\\score { \\new StaffGroup << \\new Staff \\with { " << tunings
            << " } { \\clef \"treble_8\" \\omit StringNumber \\music }\n"
            << "\\new TabStaff \\with { " << tunings << " } { \\music } >> \\layout { } }\n";
        return staff;
    }
    out << music.join(QLatin1Char(' ')) << "\n} \\layout { } }\n";
    return staff;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A picture with a caption above it.
QImage captioned(const QImage &picture, const QString &caption)
{
    QImage out(std::max(picture.width(), 600), picture.height() + 30, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(Qt::darkBlue);
    p.drawText(QRect(6, 2, out.width() - 12, 26), Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.drawImage(0, 30, picture);
    return out;
}

// Pictures set side by side (`across`) or one under the other, tops or left edges aligned.
QImage joined(const QList<QImage> &pictures, bool across, int gap)
{
    int w = 0;
    int h = 0;
    for (const QImage &i : pictures) {
        w = across ? w + i.width() + gap : std::max(w, i.width());
        h = across ? std::max(h, i.height()) : h + i.height() + gap;
    }
    QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    int at = 0;
    for (const QImage &i : pictures) {
        p.drawImage(across ? QPoint(at, 0) : QPoint(0, at), i);
        at += (across ? i.width() : i.height()) + gap;
    }
    return out;
}

// NAME-compare.png from the pieces the script made: above, the slot on screen beside LilyPond's
// picture; below, the printed pages side by side.
bool writeComparison(const QDir &out, const QString &name, const QString &caption)
{
    const QImage screen(out.filePath(name + QLatin1String("-screen.png")));
    QImage lily(out.filePath(name + QLatin1String("-lilypond.cropped.png")));
    if (lily.isNull()) {
        lily = QImage(400, 40, QImage::Format_RGB32);
        lily.fill(Qt::white);
    }
    QList<QImage> pages;
    const QStringList pageFiles =
        out.entryList({name + QLatin1String("-page-*.png")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < pageFiles.size(); ++i) {
        QImage page(out.filePath(pageFiles.at(i)));
        QPainter(&page).drawRect(page.rect().adjusted(0, 0, -1, -1));
        pages << captioned(page, QStringLiteral("printed page %1").arg(i + 1));
    }
    const QImage top = joined({captioned(screen, QStringLiteral("screen (2x)")),
                               captioned(lily, QStringLiteral("LilyPond (reference)"))},
                              true, 20);
    const QImage all = joined({top, joined(pages, true, 20)}, false, 20);
    return captioned(all, caption).save(out.filePath(name + QLatin1String("-compare.png")));
}

} // namespace

// engraving_compare OUTDIR [SOURCEDIR] writes the pieces and prints the passages' file names
// (LUMICORD_COMPARE_SEEDS="12,40" adds the generated-music test's passages of those seeds);
// engraving_compare --join OUTDIR NAME... sets the pieces of each passage side by side.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const bool join = !args.isEmpty() && args.first() == QLatin1String("--join");
    if (join)
        args.removeFirst();
    if (args.isEmpty()) {
        qWarning("usage: engraving_compare OUTDIR [SOURCEDIR] | engraving_compare --join OUTDIR NAME...");
        return 2;
    }
    const QDir out(args.at(0));
    if (!QDir().mkpath(out.path())) {
        qWarning("cannot make %s", qPrintable(out.path()));
        return 1;
    }
    int failed = 0;
    if (join) {
        for (const QString &name : args.mid(1)) {
            QFile text(out.filePath(name + QLatin1String(".txt")));
            const QString caption = text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readLine()).trimmed() : name;
            if (!writeComparison(out, name, caption)) {
                qWarning("%s: the comparison could not be written", qPrintable(name));
                ++failed;
            }
        }
        return failed == 0 ? 0 : 1;
    }
    const QString source = args.value(1, QStringLiteral(LUMICORD_SOURCE_DIR));
    QList<Passage> passages = seenPassages() + listedPassages(source);
    // Generated passages by seed, as the generated-music test makes them: "12,40".
    for (const QString &seed : qEnvironmentVariable("LUMICORD_COMPARE_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        GeneratedPassage generated = generatePassage(seed.trimmed().toUInt());
        Passage p{QStringLiteral("seed %1").arg(seed.trimmed()), generated.text};
        p.width = generated.width;
        p.written = std::make_shared<RiffSlot>(generated.slot);
        passages << p;
    }
    for (const Passage &p : passages) {
        const std::shared_ptr<RiffSlot> slot = slotOf(p);
        const QString base = out.filePath(fileName(p.name));
        const bool ok = writeScreen(*slot, p.width, base + QLatin1String("-screen.png"))
            && writePrint(slot, base + QLatin1String("-print.pdf"))
            && writeText(base + QLatin1String(".ly"), lilypondOf(*slot, p.width))
            && writeText(base + QLatin1String(".txt"), p.name + QLatin1Char('\n') + p.elements + QLatin1Char('\n'));
        if (!ok) {
            qWarning("%s: could not be written", qPrintable(p.name));
            ++failed;
        }
        QTextStream(stdout) << fileName(p.name) << '\n';
    }
    return failed == 0 ? 0 : 1;
}
