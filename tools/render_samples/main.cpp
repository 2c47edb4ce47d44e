// Writes PNG sheets of the transcription pictures for a person to look at: every picture with its
// anchor marked, elements placed on staffs of every kind through their offsets, the editing strip's
// controls and palette banks as the strip lays them out, and whole slots painted as the slot list and
// a printed page show them; each at device pixel ratios 1 and 2.
//
//   render_samples [output folder]     (default: the current folder)

#include "SlotSamples.h"

#include "library/RiffSlot.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ControlPictures.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/ToolPaletteTable.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPictures.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace lumicord;

namespace {

// Sheets are shown three times larger than they are drawn, so that single pixels can be judged.
constexpr int Zoom = 3;

// Allocates `logical` times `zoom` real pixels and leaves the device pixel ratio alone, so the
// caller has to scale its painter by the same factor. A logical width of 1000 at zoom 3 gives 3000
// pixels. The fill is needed because a new QImage starts with undefined contents.
QImage newSheet(QSize logical, qreal zoom)
{
    QImage sheet(logical * zoom, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xf4, 0xf4, 0xf0));
    return sheet;
}

// `at` is the left end of the text's baseline, not its top corner. `size` is in the painter's own
// units, so under a scale of 3 a size of 5 covers 15 sheet pixels. The painter keeps the font and
// pen set here, so later drawing must set its own pen.
void label(QPainter &p, const QString &text, QPointF at, int size = 5)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    p.setFont(font);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(at, text);
}

// Every picture in a cell: its box outlined, its anchor marked with a red cross.
void writeContactSheet(const PictureStore &store, const QString &file, qreal ratio)
{
    const QList<TranscriptionPictureInfo> pictures = transcriptionPictureList();
    const int width = 1000;
    // Lay the cells out in rows first, to know the sheet's height.
    struct Cell {
        TranscriptionPictureInfo info;
        QPoint at;
    };
    QList<Cell> cells;
    int x = 10;
    // Leaves room for the title, whose baseline is at y 10.
    int y = 16;
    int rowHeight = 0;
    QFont labelFont(QStringLiteral("DejaVu Sans"));
    labelFont.setPixelSize(4);
    const QFontMetrics labelMetrics(labelFont);
    for (const TranscriptionPictureInfo &info : pictures) {
        // The cell holds the picture and its anchor, which may lie outside it.
        const QRect box = info.anchor ? QRect(QPoint(0, 0), info.size).united(QRect(*info.anchor, QSize(1, 1)))
                                      : QRect(QPoint(0, 0), info.size);
        // The first value leaves 12 units on either side of the box. The last leaves 30 units
        // after the name for the size text that the label adds, and it is measured in the 4 pixel
        // font the labels are drawn with.
        const int w = std::max({box.width() + 24, 70, labelMetrics.horizontalAdvance(info.name) + 30});
        const int h = box.height() + 40;
        // A cell that would pass the right edge opens a new row, moved down by the tallest cell of
        // the row just finished. If the very first cell is too wide, rowHeight is still 0 and
        // nothing moves.
        if (x + w > width) {
            x = 10;
            y += rowHeight;
            rowHeight = 0;
        }
        cells << Cell{info, QPoint(x, y)};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // y is still the top of the last row, so that row's height has to be added. With no pictures
    // the sheet is 16 + 0 + 10 = 26 units high.
    QImage sheet = newSheet(QSize(width, y + rowHeight + 10), Zoom);
    QPainter p(&sheet);
    p.scale(Zoom, Zoom);
    label(p, QStringLiteral("Transcription pictures at device pixel ratio %1").arg(ratio), QPointF(10, 10), 7);
    for (const Cell &cell : cells) {
        // This must be the same box as in the layout pass, or the picture would not fit the cell
        // reserved for it.
        const QRect box = cell.info.anchor
            ? QRect(QPoint(0, 0), cell.info.size).united(QRect(*cell.info.anchor, QSize(1, 1)))
            : QRect(QPoint(0, 0), cell.info.size);
        // Subtracting the box's corner keeps an outlying anchor inside the cell. For a cell at
        // (10, 16) and a box starting at (-3, 0), the picture goes to (25, 34) and the box starts
        // at x 22, which is 12 inside the cell. The 18 units above hold the label.
        const QPoint origin = cell.at + QPoint(12, 18) - box.topLeft();
        const QImage image = store.picture(cell.info.name);
        // White behind the picture makes its transparent parts stand out from the sheet's grey.
        p.fillRect(QRect(origin, cell.info.size), Qt::white);
        // Drawing into the logical size gives the picture the same place on both sheets, however
        // many pixels the stored image has.
        p.drawImage(QRectF(origin, cell.info.size), image);
        // Width 0 makes a cosmetic pen, which stays one sheet pixel wide in spite of the painter's
        // scale.
        p.setPen(QPen(QColor(0x70, 0xa0, 0xe0), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(origin, cell.info.size).adjusted(-0.1, -0.1, 0.1, 0.1));
        if (cell.info.anchor) {
            // Half a unit moves the cross to the middle of the anchor's pixel. With the picture at
            // (25, 34) and the anchor at (4, 7), it is centred on (29.5, 41.5).
            const QPointF a = QPointF(origin + *cell.info.anchor) + QPointF(0.5, 0.5);
            p.setPen(QPen(QColor(0xe0, 0x20, 0x20), 0));
            p.drawLine(a - QPointF(3, 0), a + QPointF(3, 0));
            p.drawLine(a - QPointF(0, 3), a + QPointF(0, 3));
        }
        label(p, QStringLiteral("%1 %2x%3").arg(cell.info.name).arg(cell.info.size.width()).arg(cell.info.size.height()),
              QPointF(cell.at.x(), cell.at.y() + 8), 4);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    sheet.save(file);
}

// The point of an element on its staff line, as the painter computes it.
QPoint elementPoint(const StaffGeometry &geometry, const TranscriptionObject &e)
{
    const int first = geometry.firstLineColumns;
    const int later = geometry.laterLineColumns;
    // An element's column counts on from one staff line to the next, so it is split into a staff
    // number and a column within that staff. Both calls need the same two column counts as the
    // position functions below, or x and y would refer to different staffs.
    const int staff = GetStaffNumberOfTranscriptionElement(e.Column, first, later);
    const int local = GetLocalColumnNumberOnStaffForColumn(e.Column, first, later);
    return QPoint(getNoteXPosition(e.Column, geometry.lineStartX, StaffLayout::ColumnWidth, first, later, staff, local),
                  getNoteYPosition(e.Row, e.Column, geometry.rowZeroY, geometry.lineSpacing, first, later, staff));
}

// A slot of one staff line in a surface `width` wide, with its elements placed as the painter places
// them: staff lines, clef, then every element's picture at its point plus its offsets, and ledger
// lines for notes above and below a standard staff.
void drawSlot(TranscriptionCanvas &g, const PictureStore &store, const RiffSlot &slot, int top, int width)
{
    const StaffGeometry geometry = transcriptionStaffGeometry(slot, width, top);
    const int lines = TranscriptionGrid::drawableLineCount(slot);
    const bool standard = IsTranscriptionStandardNotation(slot);
    // Staff lines and clef are drawn for the first staff only, so a sample's elements have to fit
    // on it. The highest column used by the samples here is 56.
    const int topLine = geometry.topLineY.at(0);
    g.setColor(Qt::black);
    g.setPenSize(1, 1);
    for (int k = 0; k < lines; ++k)
        g.drawLine(QPoint(45, topLine + k * geometry.lineSpacing), QPoint(width - 45, topLine + k * geometry.lineSpacing));
    if (slot.TranscriptionClef == 1)
        g.drawPictureScaled(store.picture(QStringLiteral("trebleClef")), QRect(50, topLine - 22, 40, 93));
    else if (slot.TranscriptionClef == 2)
        g.drawPictureScaled(store.picture(QStringLiteral("bassClef")), QRect(50, topLine - 6, 39, 48));
    else {
        // Indexed by line count less four, so a six line staff uses drops[2] = 3. The check below
        // keeps the index within the four entries, and any other line count gets no clef picture.
        const int drops[] = {3, 5, 3, 4};
        if (lines >= 4 && lines <= 7)
            g.drawPicture(store.picture(QStringLiteral("TabulatureClefImage")), QPoint(50, topLine + drops[lines - 4]));
    }
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        const auto [x, y] = elementPoint(geometry, *e);
        // The head alone is a different picture with its own offsets, so the two pairs must not be
        // mixed.
        if (e->DrawHeadOnly)
            g.drawPicture(e->HeadIcon, QPoint(x + e->headIconXOffset, y + e->headIconYOffset));
        else
            g.drawPicture(e->Icon, QPoint(x + e->iconXOffset, y + e->iconYOffset));
        // Rows go up by two from one staff line to the next, so the top line of five is 8 rows
        // above the bottom one. A note 9 rows up sits on top of the staff without a ledger line;
        // from 10 rows up it needs one.
        if (standard && e->Row > StandardNotationBottomLineRowNumber + 9)
            DrawUpperLedgerLines(g, x, y, e->Row, geometry.lineSpacing);
        // The mirror case: one row below the bottom line the note still hangs from the staff, and
        // from two rows below it needs a ledger line.
        if (standard && e->Row < StandardNotationBottomLineRowNumber - 1)
            DrawLowerLedgerLines(g, x, y, e->Row, geometry.lineSpacing);
    }
}

// Appends one element to the slot. The icon is chosen from the element's type together with the
// slot, so set objectType before setIconFromType and settle the slot's line count and clef before
// adding anything.
void add(RiffSlot &slot, const QString &kind, int column, int row, bool headOnly = false)
{
    auto e = std::make_shared<TranscriptionObject>();
    e->objectType = kind;
    e->Column = column;
    e->Row = row;
    e->setIconFromType(slot);
    e->DrawHeadOnly = headOnly;
    slot.TranscriptionItem << e;
}

// Clef 1 is treble and 2 is bass, as drawSlot reads them. drawSlot itself paints neither the key
// nor the time signature.
RiffSlot standardSlot(int clef)
{
    RiffSlot slot;
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = clef;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionKey = 1;
    return slot;
}

// Returns six slots: two in standard notation, then tablature of 4, 5, 6 and 7 lines.
// writeStaffSheet stacks them in this order and takes the sheet's height from their number.
QList<RiffSlot> sampleStaffs()
{
    QList<RiffSlot> samples;
    // Notes of every value up and down, whole notes, heads alone, rests and bar kinds.
    RiffSlot notes = standardSlot(1);
    // The next free column. Elements stand two columns apart so that their pictures have room.
    int c = 0;
    for (const char *kind : {"Whole Note", "Half Note", "Quarter Note", "8th Note", "16th Note", "32nd Note"}) {
        add(notes, QLatin1String(kind), c, 12);
        add(notes, QLatin1String(kind), c + 2, 16);
        c += 4;
    }
    add(notes, QStringLiteral("Bar Line"), c, 18);
    c += 2;
    for (const char *kind : {"Whole Rest", "Half Rest", "Quarter Rest", "8th Rest", "16th Rest", "32nd Rest"}) {
        add(notes, QLatin1String(kind), c, 18);
        c += 2;
    }
    add(notes, QStringLiteral("Repeat Bar Left"), c, 18);
    add(notes, QStringLiteral("Repeat Bar"), c + 2, 18);
    add(notes, QStringLiteral("Repeat Bar Right"), c + 4, 18);
    samples << notes;

    // Ledger lines, X and slash notes, heads alone (as beam groups draw them).
    RiffSlot more = standardSlot(2);
    c = 0;
    // Four low rows followed by four high ones, so that both ledger line branches of drawSlot are
    // used.
    for (int row : {0, 3, 7, 8, 21, 23, 26, 31}) {
        add(more, QStringLiteral("Quarter Note"), c, row);
        c += 2;
    }
    for (const char *kind : {"Half X Note", "Quarter X Note", "8th X Note", "32nd X Note", "Whole X Note"}) {
        add(more, QLatin1String(kind), c, 13);
        add(more, QLatin1String(kind), c + 2, 15);
        c += 4;
    }
    for (const char *kind : {"Half Slash Note", "Quarter Slash Note", "16th Slash Note"}) {
        add(more, QLatin1String(kind), c, 13);
        add(more, QLatin1String(kind), c + 2, 14);
        c += 4;
    }
    add(more, QStringLiteral("Whole Slash Note"), c, 18);
    c += 2;
    // The last argument sets DrawHeadOnly, so drawSlot takes HeadIcon for these four and leaves
    // out the rest of the note.
    for (int row : {11, 12, 14, 15}) {
        add(more, QStringLiteral("8th Note"), c, row, true);
        c += 2;
    }
    samples << more;

    // Tablature of every line count with frets, X notes and bar kinds.
    for (int lines = 4; lines <= 7; ++lines) {
        RiffSlot tab;
        tab.Type = QStringLiteral("Transcription");
        tab.TranscriptionLineCount = lines;
        tab.TranscriptionClef = 0;
        c = 0;
        for (int fret : {0, 3, 5, 7, 12, 15, 19, 24}) {
            // Each fret goes one line higher than the one before and starts again at the bottom.
            // Lines lie on even rows: with 4 lines the eight frets get rows 0, 2, 4, 6, 0, 2, 4,
            // 6.
            add(tab, QStringLiteral("Fret %1").arg(fret), c, (c / 2 % lines) * 2);
            c += 2;
        }
        add(tab, QStringLiteral("Tab X Note"), c, 2);
        add(tab, QStringLiteral("Bar Line"), c + 2, 18);
        add(tab, QStringLiteral("Repeat Bar Left"), c + 4, 18);
        // This fret and the next share a column, one on the bottom line and one on the top line,
        // as in a chord. With 6 lines the upper one is on row 10.
        add(tab, QStringLiteral("Fret 10"), c + 6, 0);
        add(tab, QStringLiteral("Fret 22"), c + 6, (lines - 1) * 2);
        add(tab, QStringLiteral("Repeat Bar"), c + 8, 18);
        add(tab, QStringLiteral("Repeat Bar Right"), c + 10, 18);
        samples << tab;
    }
    return samples;
}

// A slot drawn for the ornament samples, with what placing marks beside its elements needs.
struct OrnamentSample {
    // The canvas and the store are only referred to, so both must outlive the sample. The slot is
    // held by value.
    TranscriptionCanvas &g;
    const PictureStore &store;
    RiffSlot slot;
    StaffGeometry geometry;

    // `index` is the order in which the elements were added to the slot, not their column.
    QPoint point(int index) const { return elementPoint(geometry, *slot.TranscriptionItem.at(index)); }
    int rowZero() const { return geometry.rowZeroY.at(0); }
    // The y of the top line, from row 0 (the bottom line in tablature, five spaces below it in
    // standard notation).
    int topLine(int lines) const { return rowZero() - (lines - 1) * geometry.lineSpacing; }
    void at(const char *name, QPoint p) const { g.drawPicture(store.picture(QLatin1String(name)), p); }
};

// Paints the slot first, so that marks drawn through the returned sample lie over its notes. The
// geometry is computed from the same width and top as in drawSlot; with other values the marks
// would miss the notes.
OrnamentSample drawnSample(TranscriptionCanvas &g, const PictureStore &store, const RiffSlot &slot, int top, int width)
{
    drawSlot(g, store, slot, top, width);
    return {g, store, slot, transcriptionStaffGeometry(slot, width, top)};
}

// Ornament pictures beside notes, where the painter places them relative to the note's point: for a
// person to judge that accidentals, ties, accents and the staff-bound marks sit well.
void drawOrnamentSamples(TranscriptionCanvas &g, const PictureStore &store, int top, int width)
{
    RiffSlot slot = standardSlot(1);
    // The position in this list is the index given to sample.point() below, and note i stands in
    // column 2i. Adding or moving a note shifts the marks of all that follow it.
    const QList<QPair<const char *, int>> notes{{"Quarter Note", 16}, {"Quarter Note", 16}, {"Quarter Note", 13},
                                                {"Half Note", 9},     {"Quarter Note", 11}, {"Quarter Note", 13},
                                                {"Quarter Note", 15}, {"Quarter Note", 20}, {"Quarter Note", 6},
                                                {"Quarter Note", 12}};
    int c = 0;
    for (const auto &[kind, row] : notes) {
        add(slot, QLatin1String(kind), c, row);
        c += 2;
    }
    const OrnamentSample sample = drawnSample(g, store, slot, top, width);
    const int s = sample.geometry.lineSpacing;
    // topLine(5) goes up only four spaces from row 0, while in standard notation the staff's top
    // line is nine spaces up. These heights therefore take off further spaces. With row 0 at y 100
    // and a spacing of 8, topLine(5) is 68 and vibratoY is 68 - 20 - 40 = 8, which is 20 above the
    // top line at 28.
    const int fermataY = sample.topLine(5) - 24 - 2 * s;
    const int vibratoY = sample.topLine(5) - 20 - 5 * s;
    const int pickY = sample.rowZero() - 16;
    QPoint p = sample.point(0);
    sample.at("SharpImage", p + QPoint(-25, -20));
    p = sample.point(1);
    // Notes 0 and 1 share row 16, so a tie can join them. It is placed from the later note and
    // reaches back to the left.
    sample.at("TieUpperShortImage", p + QPoint(-26, -15));
    sample.at("AccentImage", p + QPoint(-3, -15));
    p = sample.point(2);
    sample.at("FlatImage", p + QPoint(-20, -20));
    // A dot right of the head. It takes the canvas's current colour, which drawSlot sets to black
    // before painting the staff.
    g.fillOval(QRect(p + QPoint(12, -4), QSize(4, 4)));
    sample.at("AccentImage", p + QPoint(-3, 10));
    p = sample.point(3);
    sample.at("NaturalImage", p + QPoint(-15, -15));
    // Measured from note 4 and not from `p`, which is still note 3, because a tie is placed from
    // its later note.
    sample.at("TieLowerShortImage", sample.point(4) + QPoint(-28, 7));
    p = sample.point(4);
    // Staff-bound marks take only x from the note. Their y comes from the staff, so they line up
    // whatever the height of the notes.
    sample.at("DownPickImage", QPoint(p.x() - 2, pickY));
    sample.at("FermataImage", QPoint(p.x() - 7, fermataY));
    p = sample.point(5);
    sample.at("UpPickImage", QPoint(p.x() - 2, pickY));
    sample.at("VibratoImage", QPoint(p.x() - 7, vibratoY));
    p = sample.point(6);
    sample.at("SharpImage", p + QPoint(-25, -20));
    g.fillOval(QRect(p + QPoint(-2, -12), QSize(4, 4)));
    p = sample.point(7);
    // Note 7 is high, on row 20, so its fermata follows the note's own point and not the common
    // height.
    sample.at("FermataImage", QPoint(p.x() - 7, p.y() - 23));
    sample.at("FlatImage", p + QPoint(-20, -20));
    p = sample.point(8);
    sample.at("NaturalImage", p + QPoint(-15, -15));
    // Note 8 is low, on row 6, so the pick mark goes below the note itself and not to pickY.
    sample.at("DownPickImage", QPoint(p.x() - 2, p.y() + 10));
    p = sample.point(9);
    sample.at("TrillImage", QPoint(p.x() - 7, vibratoY));
    g.fillOval(QRect(p + QPoint(-2, 9), QSize(4, 4)));
}

void drawTablatureOrnamentSamples(TranscriptionCanvas &g, const PictureStore &store, int top, int width)
{
    RiffSlot slot;
    slot.TranscriptionLineCount = 6;
    int c = 0;
    for (int row : {4, 6, 2, 8, 4, 6, 0, 10}) {
        // The column also makes the fret number, so the eight notes show frets 3, 5, 7 and so on
        // up to 17.
        add(slot, QStringLiteral("Fret %1").arg(c + 3), c, row);
        c += 2;
    }
    const OrnamentSample sample = drawnSample(g, store, slot, top, width);
    sample.at("BendUpHalfImage", sample.point(0) + QPoint(3, -24));
    sample.at("BendDownFullImage", sample.point(1) + QPoint(3, 4));
    sample.at("SlideFromBelowImage", sample.point(2) + QPoint(-20, 4));
    sample.at("SlideFromAboveImage", sample.point(3) + QPoint(-20, -10));
    sample.at("TieUpperShortImage", sample.point(4) + QPoint(-26, -15));
    // In tablature row 0 is the bottom line, so adding to rowZero() puts the mark under the staff.
    sample.at("UpPickImage", QPoint(sample.point(5).x() - 2, sample.rowZero() + 20));
    // topLine(6) is the real top line here, so the extra spaces taken off in standard notation are
    // not needed.
    sample.at("VibratoImage", QPoint(sample.point(6).x() - 7, sample.topLine(6) - 20));
    sample.at("FermataImage", QPoint(sample.point(7).x() - 7, sample.topLine(6) - 24));
    sample.at("BendUpFullImage", sample.point(7) + QPoint(3, -24));
}

void writeStaffSheet(const PictureStore &store, const QString &file, qreal ratio)
{
    const int width = 1300;
    const QList<RiffSlot> samples = sampleStaffs();
    const int slotHeight = StaffLayout::SingleStaffSlotHeight;
    // Two more slot heights hold the two ornament samples below the list, which makes eight in
    // all. The size is in device pixels, and the ratio set next lets the painter work in logical
    // units.
    QImage page(QSize(width, slotHeight * int(samples.size() + 2)) * ratio, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::white);
    {
        // The block ends the painter before the image is changed and scaled below.
        QPainter p(&page);
        PainterCanvas g(p, width);
        for (int i = 0; i < samples.size(); ++i)
            drawSlot(g, store, samples.at(i), i * slotHeight, width);
        drawOrnamentSamples(g, store, int(samples.size()) * slotHeight, width);
        drawTablatureOrnamentSamples(g, store, int(samples.size() + 1) * slotHeight, width);
    }
    page.setDevicePixelRatio(1);
    // Both ratios end at the same size: 1300 pixels times 3, or 2600 times 1.5, are 3900 wide. The
    // fast transformation repeats pixels without blending them, so at ratio 1 each becomes a sharp
    // 3x3 block.
    page.scaled(page.size() * (Zoom / ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file);
}

// The editing strip as a slot in edit mode shows it, with the three grouping controls in every state
// and each palette bank below it.
void writeStripSheet(const PictureStore &store, const QString &file, qreal ratio)
{
    const int width = 960;
    // Two strips for the standard and tablature settings, then seven for the palette banks.
    const int strips = 2 + 7;
    QImage page(QSize(width, strips * 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(ratio);
    page.fill(QColor(0x7e, 0x7e, 0x7e));
    {
        QPainter p(&page);
        PainterCanvas g(p, width);
        for (int i = 0; i < strips; ++i) {
            // A strip is 32 high in a step of 40, which leaves 4 units of grey above and below.
            // Strip 2 runs from y 84 to 116.
            const int top = i * 40 + 4;
            g.gradient(top, 32, qRgb(0xef, 0xef, 0xee), qRgb(0xb9, 0xba, 0xba), qRgb(0xbd, 0xbd, 0xbd));
            g.setColor(Qt::black);
            g.drawLine(QPoint(0, top), QPoint(width, top));
            g.setColor(QColor(0xa7, 0xa7, 0xa7));
            g.drawLine(QPoint(0, top + 1), QPoint(width, top + 1));
            const bool tab = i == 1;
            g.drawPicture(store.picture(QStringLiteral("TranscriptionStaffControlImage")), QPoint(8, top));
            // Drawn over the normal control, so the order matters. Only strip 1, the tablature
            // one, goes without it.
            if (!tab)
                g.drawPicture(store.picture(QStringLiteral("TranscriptionStaffControlDisabledImage")), QPoint(8, top));
            g.drawPicture(store.picture(tab ? QStringLiteral("TranscriptionCleffControlTabulature")
                                            : QStringLiteral("TranscriptionClefControlTrebleImage")),
                          QPoint(80, top));
            const QStringList keys{QStringLiteral("TranscriptionKeyControlFSharpMajorImage"),
                                   QStringLiteral("TranscriptionKeyControlBbMajorImage")};
            g.drawPicture(store.picture(keys.at(i % 2)), QPoint(139, top));
            g.drawPicture(store.picture(QStringLiteral("TranscriptionTimeSignatureControlImage")), QPoint(198, top));
            // The pressed picture is laid over the control drawn just before, at the same place.
            if (i == 2)
                g.drawPicture(store.picture(QStringLiteral("TranscriptionTimeSignaturePressedLeftImage")), QPoint(198, top));
            g.setColor(QColor(0x45, 0x45, 0x45));
            QFont digits(QStringLiteral("DejaVu Sans"));
            digits.setPixelSize(12);
            digits.setBold(true);
            g.setFont(digits);
            // The font must be set before textWidth measures with it. The upper number ends at x
            // 230, while the lower one is centred on x 227.
            g.drawText(QStringLiteral("12"), QPoint(230 - g.textWidth(QStringLiteral("12")), top + 16));
            g.drawText(QStringLiteral("8"), QPoint(227 - g.textWidth(QStringLiteral("8")) / 2, top + 25));
            const SettingButtonState button{!tab, i == 3};
            // The remainders step each control through its own states: three for bars, four for
            // beams and two for beats. Strip 5, for instance, shows states 2, 1 and 1. Nine strips
            // are enough to reach each of them.
            DrawTranscriptionBarControl(g, store, top, i % 3, button);
            DrawTranscriptionBeamControl(g, store, top, i % 4, button);
            DrawTranscriptionBeatControl(g, store, top, i % 2, button);
            const bool standard = i < 6;
            // Strips 2 to 5 show standard banks 0 to 3, and strips 6 to 8 show tablature banks 0
            // to 2. The name is dereferenced unchecked below, so each of these pairs must have a
            // picture name. More strips would ask for further banks.
            const int bank = i < 2 ? 0 : (i - 2) % 4;
            g.drawPicture(store.picture(*toolPalettePictureName(standard, bank)), QPoint(EditingStrip::ToolPaletteX, top));
            // The pressed right end is laid over the palette, starting 21 units before its right
            // edge.
            if (i == 4)
                g.drawPicture(store.picture(QStringLiteral("TranscriptionToolPalettePressedRightImage")),
                              QPoint(EditingStrip::ToolPaletteX + EditingStrip::ToolPaletteWidth - 21, top));
        }
    }
    page.setDevicePixelRatio(1);
    page.scaled(page.size() * (Zoom / ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before fonts are loaded or measured, so it comes first. The
    // program's fonts follow before any sheet is drawn, because labels and cell widths depend on
    // them.
    QGuiApplication app(argc, argv);
    loadProgramFonts();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Creates the folder itself along with missing parents, and also succeeds if it is already
    // there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "Cannot create the folder %s\n", qPrintable(out.absolutePath()));
        return 1;
    }
    for (qreal ratio : {1.0, 2.0}) {
        // Each ratio gets a fresh store, which lasts for one pass only. Its pictures must be
        // installed before the writers below ask for them by name.
        PictureStore store(ratio);
        installTranscriptionPictures(store);
        // Gives 1x.png and 2x.png, so the two passes do not overwrite each other's sheets.
        const QString suffix = QStringLiteral("%1x.png").arg(int(ratio));
        writeContactSheet(store, out.filePath(QStringLiteral("pictures-") + suffix), ratio);
        writeStaffSheet(store, out.filePath(QStringLiteral("staffs-") + suffix), ratio);
        writeStripSheet(store, out.filePath(QStringLiteral("strip-") + suffix), ratio);
        writeSlotSamples(store, out.path(), ratio);
    }
    // Both stores are gone by now, and no more icons are chosen after the loop, so an empty
    // chooser replaces whichever one was set.
    setTranscriptionIconChooser({});
    std::printf("Wrote the sheets to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
