/*
 * Builds short transcriptions in code, paints them as the slot list or the printer would show them
 * and saves each picture as a PNG. The slot builders place elements by column and row; the
 * finished slot then has its icons set, is measured for height and is painted, in that order. The
 * edited and printed samples reuse the same music with other flags, so that their pictures differ
 * only by mode.
 */
#include "SlotSamples.h"

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace lumicord {

namespace {

// The slot list's width in the main window.
constexpr int SlotListWidth = 944;

// A key of 1 has no signature, 2 to 8 give one to seven sharps and 9 to 15 one to seven flats, so
// 3 is D major. Tablature passes 0 for both clef and key.
RiffSlot newSlot(int lines, int clef, int key)
{
    RiffSlot slot;
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = lines;
    slot.TranscriptionClef = clef;
    slot.TranscriptionKey = key;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionBeamSetting = 2;
    return slot;
}

// The slot's list shares ownership of the new element, so the returned reference stays valid while
// the list grows and lets the caller set a mark in the same statement. Elements given the same
// column form a chord. In treble clef a row is one staff step: 8 is middle C and 10 the bottom
// line.
TranscriptionObject &add(RiffSlot &slot, const char *kind, int column, int row)
{
    auto e = std::make_shared<TranscriptionObject>();
    e->objectType = QLatin1String(kind);
    e->Column = column;
    e->Row = row;
    slot.TranscriptionItem << e;
    return *e;
}

// Six bars in D major: a scale from a ledger-line C, a chord, 8th triplets, a 16th run, a tie
// over the bar line, quarter triplets, a dotted rhythm, a whole-note chord and 32nds, with
// accidentals and marks, cut into bars by the bar engine.
RiffSlot musicSlot()
{
    RiffSlot slot = newSlot(5, 1, 3);
    int c = 0;
    // Returns the current column and then moves on by two: 0, 2, 4 and so on. A chord has to keep
    // the result in a variable, as a second call would put its next note in a later column.
    auto next = [&c](int step = 2) {
        const int column = c;
        c += step;
        return column;
    };
    // Bar 1.
    add(slot, "8th Note", next(), 8);
    add(slot, "8th Note", next(), 9);
    add(slot, "8th Note", next(), 10);
    // Row 11 is F, which D major sharpens, so the natural changes the pitch here.
    add(slot, "8th Note", next(), 11).IsNatural = true;
    add(slot, "Quarter Note", next(), 12).IsAccented = true;
    const int chord = next();
    add(slot, "Quarter Note", chord, 13);
    add(slot, "Quarter Note", chord, 15);
    // Bar 2.
    add(slot, "8th Triplet Note", next(), 14);
    add(slot, "8th Triplet Note", next(), 15);
    add(slot, "8th Triplet Note", next(), 16);
    add(slot, "16th Note", next(), 17);
    add(slot, "16th Note", next(), 18);
    add(slot, "16th Note", next(), 19);
    add(slot, "16th Note", next(), 20);
    add(slot, "Half Note", next(), 18);
    // Bar 3.
    add(slot, "Quarter Note", next(), 18).IsTiedToPrevious = true;
    add(slot, "8th Note", next(), 17).isStaccato = true;
    add(slot, "8th Note", next(), 16).isStaccato = true;
    add(slot, "Quarter Triplet Note", next(), 15);
    add(slot, "Quarter Triplet Note", next(), 14);
    add(slot, "Quarter Triplet Note", next(), 13);
    // Bar 4.
    add(slot, "Quarter Note", next(), 12).IsDotted = true;
    add(slot, "8th Note", next(), 11).IsSharp = true;
    add(slot, "Half Note", next(), 10);
    // Bar 5.
    const int whole = next();
    add(slot, "Whole Note", whole, 8);
    add(slot, "Whole Note", whole, 12);
    add(slot, "Whole Note", whole, 15);
    // Bar 6.
    add(slot, "16th Note", next(), 6);
    add(slot, "16th Note", next(), 5);
    add(slot, "8th Note", next(), 7);
    add(slot, "32nd Note", next(), 15);
    add(slot, "32nd Note", next(), 16);
    add(slot, "32nd Note", next(), 17);
    add(slot, "32nd Note", next(), 18);
    add(slot, "8th Note", next(), 21);
    add(slot, "Quarter Rest", next(), 18);
    add(slot, "Quarter Note", next(), 20).hasFermata = true;
    // Bar 7.
    add(slot, "Half Rest", next(), 18).IsDotted = true;
    add(slot, "8th Note", next(), 16);
    add(slot, "8th Note", next(), 14);
    // Runs once all the notes are in. Their values fill 4/4 exactly, for example 1.5 + 0.5 + 2
    // beats in bar 4, so no note has to straddle a bar line.
    AddBarLines(slot);
    return slot;
}

RiffSlot tablatureSlot()
{
    RiffSlot slot = newSlot(6, 0, 0);
    int c = 0;
    const struct {
        const char *fret;
        int row;
    } frets[] = {{"Fret 0", 10}, {"Fret 3", 8}, {"Fret 5", 6}, {"Fret 5", 6},  {"Fret 12", 4}, {"Fret 5", 2},
                 {"Fret 7", 0},  {"Fret 9", 2}, {"Fret 10", 4}, {"Fret 12", 6}, {"Fret 14", 8}, {"Fret 15", 10}};
    // The expression yields the column before the step, so the twelve frets take columns 0 to 22
    // and leave c at 24 for the bar line.
    for (const auto &f : frets)
        add(slot, f.fret, (c += 2) - 2, f.row);
    // Ornaments, one kind on each fret.
    TranscriptionObjectPtr *items = slot.TranscriptionItem.data();
    // Indexes follow the order of the table above, since the slot was empty before it. The pointer
    // is used up before the next add, which may move the list's storage. Bends 2 and 5 are a half
    // step up and down; the tied item 3 repeats the fret and row of item 2.
    items[1]->Bend = 2;
    items[2]->SlideIn = 1;
    items[3]->IsTiedToPrevious = true;
    items[4]->vibratoType = 1;
    items[5]->PickDirection = 1;
    items[6]->PickDirection = 2;
    items[7]->Bend = 5;
    items[8]->hasFermata = true;
    items[9]->SlideIn = 2;
    items[10]->vibratoType = 2;
    items[11]->IsAccented = true;
    // This bar line is placed by hand in column 24; the bar engine isn't run on the tablature.
    add(slot, "Bar Line", c, 18);
    const int chord = (c += 2);
    add(slot, "Fret 2", chord, 8);
    add(slot, "Fret 2", chord, 6);
    add(slot, "Fret 1", chord, 4);
    return slot;
}

void setIcons(RiffSlot &slot)
{
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);
}

// The slot's band on the slot list, with the edit and remove buttons drawn as plain squares.
QImage paintSlot(const PictureStore &store, RiffSlot &slot, qreal ratio, bool printing)
{
    TranscriptionPaintOptions options;
    options.printing = printing;
    options.stripButtons = editingStripButtonsFor(slot);
    options.removeButtonPicture = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    options.removeButtonPicture.fill(QColor(0xC0, 0x40, 0x40));
    options.editButtonPicture = QImage(20, 18, QImage::Format_ARGB32_Premultiplied);
    options.editButtonPicture.fill(QColor(0x40, 0x70, 0xC0));
    // Measure first, then paint into an image of the slot's height.
    RiffSlot measured = slot;
    // Measuring takes a copy, so nothing it may store in the slot reaches the one painted below.
    const int staffs = GetNumberOfStaffsToDraw(measured, SlotListWidth);
    // An edited slot is 32 pixels taller on screen; a printed one keeps the plain height even if
    // it is marked as being edited.
    const int height = transcriptionSlotHeight(staffs) + (slot.IsBeingEdited && !printing ? 32 : 0);
    QImage image(QSize(SlotListWidth, height) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Has to come before the painter is opened: at ratio 2 the image is 1888 pixels wide, yet
    // painting still uses coordinates up to 944.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter, SlotListWidth);
    PaintTranscription(canvas, store, slot, options);
    return image;
}

} // namespace

// Returns how many pictures were saved, six at best, so a smaller number tells the caller that
// some failed. The folder must exist already, as saving doesn't create it.
int writeSlotSamples(const PictureStore &store, const QString &folder, qreal ratio)
{
    const QDir out(folder);
    const QString suffix = QStringLiteral("-%1x.png").arg(int(ratio));
    int written = 0;
    auto write = [&](const QString &name, RiffSlot slot, bool printing) {
        setIcons(slot);
        written += paintSlot(store, slot, ratio, printing).save(out.filePath(QStringLiteral("slot-") + name + suffix));
    };
    write(QStringLiteral("empty"), newSlot(5, 1, 1), false);
    write(QStringLiteral("music"), musicSlot(), false);
    write(QStringLiteral("tablature"), tablatureSlot(), false);
    RiffSlot edited = musicSlot();
    edited.IsBeingEdited = true;
    edited.DisplayedTranscriptionToolPaletteNumber = 1;
    write(QStringLiteral("edit"), edited, false);
    RiffSlot tabEdited = tablatureSlot();
    tabEdited.IsBeingEdited = true;
    write(QStringLiteral("tablature-edit"), tabEdited, false);
    RiffSlot printed = musicSlot();
    // Marked as edited on purpose: together with the printing flag it shows what printing makes of
    // a slot that is open for editing.
    printed.IsBeingEdited = true;
    write(QStringLiteral("print"), printed, true);
    return written;
}

} // namespace lumicord
