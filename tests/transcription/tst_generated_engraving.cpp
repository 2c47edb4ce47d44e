// Generated music painted by the program's own painter, every symbol inked on its own at twice the
// size: no symbol's ink meets another's, apart from the contacts engraving means (a stem meeting its
// head, a beam meeting its stems, ledger lines through heads). Thousands of seeded passages run
// here; LUMICORD_GENERATED_PASSAGES sets how many (a long run takes 100000 or more, with
// QTEST_FUNCTION_TIMEOUT raised above its 5 minutes) and LUMICORD_GENERATED_SEED the first seed.

#include "GeneratedMusic.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// A pair naming one of these fails even where a rule below would hold: the tie rule alone would
// accept a slide meeting a tie. The spelling has to match the class names in the collision keys
// exactly.
const QStringList Marks{"accent", "staccato", "fermata", "vibrato", "trill", "pick", "bend", "slide"};

// Collisions left to other work, counted and printed but not failed on here: what a collision
// class holds (the two inks' classes), by the work that settles it.
struct Unsettled {
    // Printed in the log and used as the key under which counts are added up, so two entries with
    // the same text would share one total. It must not be empty, since an empty text means that no
    // work covers the collision.
    const char *work;
    // Gets the class name split at " over ", in the order it was written. The last rule reads both
    // entries by index, so a name without " over " must not reach it.
    std::function<bool(const QStringList &pair)> holds;
};

// For a pair of two names no two of the four rules hold at once, so their order makes no
// difference now. If a new rule overlaps another, the one listed first takes the collision.
const std::vector<Unsettled> &unsettled()
{
    static const std::vector<Unsettled> list{
        {"stems, flags and beams drawn longer than the room measured them (a lone note's stem lengthened for "
         "its flag, chords of mixed values), over an accidental beside them",
         [](const QStringList &pair) {
             return pair == QStringList{"accidental", "beam"} || pair == QStringList{"accidental", "flag"}
                 || pair == QStringList{"accidental", "stem"};
         }},
        {"ties from their own heads", [](const QStringList &pair) { return pair.contains(QLatin1String("tie")); }},
        {"beams over the heads of chords of mixed values",
         [](const QStringList &pair) {
             // Accepts the two names in either order, while the accidental rule above compares
             // whole lists and so matches only with the accidental first.
             return pair.contains(QLatin1String("beam"))
                 && (pair.contains(QLatin1String("note")) || pair.contains(QLatin1String("head"))
                     || pair.contains(QLatin1String("flag")));
         }},
        {"chords drawn whole without beam grouping, heads of seconds, tablature digits",
         [](const QStringList &pair) {
             // Both inks have to be in this list. A rest over a bar line is left to this work, but
             // a note over a stem is not, because stems are missing here, and it fails the test.
             static const QStringList parts{"note", "head", "flag", "fret", "ledger line", "rest", "bar line"};
             return parts.contains(pair.at(0)) && parts.contains(pair.at(1));
         }},
    };
    return list;
}

// Triplet brackets and figures, placed against everything drawn before them.
const QStringList TripletMarks{"triplet bracket", "triplet figure"};

// The work a collision class is left to, or none: never for a mark or a triplet mark, nor for ink of
// one staff line over the next.
QString unsettledWork(const QString &name)
{
    // Has to come before the split: the prefix would stay on the first name only, and the second
    // could still satisfy a rule, such as "tie" in "neighbouring staff lines: note over tie".
    if (name.startsWith(QLatin1String("neighbouring staff lines: ")))
        return {};
    const QStringList pair = name.split(QLatin1String(" over "));
    for (const QStringList *settled : {&Marks, &TripletMarks}) {
        // value() gives an empty string where the name had no second part, so this check works for
        // names of any shape.
        if (settled->contains(pair.value(0)) || settled->contains(pair.value(1)))
            return {};
    }
    for (const Unsettled &u : unsettled()) {
        if (u.holds(pair))
            return QLatin1String(u.work);
    }
    return {};
}

// An unset variable reads as an empty string, which is no number, so it gives the fallback, as do
// text, a negative number and one too large for 32 bits. A plain 0 is a number and is returned as
// it is.
quint32 environmentNumber(const char *name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// The map keeps its keys sorted, so the lines come in order of class name and the logs of two runs
// can be compared. Without collisions the text is empty.
QString report(const QMap<QString, int> &counts, const QMap<QString, QString> &examples)
{
    QStringList lines;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        lines << QStringLiteral("  %1: %2 (first: %3)").arg(it.key()).arg(it.value()).arg(examples.value(it.key()));
    return lines.join(QLatin1Char('\n'));
}

// The passage painted at twice the size, for a person to look at.
void savePicture(GeneratedPassage passage, const QString &name)
{
    // Fitting changes the room the slot keeps above and below its staffs, and that room is part of
    // slotHeight, so it has to come before the height is read. The passage is taken by value, so
    // the caller's slot keeps its own room.
    fitTranscriptionInkRoom(paintPictures(), passage.slot, passage.width);
    const int height = transcriptionStaffGeometry(passage.slot, passage.width, 0).slotHeight;
    QImage page(passage.width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    // The image has twice the pixels each way, 1888 across for a width of 944, and this ratio lets
    // the painter go on in the passage's own coordinates.
    page.setDevicePixelRatio(2);
    page.fill(Qt::white);
    QPainter painter(&page);
    PainterCanvas canvas(painter, passage.width);
    TranscriptionPaintOptions options;
    options.printing = true;
    PaintTranscription(canvas, paintPictures(), passage.slot, options);
    page.save(QDir::current().filePath(name + QLatin1String(".png")));
}

// The least distance, in pixels at twice the size, between the inks of any two ties of the
// passage painted as printed; none where it has fewer than two.
std::optional<double> closestTies(GeneratedPassage &passage)
{
    // Here the passage is a reference, so the fitted room stays in the caller's slot.
    fitTranscriptionInkRoom(paintPictures(), passage.slot, passage.width);
    const StaffGeometry geo = transcriptionStaffGeometry(passage.slot, passage.width, 0);
    InkProbeCanvas g(paintPictures(), passage.width, geo.slotHeight + 200);
    TranscriptionPaintOptions options;
    options.printing = true;
    PaintTranscription(g, paintPictures(), passage.slot, options);
    std::vector<std::vector<QPoint>> ties;
    for (const InkProbeCanvas::Ink &ink : g.inks()) {
        // Looks at the name of the single ink, where "Tie" has a capital, not at the collision
        // classes, which write "tie" in lower case. The comparison minds the case, so the two are
        // not interchangeable.
        if (!ink.what.contains(QLatin1String("Tie")))
            continue;
        std::vector<QPoint> &pixels = ties.emplace_back();
        // QRect's bottom() and right() are the last row and column inside the box, hence <= in
        // both loops.
        for (int y = ink.box.top(); y <= ink.box.bottom(); ++y) {
            for (int x = ink.box.left(); x <= ink.box.right(); ++x) {
                if (ink.at({x, y}))
                    pixels.emplace_back(x, y);
            }
        }
    }
    std::optional<double> closest;
    for (std::size_t i = 0; i < ties.size(); ++i) {
        // Starting after i compares each two ties once and never a tie with itself, which would
        // always give 0.
        for (std::size_t j = i + 1; j < ties.size(); ++j) {
            for (const QPoint a : ties[i]) {
                for (const QPoint b : ties[j]) {
                    // Measured from pixel to pixel: a shared pixel gives 0, neighbours give 1, and
                    // two ties straight above each other at distance 4 have three blank rows
                    // between them.
                    const double d = std::hypot(a.x() - b.x(), a.y() - b.y());
                    closest = closest ? std::min(*closest, d) : d;
                }
            }
        }
    }
    return closest;
}

} // namespace

// Looks for colliding ink in three ways: over a long run of seeds, in single seeds picked for what
// they once showed, and in passages written out by hand. They differ in strictness: only the long
// run sets aside the collisions listed in unsettled().
class GeneratedEngravingTest : public QObject {
    Q_OBJECT

private slots:
    // Gathers the collisions of all passages before judging any, so one run shows every class with
    // its count and its first example. The seed alone determines what is asked of the generator,
    // so a passage can be made again from its number.
    void generatedPassages()
    {
        const quint32 first = environmentNumber("LUMICORD_GENERATED_SEED", 1);
        const quint32 count = environmentNumber("LUMICORD_GENERATED_PASSAGES", 2000);
        QMap<QString, int> counts;
        QMap<QString, QString> examples;
        QElapsedTimer timer;
        timer.start();
        qint64 marks = 0;
        // Runs from first to first + count - 1, by default seeds 1 to 2000. The sum has to fit in
        // 32 bits, or it wraps round and the loop ends early.
        for (quint32 seed = first; seed < first + count; ++seed) {
            GeneratedPassage passage = generatePassage(seed);
            // Any value switches the pictures on, even an empty one, and each seed then writes a
            // file of its own, so this suits short runs.
            if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES"))
                savePicture(passage, QStringLiteral("seed-%1").arg(seed));
            const ProbedCollisions found = probeCollisions(passage);
            marks += found.marks;
            for (auto it = found.counts.begin(); it != found.counts.end(); ++it) {
                // Has to stand before the count is raised, because counts[...] adds a missing key
                // and the example would then never be stored.
                if (!counts.contains(it.key()))
                    examples.insert(it.key(), found.example.value(it.key()) + QLatin1String(" in ") + passage.text);
                counts[it.key()] += it.value();
            }
        }
        qInfo("%u passages from seed %u, %lld marks, %lld ms; collisions by class:\n%s", count, first, marks,
              timer.elapsed(), qPrintable(report(counts, examples)));
        // Without this a run that drew no marks, or one of 0 passages, would find no collisions
        // and pass.
        QVERIFY(marks > 0);
        QStringList failing;
        QMap<QString, int> left;
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            const QString work = unsettledWork(it.key());
            // An empty text means that no listed work covers the class, so it fails the test. The
            // others are added up under their work's text and only logged.
            if (work.isEmpty())
                failing << it.key();
            else
                left[work] += it.value();
        }
        for (auto it = left.begin(); it != left.end(); ++it)
            qInfo("left to %s: %d", qPrintable(it.key()), it.value());
        QCOMPARE(failing, QStringList());
    }

    void passagesOfAccidentalsAndDots_data()
    {
        // Qt Test checks the type of each value against its column, so the seeds below need their
        // u suffix to match quint32.
        QTest::addColumn<quint32>("seed");
        // Generated passages in which accidentals or dots were drawn into earlier columns or their
        // own chord.
        QTest::newRow("accidentals over ledger lines and the flags of a chord drawn whole") << 4u;
        // These rows hold only a seed, so a change to how passages are generated would quietly
        // give them other music than their names describe.
        QTest::newRow("natural over its own ledger lines and down stems") << 25u;
        QTest::newRow("dot over a flag") << 26u;
        QTest::newRow("natural over a slash head") << 28u;
        QTest::newRow("sharp under a beam") << 29u;
        QTest::newRow("natural under a beam") << 41u;
        QTest::newRow("sharp over a whole slash note") << 49u;
        QTest::newRow("dots of a slash chord over each other") << 59u;
        QTest::newRow("natural over a slash chord's ledger lines") << 98u;
        QTest::newRow("dot over an X head") << 143u;
        QTest::newRow("dots over the next column's stem") << 244u;
        QTest::newRow("dot over a whole rest") << 392u;
        QTest::newRow("dot over a lone note's flag hanging from the middle line") << 1883u;
    }

    // No accidental or dot of the passage touches anything but ties and triplet marks (left to
    // their own work).
    void passagesOfAccidentalsAndDots()
    {
        QFETCH(quint32, seed);
        GeneratedPassage passage = generatePassage(seed);
        const ProbedCollisions found = probeCollisions(passage);
        for (auto it = found.counts.begin(); it != found.counts.end(); ++it) {
            const QStringList pair = it.key().split(QLatin1String(" over "));
            // Whole names are compared here, while the next check looks for parts of the key, so
            // that "triplet" covers both the bracket and the figure. An accidental over a stem
            // fails here although the long run only counts it, a dot over a tie passes, and a note
            // over a flag is not looked at.
            const bool horizontal = pair.contains(QLatin1String("accidental")) || pair.contains(QLatin1String("dot"));
            const bool tieOrTriplet = it.key().contains(QLatin1String("tie")) || it.key().contains(QLatin1String("triplet"));
            QVERIFY2(!horizontal || tieOrTriplet, qPrintable(it.key() + QLatin1String(": ") + found.example.value(it.key())));
        }
    }

    void tiedPassages_data()
    {
        // Elements are written as kind, column/row and then their marks. A tied element continues
        // the one on its row in the column before, so each tie needs both ends in the text.
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("width");
        // Rows: 10 is the bottom line (E4), 14 the middle line, 18 the top line.
        QTest::newRow("second, stems up, both tied, with accidentals")
            << "Quarter Note 0/12; Quarter Note 0/13; Quarter Note 2/12 tied +sharp; Quarter Note 2/13 tied +flat" << 5
            << 944;
        QTest::newRow("second, stems down, both tied, with accidentals")
            << "Quarter Note 0/16; Quarter Note 0/17; Quarter Note 2/16 tied +natural; Quarter Note 2/17 tied +sharp"
            << 5 << 944;
        QTest::newRow("cluster of three tied")
            << "Half Note 0/12; Half Note 0/13; Half Note 0/14; Half Note 2/12 tied; Half Note 2/13 tied; "
               "Half Note 2/14 tied"
            << 5 << 944;
        // Rows 10, 12, 14 and 16 lie two apart, a third each, which leaves four ties to fit
        // between two columns without touching.
        QTest::newRow("four thirds tied")
            << "Quarter Note 0/10; Quarter Note 0/12; Quarter Note 0/14; Quarter Note 0/16; Quarter Note 2/10 tied; "
               "Quarter Note 2/12 tied; Quarter Note 2/14 tied; Quarter Note 2/16 tied"
            << 5 << 944;
        QTest::newRow("tie into a chord of accidentals")
            << "Quarter Note 0/12; Quarter Note 2/12 tied +flat; Quarter Note 2/14 +sharp; Quarter Note 2/16 +natural"
            << 5 << 944;
        QTest::newRow("tie into a stem-down chord's lower note")
            << "8th Note 0/15; 8th Note 2/15 tied; 8th Note 2/19; 8th Note 2/21 +sharp" << 5 << 944;
        // The dots stand just where the ties begin, and rows 12 and 13 are a second, so the two
        // ties also start close together.
        QTest::newRow("tie from a dotted chord with a second")
            << "Quarter Note 0/12 dotted; Quarter Note 0/13 dotted; 8th Note 2/12 tied; 8th Note 2/13 tied" << 5
            << 944;
        QTest::newRow("ties over ledger lines")
            << "Quarter Note 0/23; Quarter Note 0/25; Quarter Note 2/23 tied; Quarter Note 2/25 tied; "
               "Quarter Note 4/3; Quarter Note 6/3 tied"
            << 5 << 944;
        // The bar line takes column 2, so this tie runs from column 0 to 4 and has to cross it.
        QTest::newRow("tie over a bar line into a sharp")
            << "Half Note 0/12; Bar Line 2/18; Half Note 4/12 tied +sharp" << 5 << 944;
        // At a width of 600 a staff line ends long before column 34: the first holds columns 0 to
        // 22, so the tie into column 24 begins on the staff line before and arrives at a natural.
        QTest::newRow("ties from the staff line before into naturals")
            << "Quarter Note 0/12; Quarter Note 2/12 tied +natural; Quarter Note 4/12 tied +natural; "
               "Quarter Note 6/12 tied +natural; Quarter Note 8/12 tied +natural; Quarter Note 10/12 tied +natural; "
               "Quarter Note 12/12 tied +natural; Quarter Note 14/12 tied +natural; Quarter Note 16/12 tied +natural; "
               "Quarter Note 18/12 tied +natural; Quarter Note 20/12 tied +natural; Quarter Note 22/12 tied +natural; "
               "Quarter Note 24/12 tied +natural; Quarter Note 26/12 tied +natural; Quarter Note 28/12 tied +natural; "
               "Quarter Note 30/12 tied +natural; Quarter Note 32/12 tied +natural; Quarter Note 34/12 tied +natural"
            << 5 << 600;
        QTest::newRow("seven strings, a tied chord")
            << "Fret 5 0/0; Fret 7 0/2; Fret 7 0/4; Fret 6 0/6; Fret 5 2/0 tied; Fret 7 2/2 tied; Fret 7 2/4 tied; "
               "Fret 6 2/6 tied"
            << 7 << 944;
        // Only the middle note of the dotted chord is continued, so its tie has to pass the dots
        // on its way to a single fret.
        QTest::newRow("tablature, a tie from a dotted chord")
            << "Fret 13 0/0 dotted; Fret 8 0/2 dotted; Fret 8 0/4 dotted; Fret 8 2/2 tied" << 6 << 944;
    }

    // Ties start and end at their own heads clear of everything the two columns draw, and the
    // ties of one chord stand apart.
    void tiedPassages()
    {
        QFETCH(QString, elements);
        QFETCH(int, lineCount);
        QFETCH(int, width);
        GeneratedPassage passage;
        // The callback sets up the slot for its kind of staff: five lines are notation with clef
        // 1, any other number is tablature with clef 0.
        passage.slot = markedSlot(elements, [&](RiffSlot &slot) {
            slot.TranscriptionLineCount = lineCount;
            slot.TranscriptionClef = lineCount == 5 ? 1 : 0;
            slot.TranscriptionBeamSetting = 2;
        });
        passage.width = width;
        passage.text = elements;
        if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES"))
            savePicture(passage, QString::fromLatin1(QTest::currentDataTag()));
        const ProbedCollisions found = probeCollisions(passage);
        // Only classes that name a tie are collected; other collisions of these passages are not
        // judged here.
        QStringList ties;
        for (auto it = found.counts.begin(); it != found.counts.end(); ++it) {
            if (it.key().contains(QLatin1String("tie")))
                ties << it.key() + QLatin1String(": ") + found.example.value(it.key());
        }
        QCOMPARE(ties, QStringList());
        // Two tie inks closer than two pixels (four at twice the size) read as one.
        const std::optional<double> closest = closestTies(passage);
        // The distance is in doubled pixels, so the limit of 4 is 2 pixels on the page and the
        // message halves it: 3 would be reported as 1.5 apart. A passage with a single tie has no
        // distance and nothing to check.
        if (closest)
            QVERIFY2(*closest >= 4.0, qPrintable(QStringLiteral("ties %1 apart").arg(*closest / 2)));
    }

    void listedPassages_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("beams");
        // Rows: 10 is the bottom line (E4), 14 the middle line, 18 the top line, 20 A5.
        QTest::newRow("fermata, trill, accent and staccato over row 20")
            << "Quarter Note 0/20 +fermata +vibrato=2 +accent +staccato" << 5 << 4 << 4 << 2;
        QTest::newRow("staccato and accent, stems up") << "Quarter Note 0/12 +accent +staccato; Quarter Note 2/8 "
                                                          "+accent +staccato"
                                                       << 5 << 4 << 4 << 2;
        QTest::newRow("staccato and accent, stems down")
            << "Quarter Note 0/16 +accent +staccato; Half Note 2/19 +accent +staccato" << 5 << 4 << 4 << 2;
        // The fermatas sit on the first and last note of the triplet, the two ends of the bracket
        // they have to clear.
        QTest::newRow("fermata over a triplet bracket")
            << "8th Triplet Note 0/16 +fermata; 8th Triplet Note 2/17; 8th Triplet Note 4/19 +fermata" << 5 << 4 << 4
            << 2;
        QTest::newRow("trill over a chord with ledger lines and beams")
            << "Quarter Note 0/14 +vibrato=2; Quarter Note 0/21; Quarter Note 0/24; 8th Note 2/20; 8th Note 4/22; "
               "8th Note 6/12 +vibrato=1; 8th Note 8/13"
            << 5 << 4 << 4 << 2;
        QTest::newRow("bend over the next note's accidental and stem")
            << "Quarter Note 0/12 +bend=3; Quarter Note 2/13 +sharp; Quarter Note 4/11 +bend=2; Quarter Note 6/12 +flat"
            << 5 << 4 << 4 << 2;
        QTest::newRow("slide through its own accidental")
            << "Quarter Note 0/12 +sharp +slide=1; Quarter Note 2/15 +flat +slide=2; Quarter Note 4/9 +natural +slide=1"
            << 5 << 4 << 4 << 2;
        // Row 3 lies seven steps under the bottom line at row 10, an octave below its E, so the
        // chord reaches far under the staff and the pick has to find room there.
        QTest::newRow("down pick under a chord's low E")
            << "Quarter Note 0/3 ; Quarter Note 0/7; Quarter Note 0/10 +pick=1; Quarter Note 2/5 +pick=2; "
               "Quarter Note 2/12"
            << 5 << 4 << 4 << 2;
        QTest::newRow("natural beside its stem-down chord's stem")
            << "Quarter Note 0/15 +natural; Quarter Note 0/17; Quarter Note 0/19; Half Note 2/16; Half Note 2/18 "
               "+natural; Half Note 2/20"
            << 5 << 4 << 4 << 2;
        // Has no marks, so 0 are expected; it checks the drawing of four beamed 16ths in a time
        // signature other than the 4/4 used by the other rows.
        QTest::newRow("16/16") << "16th Note 0/12; 16th Note 2/13; 16th Note 4/14; 16th Note 6/15" << 5 << 16 << 16
                               << 2;
        QTest::newRow("bends and picks in tablature")
            << "Fret 12 0/0 +bend=3; Fret 10 0/2; Fret 3 2/4 +bend=2 +pick=1; Fret 5 4/0 +bend=6 +vibrato=1; "
               "Fret 7 6/2 +slide=1 +fermata"
            << 6 << 4 << 4 << 2;
    }

    // The passages in which marks were seen drawn into each other, painted as printed.
    void listedPassages()
    {
        QFETCH(QString, elements);
        QFETCH(int, lineCount);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(int, beams);
        GeneratedPassage passage;
        // Unlike the tied passages, these set the time signature and beams from their row and keep
        // the passage's default width.
        passage.slot = markedSlot(elements, [&](RiffSlot &slot) {
            slot.TranscriptionLineCount = lineCount;
            slot.TranscriptionClef = lineCount == 5 ? 1 : 0;
            slot.TranscriptionTimeSignatureUpper = upper;
            slot.TranscriptionTimeSignatureLower = lower;
            slot.TranscriptionBeamSetting = beams;
        });
        passage.text = elements;
        if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES"))
            savePicture(passage, QString::fromLatin1(QTest::currentDataTag()));
        const ProbedCollisions found = probeCollisions(passage);
        qInfo("%s:\n%s", QTest::currentDataTag(), qPrintable(report(found.counts, found.example)));
        // Counts the marks in the text and expects as many to be drawn, so a mark that was not
        // read or not painted cannot pass as free of collisions. The tablature row has three bends
        // and one each of pick, vibrato, slide and fermata, which makes 7. Accidentals are not
        // marks and are left out of the sum.
        QCOMPARE(found.marks, int(elements.count(QLatin1String("+accent")) + elements.count(QLatin1String("+staccato"))
                                  + elements.count(QLatin1String("+fermata")) + elements.count(QLatin1String("+vibrato"))
                                  + elements.count(QLatin1String("+pick")) + elements.count(QLatin1String("+bend"))
                                  + elements.count(QLatin1String("+slide"))));
        // The strictest check of the class: no collision is accepted here, not even one that
        // unsettled() would leave to other work.
        QCOMPARE(found.counts.keys(), QStringList());
    }
};

LUMICORD_TEST_MAIN_GUI(GeneratedEngravingTest)
#include "tst_generated_engraving.moc"
