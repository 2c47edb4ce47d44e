// What a staff line inks: where printed pages may break between staff lines, and the room a slot
// keeps so that notes and marks far above or below its staffs stay on its paper.

#include "transcription/render/InkExtent.h"

#include "riffpage/RiffPrinting.h"
#include "transcription/edit/DropTarget.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QPainter>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// At this width the first staff line holds columns 0 to 22, each later one 25 more (23 to 47,
// 48 to 72, ...).
constexpr int Width = 600;

// A slot of the elements ("kind column/row; ..."); `marks` are put on every element: "F" a
// fermata, "T" tied to the element two columns left, "A" an accent, "S" staccato, "D" a dot.
RiffSlot slotOf(const QString &elements, const QString &marks, bool tablature)
{
    paintPictures();
    RiffSlot slot = slotWith(elements);
    slot.TranscriptionKey = 1;
    if (tablature) {
        slot.TranscriptionLineCount = 6;
        slot.TranscriptionClef = 0;
    }
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        e->hasFermata = marks.contains(QLatin1Char('F'));
        e->IsTiedToPrevious = marks.contains(QLatin1Char('T'));
        e->IsAccented = marks.contains(QLatin1Char('A'));
        e->isStaccato = marks.contains(QLatin1Char('S'));
        e->IsDotted = marks.contains(QLatin1Char('D'));
        e->setIconFromType(slot);
    }
    return slot;
}

// The elements of one case on staff line 1, 2 and 3 at Width: `lowRows` under the first, `highRows`
// over the second, both on the third.
QString spread(const QString &kind, const QList<int> &lowRows, const QList<int> &highRows)
{
    QStringList items;
    int column = 2;
    for (int row : lowRows) {
        items << QStringLiteral("%1 %2/%3").arg(kind).arg(column).arg(row);
        column += 2;
    }
    column = 24;
    for (int row : highRows) {
        items << QStringLiteral("%1 %2/%3").arg(kind).arg(column).arg(row);
        column += 2;
    }
    column = 50;
    for (int row : lowRows + highRows) {
        items << QStringLiteral("%1 %2/%3").arg(kind).arg(column).arg(row);
        column += 2;
    }
    return items.join(QLatin1String("; "));
}

bool isInk(QRgb pixel)
{
    return qAlpha(pixel) > 0 && (qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250);
}

// The rows of `image` that hold ink.
QList<int> inkRows(const QImage &image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(line[x])) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

constexpr int PrintScale = 4;  // device pixels per pixel, as a printer has several per point
constexpr int Overhang = 150;  // pixels drawn above and below the slot, to see ink beyond it

// The staff line of the slot as it prints, drawn alone at PrintScale from Overhang above the
// slot's top to Overhang below its bottom: the pictures as shapes, as the printer gets them.
QImage printedPicture(RiffSlot slot, int staff)
{
    fitTranscriptionInkRoom(paintPictures(), slot, Width);
    const int height = transcriptionStaffGeometry(slot, Width, 0).slotHeight;
    QImage image(QSize(Width, height + 2 * Overhang) * PrintScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(PrintScale, PrintScale);
    PainterCanvas g(painter, Width, &paintPictures());
    TranscriptionPaintOptions options;
    options.printing = true;
    options.top = Overhang;
    options.staffLines = {staff, staff};
    PaintTranscription(g, paintPictures(), slot, options);
    return image;
}

// The dark ink of the slot drawn on screen into a picture of its band alone, and its paper.
QImage screenPicture(RiffSlot &slot)
{
    QImage image(Width, std::max(1, slot.Height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PainterCanvas g(painter, Width);
    PaintTranscription(g, paintPictures(), slot, {});
    return image;
}

// The cases: notes with ledger lines, rests on low rows, beams, fermatas, ties, triplets and
// tablature, far under the first staff line and far over the second.
void addReachingCases()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<bool>("tablature");
    const QList<int> low{0, 1, 2, 3, 0, 1};
    const QList<int> high{31, 30, 29, 28, 31, 30};
    QTest::newRow("quarter notes, ledger lines") << spread("Quarter Note", low, high) << "" << false;
    QTest::newRow("half and whole notes") << spread("Half Note", low, high) + "; Whole Note 20/0; Whole Note 46/31"
                                          << "" << false;
    QTest::newRow("lone eighths and sixteenths with flags")
        << spread("8th Note", {0}, {31}) + "; 16th Note 10/1; 32nd Note 40/31" << "" << false;
    QTest::newRow("beamed eighths") << spread("8th Note", low, high) << "" << false;
    QTest::newRow("beamed sixteenths, dotted") << spread("16th Note", low, high) << "D" << false;
    QTest::newRow("rests on low and high rows") << spread("Quarter Rest", low, high) + "; Whole Rest 20/0; 8th Rest 22/1; 16th Rest 46/31"
                                                << "" << false;
    QTest::newRow("fermatas") << spread("Quarter Note", low, high) << "F" << false;
    QTest::newRow("fermatas on rests") << spread("Half Rest", low, high) << "F" << false;
    QTest::newRow("ties, accents, staccato") << spread("Quarter Note", {0, 0, 0, 1, 1}, {31, 31, 31, 30, 30}) << "TAS"
                                             << false;
    QTest::newRow("triplets") << spread("8th Triplet Note", {0, 1, 0}, {31, 30, 31}) << "" << false;
    QTest::newRow("tablature frets")
        << spread("Fret 12", {0, 2, 4, 6, 8, 10}, {10, 8, 6, 4, 2, 0}) << "F" << true;
}

} // namespace

class InkExtentTest : public QObject {
    Q_OBJECT
private slots:
    void pagesHoldWholeStaffLines_data();
    void pagesHoldWholeStaffLines();
    void staffLineTallerThanAPageGetsAPageOfItsOwn();
    void inkStaysOnThePaper_data();
    void inkStaysOnThePaper();
    void ordinarySlotsKeepTheirHeight();
    void dropRowsFollowTheRoomAbove();
};

void InkExtentTest::pagesHoldWholeStaffLines_data()
{
    addReachingCases();
}

void InkExtentTest::pagesHoldWholeStaffLines()
{
    QFETCH(QString, elements);
    QFETCH(QString, marks);
    QFETCH(bool, tablature);
    const RiffSlot slot = slotOf(elements, marks, tablature);
    const int staffs = GetNumberOfStaffsToDraw(slot, Width);
    QCOMPARE(staffs, 3);
    // What each staff line inks, painted alone in pixels: rows of the slot.
    QList<std::pair<int, int>> inked;
    for (int staff = 1; staff <= staffs; ++staff) {
        const QList<int> rows = inkRows(printedPicture(slot, staff));
        QVERIFY(!rows.isEmpty());
        inked.append({rows.first() / PrintScale - Overhang, rows.last() / PrintScale - Overhang});
    }

    // One staff line per page and several: each staff line on one page, whole, with paper to spare.
    for (int pageHeight : {200, 250, 400, 700}) {
        const QList<TranscriptionPageBand> bands = transcriptionPageBands(paintPictures(), slot, Width, pageHeight);
        QVERIFY(!bands.isEmpty());
        QCOMPARE(bands.first().firstStaffLine, 1);
        QCOMPARE(bands.last().lastStaffLine, staffs);
        if (pageHeight == 200)
            QCOMPARE(bands.size(), staffs);
        if (pageHeight == 700)
            QCOMPARE(bands.size(), 1);
        for (qsizetype i = 0; i < bands.size(); ++i) {
            const TranscriptionPageBand &band = bands.at(i);
            if (i > 0)
                QCOMPARE(band.firstStaffLine, bands.at(i - 1).lastStaffLine + 1);
            QVERIFY(band.firstStaffLine <= band.lastStaffLine);
            QVERIFY2(band.bottom - band.top <= pageHeight || band.firstStaffLine == band.lastStaffLine,
                     "only a staff line alone may be taller than its page");
            for (int staff = band.firstStaffLine; staff <= band.lastStaffLine; ++staff) {
                const auto [top, bottom] = inked.at(staff - 1);
                QVERIFY2(top > band.top && bottom < band.bottom - 1,
                         qPrintable(QStringLiteral("page height %1: staff line %2 inks rows %3 to %4, its page "
                                                   "shows %5 to %6")
                                        .arg(pageHeight).arg(staff).arg(top).arg(bottom).arg(band.top)
                                        .arg(band.bottom)));
            }
        }
    }
}

void InkExtentTest::staffLineTallerThanAPageGetsAPageOfItsOwn()
{
    const RiffSlot slot = slotOf(spread(QStringLiteral("Quarter Note"), {0, 1}, {31, 30}), QStringLiteral("F"), false);
    const QList<TranscriptionPageBand> bands = transcriptionPageBands(paintPictures(), slot, Width, 120);
    QCOMPARE(bands.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bands.at(i).firstStaffLine, i + 1);
        QCOMPARE(bands.at(i).lastStaffLine, i + 1);
        QVERIFY(bands.at(i).bottom - bands.at(i).top > 120);
    }
}

void InkExtentTest::inkStaysOnThePaper_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<bool>("tablature");
    QTest::addColumn<bool>("roomAbove");
    QTest::addColumn<bool>("roomBelow");
    // One staff line, then a second that is the last.
    QTest::newRow("low rest under the second staff") << "Quarter Note 2/14; Quarter Rest 26/0" << "" << false << false << true;
    QTest::newRow("low rests under a single staff") << "Quarter Rest 2/0; 8th Rest 4/1; Whole Rest 6/0" << "" << false
                                                   << false << true;
    QTest::newRow("low notes with ledger lines and fermatas") << "Quarter Note 2/0; Half Note 26/1; 8th Note 28/0"
                                                             << "F" << false << false << true;
    QTest::newRow("low beamed sixteenths on the last staff") << "Quarter Note 2/14; 16th Note 24/0; 16th Note 26/1"
                                                            << "" << false << false << true;
    QTest::newRow("high notes over the first staff") << "Whole Note 2/31; Quarter Note 4/30; 8th Note 6/31"
                                                     << "F" << false << true << false;
    QTest::newRow("high beamed eighths and a high rest over the first staff")
        << "8th Note 2/31; 8th Note 4/30; Quarter Rest 6/31; Quarter Note 30/14" << "A" << false << true << false;
    QTest::newRow("both ends") << "Whole Note 2/31; Quarter Rest 26/0" << "F" << false << true << true;
    QTest::newRow("tablature with fermatas on the top string (room enough)") << "Fret 3 2/10; Fret 5 26/0" << "F"
                                                                              << true << false << false;
}

void InkExtentTest::inkStaysOnThePaper()
{
    QFETCH(QString, elements);
    QFETCH(QString, marks);
    QFETCH(bool, tablature);
    QFETCH(bool, roomAbove);
    QFETCH(bool, roomBelow);
    RiffSlot slot = slotOf(elements, marks, tablature);
    const int staffs = GetNumberOfStaffsToDraw(slot, Width);
    const int usual = transcriptionSlotHeight(staffs);

    // Without room of its own the slot's ink reaches beyond its paper.
    {
        const QRect paper = transcriptionPaperRect(Width, 0, usual);
        const QList<InkSpan> ink = transcriptionStaffLineInk(paintPictures(), slot, Width);
        QCOMPARE(ink.first().top < paper.top(), roomAbove);
        QCOMPARE(ink.last().bottom > paper.top() + paper.height(), roomBelow);
    }

    QCOMPARE(fitTranscriptionInkRoom(paintPictures(), slot, Width), roomAbove || roomBelow);
    QCOMPARE(slot.inkRoomAbove > 0, roomAbove);
    QCOMPARE(slot.inkRoomBelow > 0, roomBelow);
    QVERIFY(!fitTranscriptionInkRoom(paintPictures(), slot, Width));
    const StaffGeometry geo = transcriptionStaffGeometry(slot, Width, 0);
    QCOMPARE(geo.slotHeight, usual + slot.inkRoomAbove + slot.inkRoomBelow);
    QCOMPARE(geo.topLineY.first(), StaffLayout::FrameMargin + staffMarginAboveTopLine(slot) + slot.inkRoomAbove);

    // What the screen paints: the slot takes the height, and every dark pixel of the music lies on
    // the paper, none on the band around it or cut off at the band's edge.
    TranscriptionPaintResult result;
    {
        QImage probe(Width, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&probe);
        PainterCanvas g(painter, Width);
        result = PaintTranscription(g, paintPictures(), slot, {});
    }
    QCOMPARE(result.height, geo.slotHeight);
    QCOMPARE(slot.Height, geo.slotHeight);
    const QImage image = screenPicture(slot);
    const QRect paper = transcriptionPaperRect(Width, 0, slot.Height);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 255 || qRed(p) > 0x30 || qGreen(p) > 0x30 || qBlue(p) > 0x30)
                continue;
            ++dark;
            QVERIFY2(paper.contains(x, y), qPrintable(QStringLiteral("ink at %1,%2 off the paper %3,%4 %5x%6")
                                                          .arg(x).arg(y).arg(paper.x()).arg(paper.y())
                                                          .arg(paper.width()).arg(paper.height())));
        }
    }
    QVERIFY(dark > 0);
    for (const InkSpan &span : transcriptionStaffLineInk(paintPictures(), slot, Width))
        QVERIFY(span.top >= paper.top() && span.bottom <= paper.top() + paper.height());
}

void InkExtentTest::ordinarySlotsKeepTheirHeight()
{
    // Music within the usual margins needs no room: the staffs stay where they always were.
    for (const QString &elements : {QStringLiteral("Quarter Note 2/14; 8th Note 4/10; 8th Note 6/18"),
                                    QStringLiteral("Quarter Rest 2/14; Half Note 26/12; Whole Note 60/16"),
                                    QString()}) {
        RiffSlot slot = slotOf(elements, QString(), false);
        QVERIFY(!fitTranscriptionInkRoom(paintPictures(), slot, Width));
        QCOMPARE(slot.inkRoomAbove, 0);
        QCOMPARE(slot.inkRoomBelow, 0);
        QCOMPARE(transcriptionStaffGeometry(slot, Width, 0).slotHeight,
                 transcriptionSlotHeight(GetNumberOfStaffsToDraw(slot, Width)));
    }
    // While an element is dragged the room stays as it was, so the staffs do not move under it.
    RiffSlot dragged = slotOf(QStringLiteral("Whole Note 2/31"), QString(), false);
    dragged.IsDraggingIcon = true;
    QVERIFY(!fitTranscriptionInkRoom(paintPictures(), dragged, Width));
    QCOMPARE(dragged.inkRoomAbove, 0);
}

void InkExtentTest::dropRowsFollowTheRoomAbove()
{
    // A drop finds the row under the mouse where the staffs are drawn, room above or not.
    RiffSlot slot = slotOf(QStringLiteral("Whole Note 2/31; Quarter Rest 26/0"), QString(), false);
    const RiffSlot bare = slot;
    QVERIFY(fitTranscriptionInkRoom(paintPictures(), slot, Width));
    QVERIFY(slot.inkRoomAbove > 0);
    const int staffHeight = transcriptionSlotHeight(2);
    int found = 0;
    for (int y = 0; y < staffHeight; ++y) {
        const int row = CalculateNotationDropRow(bare, 300, y, Width);
        QCOMPARE(CalculateNotationDropRow(slot, 300, y + slot.inkRoomAbove, Width), row);
        found += row >= 0 ? 1 : 0;
    }
    QVERIFY(found > 100);
}

LUMICORD_TEST_MAIN_GUI(InkExtentTest)
#include "tst_ink_extent.moc"
