/*
 * Prints riffs to temporary PDF files through printRiffSlots and checks the result from outside:
 * by counting page objects, by rendering pages to pictures, by extracting text and by listing
 * embedded pictures. The helpers build slots and notes whose content can be recognised again, then
 * turn a finished PDF into page counts, pixel counts, inked rows or picture lists that the test
 * methods compare. Each test draws inside an inner block, because the PDF is complete only once
 * the painter and then the writer are destroyed; reading starts after that block. Tests that look
 * inside the PDF with poppler tools skip themselves when a tool they depend on is not installed.
 */
#include "library/SongRiff.h"
#include "riffpage/RiffPrinting.h"
#include "shell/PictureStore.h"
#include "slots/RichTextRtf.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"

#include "TestMain.h"
#include "WrittenTranscription.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace lumicord;
using lumicord::test::programPictures;
using lumicord::test::writtenTranscription;

namespace {

// Pages of a PDF as written by Qt: one page object per page.
int pdfPages(const QString &path)
{
    // The `[^s]` in the pattern keeps the page tree's `/Type /Pages` node out of the count.
    // Latin-1 maps each byte to one character, so compressed streams in the file cannot upset the
    // decoding.
    QFile file(path);
    // -1 can match no expected page count, so an unreadable file fails the caller's comparison
    // instead of passing as an empty job.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Builds a slot with the same staff settings for every type, notes and media included; callers
// overwrite what they need, as tablature() does with clef and line count. The height of 160 is
// what pages() expects to find unchanged after printing.
std::shared_ptr<RiffSlot> slotOf(const QString &type)
{
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = type;
    slot->Height = 160;
    slot->TranscriptionLineCount = 5;
    slot->TranscriptionClef = 1;
    slot->TranscriptionTimeSignatureUpper = 4;
    slot->TranscriptionTimeSignatureLower = 4;
    slot->TranscriptionKey = 1;
    return slot;
}

// Colours no staff line, text or antialiased edge has: each element of a test transcription wears
// its own, so that it can be found on the printed page.
QList<QColor> elementColours()
{
    // Four levels in three channels make 64 colours, and dropping the four greys leaves 60. That
    // is the limit on elements in one tablature, since tablature() and the page check index this
    // list directly. Two colours differ by at least 80 in some channel, far beyond the tolerance
    // of 6 in pixelsOf(). Each also has a channel of 160 or less, so inkInMargin() takes it for
    // ink.
    QList<QColor> colours;
    const int levels[] = {0, 80, 160, 240};
    for (int r : levels)
        for (int g : levels)
            for (int b : levels)
                if (!(r == g && g == b))
                    colours.append(QColor(r, g, b));
    return colours;
}

// At the 72 dots per inch of renderedPages() a block printed at full size covers about 8 by 8
// pixels, 64 in all.
constexpr int ElementSize = 8; // points

// A six-line tablature of `count` frets a column apart, each drawn as a block of its own colour.
std::shared_ptr<RiffSlot> tablature(int count)
{
    auto slot = slotOf(QStringLiteral("Transcription"));
    slot->TranscriptionClef = 0;
    slot->TranscriptionLineCount = 6;
    const QList<QColor> colours = elementColours();
    // Element 7, for example, goes to column 14 and row 2, since 7 % 6 is 1. Cycling through the
    // six lines puts blocks on the outermost lines too, where a cut at a page's edge would show
    // first. `count` must not exceed the 60 colours.
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = QStringLiteral("Fret 3");
        e->Column = 2 * i;
        e->Row = 2 * (i % 6); // tablature lines lie on the even rows
        e->Icon = QImage(ElementSize, ElementSize, QImage::Format_RGB32);
        e->Icon.fill(colours.at(i));
        // Shifts the block by half its size, 4 points left and up, so that it is centred on its
        // position.
        e->iconXOffset = e->iconYOffset = -ElementSize / 2;
        slot->TranscriptionItem.append(e);
    }
    return slot;
}

QString tool(const char *name)
{
    // An empty result means the program is not on the search path; the tests use that to skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The pages of the PDF as pictures at 72 dots per inch: one pixel per point.
QList<QImage> renderedPages(const QString &pdf)
{
    // The pictures are written beside the PDF, so each PDF needs a directory of its own: leftovers
    // named page-*.png from another run would be read as pages.
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    // The exit code is not looked at. If the tool fails, no pictures are found, the list comes
    // back empty and the callers' checks on the number of pages fail.
    QProcess::execute(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    const QDir dir(QFileInfo(pdf).absolutePath());
    // pdftoppm pads page numbers to equal width, as in page-01 to page-16, so sorting by name
    // gives page order. The conversion to RGB32 is needed by pixelsOf() and inkedRows(), which
    // read scan lines as QRgb values.
    for (const QString &name : dir.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// Counts pixels within 6 of the colour in each channel. The tolerance absorbs rounding in
// rendering, while edge pixels blended with the paper mostly fall outside it. The page must be in
// a 32-bit format, because its lines are read as QRgb.
int pixelsOf(const QImage &page, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qAbs(qRed(line[x]) - colour.red()) <= 6 && qAbs(qGreen(line[x]) - colour.green()) <= 6
                && qAbs(qBlue(line[x]) - colour.blue()) <= 6)
                ++count;
    }
    return count;
}

// Anything printed closer to the paper's edge than the margin.
QString inkInMargin(const QImage &page)
{
    // Converts millimetres to pixels at 72 per inch and gives up one pixel for rounding. A margin
    // of 10 mm, for example, would be 28.3 points, cut to 28 and checked as 27.
    const int margin = int(MinimumPrintMarginMillimetres * 72 / 25.4) - 1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Skips the inner area, so only the frame along the four edges is examined.
            if (x >= margin && x < page.width() - margin && y >= margin && y < page.height() - margin)
                continue;
            const QRgb p = page.pixel(x, y);
            // Near-white of 240 and above counts as paper. The first darker pixel ends the search
            // and is described in the result; an empty string means the margin is kept.
            if (qRed(p) < 240 || qGreen(p) < 240 || qBlue(p) < 240)
                return QStringLiteral("ink at %1,%2 of %3x%4").arg(x).arg(y).arg(page.width()).arg(page.height());
        }
    return {};
}


// The pictures of a PDF as `pdfimages -list` tells them: one line each.
QStringList pdfPictures(const QString &pdf)
{
    QProcess list;
    list.start(tool("pdfimages"), {QStringLiteral("-list"), pdf});
    // This message has fewer than the 14 fields coarsePictures() asks for, so a hung or
    // unstartable tool is reported there as a failing line rather than as a PDF without pictures.
    if (!list.waitForFinished(60000))
        return {QStringLiteral("pdfimages did not finish")};
    QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With no pictures in the PDF only the two heading lines remain, and mid(2) gives an empty
    // list.
    return lines.mid(2); // the heading and its rule
}

// The pictures of `lines` with fewer than 300 pixels per inch either way, or stored lossily.
QStringList coarsePictures(const QStringList &lines)
{
    QStringList coarse;
    for (const QString &line : lines) {
        // The columns are separated by runs of spaces, which simplified() reduces to one so that
        // the field numbers hold. `object ID` counts as two fields, which puts x-ppi at 12 and
        // y-ppi at 13. A field that is no number converts to 0 and so makes the line coarse.
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if (f.size() < 14 || f.at(12).toInt() < 300 || f.at(13).toInt() < 300 || f.at(8) == QLatin1String("jpeg")
            || f.at(8) == QLatin1String("jpx"))
            coarse << line;
    }
    return coarse;
}

// The rows of the page picture that hold ink, from `from` to `to`.
QList<int> inkedRows(const QImage &page, int from, int to)
{
    // The range is half open and clamped to the page. Rows come out in ascending order, so first()
    // and last() of the result give the extent of the ink.
    QList<int> rows;
    for (int y = std::max(0, from); y < std::min(page.height(), to); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qRed(line[x]) < 235 || qGreen(line[x]) < 235 || qBlue(line[x]) < 235) {
                rows << y;
                // One dark pixel is enough, and stopping here keeps each row in the list once.
                break;
            }
        }
    }
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test; one with a `_data` partner runs once for every row
// that partner adds, reading the row's columns with QFETCH.
class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void everyElementPrintsInsideTheMargins_data();
    void everyElementPrintsInsideTheMargins();
    void noteFlowsOverPagesInsideTheMargins();
    void longTranscriptionBreaksBetweenWholeStaffLines_data();
    void longTranscriptionBreaksBetweenWholeStaffLines();
    void picturesPrintSharp();
    void notePicturesReadFromTheirFilePrintSharp_data();
    void notePicturesReadFromTheirFilePrintSharp();
};

// `printed` is the number of slots expected to print: notes and transcriptions count, while audio,
// video and linked files do not. `noteLines` sizes the one document that all notes of a row share.
void PrintingTest::pages_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("noteLines");
    QTest::addColumn<int>("printed");
    QTest::addColumn<bool>("moreThanOnePerSlot");

    QTest::newRow("short note alone") << QStringList{"Note"} << 3 << 1 << false;
    QTest::newRow("media only") << QStringList{"Audio", "Video", "LinkedFile"} << 3 << 0 << false;
    QTest::newRow("media before the first printed slot") << QStringList{"Audio", "Transcription"} << 3 << 1 << false;
    QTest::newRow("note, audio, transcription, video, note")
        << QStringList{"Note", "Audio", "Transcription", "Video", "Note"} << 3 << 3 << false;
    // 400 lines overflow a page, so here the number of pages must exceed the four printed slots
    // instead of equalling it.
    QTest::newRow("long notes and two transcriptions")
        << QStringList{"Note", "Transcription", "Transcription", "Note"} << 400 << 4 << true;
}

void PrintingTest::pages()
{
    QFETCH(QStringList, types);
    QFETCH(int, noteLines);
    QFETCH(int, printed);
    QFETCH(bool, moreThanOnePerSlot);

    SongRiff riff;
    for (const QString &type : types)
        riff.Slot.append(slotOf(type));
    // One document serves every note slot of the riff, so it is also printed more than once in a
    // single job.
    QTextDocument note;
    QStringList lines;
    for (int i = 0; i < noteLines; ++i)
        lines << QStringLiteral("Line %1 of the practice note").arg(i + 1);
    note.setPlainText(lines.join(QLatin1Char('\n')));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    note.setDefaultFont(font);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    PictureStore pictures;
    {
        // The painter is declared after the writer and is therefore destroyed first, which ends
        // the drawing before the writer goes. pdfPages() must not read the file before this block
        // has closed.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        QCOMPARE(printRiffSlots(painter, writer, riff, pictures, [&](int) { return &note; }), printed);
    }
    // With one page per printed slot, a slot that shared a page or left a blank one behind would
    // change this count.
    const int pages = pdfPages(pdf);
    if (moreThanOnePerSlot)
        QVERIFY2(pages > printed, qPrintable(QString::number(pages)));
    else
        QCOMPARE(pages, std::max(printed, 1)); // an empty job still has its one blank page
    // Printing leaves the slots as the screen has them.
    for (const RiffSlotPtr &slot : std::as_const(riff.Slot))
        QCOMPARE(slot->Height, 160);
}

// The page counts are exact, so a change in spacing or margins that moves a page break also
// changes these rows. 60 elements use up every colour of elementColours(); a longer row needs more
// colours first.
void PrintingTest::everyElementPrintsInsideTheMargins_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<double>("marginMillimetres");
    QTest::addColumn<int>("pages");

    // With no margins set on the writer, the smallest print margin has to come from the printing
    // code itself.
    QTest::newRow("24 notes on A4 without margins") << 24 << QPageSize::A4 << 0.0 << 1;
    QTest::newRow("40 notes on letter with wide margins, over two pages") << 40 << QPageSize::Letter << 30.0 << 2;
    QTest::newRow("60 notes over A6 pages") << 60 << QPageSize::A6 << 5.0 << 16;
}

void PrintingTest::everyElementPrintsInsideTheMargins()
{
    QFETCH(int, elements);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(double, marginMillimetres);
    QFETCH(int, pages);
    if (tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed: the printed pages cannot be looked at");

    SongRiff riff;
    riff.Slot.append(tablature(elements));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    PictureStore pictures;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(paper));
        writer.setPageMargins(QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                              QPageLayout::Millimeter);
        QPainter painter(&writer);
        // The riff holds no note, so the callback has no document to give; the one transcription
        // counts as one printed slot however many pages it takes.
        QCOMPARE(printRiffSlots(painter, writer, riff, pictures, [](int) { return nullptr; }), 1);
    }
    const QList<QImage> rendered = renderedPages(pdf);
    // Counts the pages twice, as rendered and as objects in the PDF. It also guarantees that
    // `rendered` is not empty, which max_element below relies on.
    QCOMPARE(rendered.size(), pages);
    QCOMPARE(pdfPages(pdf), pages);
    for (const QImage &page : rendered)
        QVERIFY2(inkInMargin(page).isEmpty(), qPrintable(inkInMargin(page)));

    // Each element is on exactly one page, whole: none is cut off at a page's edge or left out.
    const QList<QColor> colours = elementColours();
    for (int i = 0; i < elements; ++i) {
        // Holds one pixel count per page for this element's colour, in page order.
        QList<int> found;
        for (const QImage &page : rendered)
            found.append(pixelsOf(page, colours.at(i)));
        // An element left out gives 0 pages, and one split over a page break gives 2; both fail.
        const int on = int(std::count_if(found.cbegin(), found.cend(), [](int n) { return n > 0; }));
        const int most = *std::max_element(found.cbegin(), found.cend());
        // Half of the 64 pixels is enough, because edge pixels blended with the paper or a
        // neighbouring line do not match the colour.
        QVERIFY2(on == 1 && most >= ElementSize * ElementSize / 2,
                 qPrintable(QStringLiteral("element %1 on the pages: %2").arg(i).arg(
                     [&] { QStringList s; for (int n : found) s << QString::number(n); return s.join(' '); }())));
    }
}

void PrintingTest::noteFlowsOverPagesInsideTheMargins()
{
    if (tool("pdftotext").isEmpty() || tool("pdftoppm").isEmpty())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are not installed: the printed pages cannot be read back");
    SongRiff riff;
    riff.Slot.append(slotOf(QStringLiteral("Note")));
    riff.Slot.append(slotOf(QStringLiteral("Note")));
    QTextDocument first;
    QStringList lines;
    // Each line carries its number so that a lost one can be named, and is long enough to press
    // against both side margins.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Line %1 of the practice note, long enough to reach across the page if the margin "
                                "were not kept on either side of it").arg(i + 1);
    first.setPlainText(lines.join(QLatin1Char('\n')));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    first.setDefaultFont(font);
    QTextDocument second;
    second.setPlainText(QStringLiteral("Second note"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    PictureStore pictures;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins on the writer again leave it to the printing code to keep the text off the
        // paper's edge.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // The callback is asked by index: 0 gets the long note, any other the short one.
        printRiffSlots(painter, writer, riff, pictures, [&](int i) { return i == 0 ? &first : &second; });
    }
    QProcess text;
    // The final `-` sends the text to standard output, where pdftotext ends each page with a form
    // feed.
    text.start(tool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The last form feed leaves an empty part behind it, which would otherwise count as a page.
    const QStringList pageTexts = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int i = 0; i < 120; ++i)
        QVERIFY2(printed.contains(QStringLiteral("Line %1 of the practice note").arg(i + 1)), qPrintable(QString::number(i + 1)));
    QVERIFY2(pageTexts.last().contains(QStringLiteral("Second note")), "the second note begins a page of its own");
    // Together with the check before it, this puts the second note on the last page alone, not
    // also at the foot of the page where the first note ends.
    QVERIFY2(!pageTexts.at(pageTexts.size() - 2).contains(QStringLiteral("Second note")), "");
    const QList<QImage> rendered = renderedPages(pdf);
    QCOMPARE(rendered.size(), pageTexts.size());
    // Ensures that the long note really broke over several pages, so that the margin check covers
    // pages in the middle of a note.
    QVERIFY(rendered.size() >= 4);
    for (const QImage &page : rendered)
        QVERIFY2(inkInMargin(page).isEmpty(), qPrintable(inkInMargin(page)));
}

void PrintingTest::longTranscriptionBreaksBetweenWholeStaffLines_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<int>("clef");
    QTest::newRow("150 elements on A4") << 150 << QPageSize::A4 << 1;
    QTest::newRow("200 elements on A4") << 200 << QPageSize::A4 << 1;
    // A triplet whose bracket once printed alone at the foot of a page, its notes on the next.
    QTest::newRow("242 elements on A4") << 242 << QPageSize::A4 << 1;
    QTest::newRow("200 elements on letter, bass clef") << 200 << QPageSize::Letter << 2;
    QTest::newRow("400 elements on A5") << 400 << QPageSize::A5 << 1;
}

void PrintingTest::longTranscriptionBreaksBetweenWholeStaffLines()
{
    QFETCH(int, elements);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(int, clef);
    if (tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed: the printed pages cannot be looked at");
    SongRiff riff;
    riff.Slot.append(writtenTranscription(elements, clef));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    QRectF content;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(paper));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Taken after the page size and margins are set, because it depends on them. It is
        // compared below with pixel rows at 72 per inch, so its units are read as points.
        content = printContentRect(writer);
        QPainter painter(&writer);
        QCOMPARE(printRiffSlots(painter, writer, riff, programPictures(), [](int) { return nullptr; }), 1);
    }
    const int width = int(content.width());
    const int pageHeight = int(content.height());
    // Works out the page breaks again with the same pictures and the same whole-number width and
    // height, so that band i can be held against page i.
    const QList<TranscriptionPageBand> bands =
        transcriptionPageBands(programPictures(), *riff.Slot.first(), width, pageHeight);
    // With a single band there would be no page break to test.
    QVERIFY(bands.size() >= 2);
    const QList<QImage> pages = renderedPages(pdf);
    QCOMPARE(pages.size(), bands.size());
    // Each page shows its whole staff lines; whatever their elements, beams and marks ink lies
    // inside its band with paper to spare at both ends, so nothing was cut at the page's top or
    // bottom edge.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const double height = bands.at(i).bottom - bands.at(i).top;
        // A band taller than the page is scaled down to fit, and a smaller one is never enlarged.
        // A band of 600 on a page of 500, for example, gives 0.833 and ends 500 below the
        // content's top.
        const double shrink = std::min(1.0, pageHeight / height);
        // Rounding down here and up for the bottom makes the band a whole number of pixel rows
        // without narrowing it.
        const int top = int(std::floor(content.top()));
        const int bottom = int(std::ceil(content.top() + height * shrink));
        const QList<int> rows = inkedRows(pages.at(i), 0, pages.at(i).height());
        QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("page %1 is blank").arg(i + 1)));
        // At least one clear row must remain at each end: for a band from 28 to 300, ink may start
        // at row 30 and end at row 298. Ink touching the limit would be a sign that something was
        // cut there.
        QVERIFY2(rows.first() > top + 1 && rows.last() < bottom - 1,
                 qPrintable(QStringLiteral("page %1: ink from row %2 to %3, band from %4 to %5")
                                .arg(i + 1).arg(rows.first()).arg(rows.last()).arg(top).arg(bottom)));
        // The staff lines of successive pages must follow on without a gap or a repeat.
        if (i > 0)
            QCOMPARE(bands.at(i).firstStaffLine, bands.at(i - 1).lastStaffLine + 1);
    }
}

void PrintingTest::picturesPrintSharp()
{
    if (tool("pdfimages").isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed: the printed pictures cannot be listed");
    // Every kind of picture that prints: clefs, key signatures, heads, rests, flags, ornaments,
    // tablature frets, and a picture in a note, small and large.
    SongRiff riff;
    riff.Slot.append(writtenTranscription(60, 1, 5));
    riff.Slot.append(writtenTranscription(60, 2, 12));
    auto frets = slotOf(QStringLiteral("Transcription"));
    frets->TranscriptionClef = 0;
    frets->TranscriptionLineCount = 6;
    // The types run from Fret 0 to Fret 12 and start again, and every fifth element, from the
    // first, carries a fermata.
    for (int i = 0; i < 24; ++i) {
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = QStringLiteral("Fret %1").arg(i % 13);
        e->Column = 2 * i;
        e->Row = 2 * (i % 6);
        e->hasFermata = i % 5 == 0;
        // Called once the element's type and the slot's clef and line count are set, since it
        // works from both.
        e->setIconFromType(*frets);
        frets->TranscriptionItem.append(e);
    }
    riff.Slot.append(frets);
    riff.Slot.append(slotOf(QStringLiteral("Note")));

    // The factors keep the channels in range: 47 * 5 is 235 and 31 * 7 is 217, while the product
    // is wrapped at 256. At 300 pixels per inch, 48 pixels cover only 0.16 inch, so printed any
    // larger the picture needs more pixels than it holds.
    QImage small(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    // Shown at a width of 300, this picture has four pixels for each unit of width, so it tests
    // that detail already present is not thrown away.
    const QImage photo = small.scaled(1200, 800);
    QTextDocument note;
    // The resource names must equal the `src` values in the HTML below, or the document finds no
    // picture to print.
    note.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("small.png")), small);
    note.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("photo.png")), photo);
    note.setHtml(QStringLiteral("<p>Fingering: <img src=\"small.png\"></p><p><img src=\"photo.png\" width=\"300\"></p>"
                                "<p>After the pictures</p>"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // Three transcriptions and the note make four printed slots.
        QCOMPARE(printRiffSlots(painter, writer, riff, programPictures(), [&](int) { return &note; }), 4);
    }
    const QStringList pictures = pdfPictures(pdf);
    QVERIFY2(coarsePictures(pictures).isEmpty(), qPrintable(coarsePictures(pictures).join(QLatin1Char('\n'))));
    // The music went as shapes: the only pictures are the note's (each with its mask, if any).
    QVERIFY2(!pictures.isEmpty(), "the note's pictures are printed");
    // The first field is the page number. The note is the last slot and fits on the final page, so
    // a picture on an earlier page would mean that music was printed as pixels.
    for (const QString &line : pictures)
        QVERIFY2(line.simplified().section(QLatin1Char(' '), 0, 0).toInt() == pdfPages(pdf), qPrintable(line));

    // The music is printed: the transcription pages hold plenty of ink.
    if (!tool("pdftoppm").isEmpty()) {
        const QList<QImage> pages = renderedPages(pdf);
        QVERIFY(pages.size() >= 4);
        // The note comes last and takes one page, so with four pages or more the first three
        // belong to the transcriptions.
        for (int i = 0; i < 3; ++i)
            QVERIFY(inkedRows(pages.at(i), 0, pages.at(i).height()).size() > 100);
    }
}

// A note as it is read from its file holds its pictures as the file's PNG bytes; they print at
// 300 pixels per inch or more on every paper, after a long riff of notes too.
void PrintingTest::notePicturesReadFromTheirFilePrintSharp_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<int>("notesBefore");
    QTest::newRow("A4") << QPageSize::A4 << QPageLayout::Portrait << 0;
    QTest::newRow("Letter landscape") << QPageSize::Letter << QPageLayout::Landscape << 0;
    // Three notes of plain text come before the one with the picture.
    QTest::newRow("long riff") << QPageSize::A4 << QPageLayout::Portrait << 3;
}

void PrintingTest::notePicturesReadFromTheirFilePrintSharp()
{
    if (tool("pdfimages").isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed: the printed pictures cannot be listed");
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(int, notesBefore);
    QImage picture(240, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // RTF carries a PNG as hexadecimal digits inside a `\pict` group; the 240 and 120 repeat the
    // picture's size in pixels.
    const RtfReadResult withPicture = readRtf("{\\rtf1 Fingering: {\\pict\\pngblip\\picw240\\pich120 " + png.toHex() + "}\\par after}");
    // A complaint from the reader would mean the note is not what the test intends to print, so it
    // stops here.
    QVERIFY(withPicture.messages.isEmpty());
    const RtfReadResult text = readRtf("{\\rtf1 " + QByteArray("Play it slowly.\\par ").repeated(80) + "}");
    SongRiff riff;
    // Runs up to and including notesBefore: 0 gives one slot and 3 gives four, the last being the
    // note with the picture.
    for (int i = 0; i <= notesBefore; ++i)
        riff.Slot.append(slotOf(QStringLiteral("Note")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        // Sets size, orientation and zero margins in one step, so that the landscape row turns the
        // page before any drawing starts.
        writer.setPageLayout(QPageLayout(QPageSize(paper), orientation, QMarginsF()));
        QPainter painter(&writer);
        // The read results own the documents and only plain pointers are handed over, so both
        // results must outlive the printing.
        QCOMPARE(printRiffSlots(painter, writer, riff, PictureStore(), [&](int i) {
                     return i == notesBefore ? withPicture.document.get() : text.document.get();
                 }),
                 notesBefore + 1);
    }
    const QStringList pictures = pdfPictures(pdf);
    // Needed before the sharpness check, which an empty list would pass.
    QVERIFY2(!pictures.isEmpty(), "the note's picture is printed");
    QVERIFY2(coarsePictures(pictures).isEmpty(), qPrintable(coarsePictures(pictures).join(QLatin1Char('\n'))));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after the definition.
LUMICORD_TEST_MAIN_GUI(PrintingTest)
#include "tst_printing.moc"
