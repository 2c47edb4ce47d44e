/*
 * Checks the pictures of the editing strip: the bar, beam and beat setting controls, and the tool
 * palette with its banks and cells. Lookups by setting, bank or cell give picture names, which are
 * then fetched from one picture store to prove that they exist or have the right size. Drawing
 * goes to a recording canvas, whose text log is compared entry by entry, so the order of drawing
 * counts as well as the positions. The store is filled once before the first test and shared by
 * the rest.
 */
#include "shell/PictureStore.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ControlPictures.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/RecordingCanvas.h"
#include "transcription/render/ToolPaletteTable.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// Lets a data row name the control it is about, so that one test body serves all three.
enum class Control { Bar, Beam, Beat };

// Forwards to the draw function of the chosen control; the three take the same arguments, and the
// picture's x comes from the function itself.
void drawControl(TranscriptionCanvas &g, const PictureStore &pictures, Control control, int stripTop, int value,
                 SettingButtonState button)
{
    switch (control) {
    case Control::Bar:
        DrawTranscriptionBarControl(g, pictures, stripTop, value, button);
        break;
    case Control::Beam:
        DrawTranscriptionBeamControl(g, pictures, stripTop, value, button);
        break;
    case Control::Beat:
        DrawTranscriptionBeatControl(g, pictures, stripTop, value, button);
        break;
    }
}

} // namespace

// Lets the enum travel through the QVariant-based test data. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Control)

class ControlPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingPictureNames_data();
    void settingPictureNames();
    void drawnControls_data();
    void drawnControls();
    void emptySettingPicture();
    void paletteCells();
    void paletteTable();
    void paletteEntries_data();
    void paletteEntries();
    void bankPictures_data();
    void bankPictures();

private:
    // Filled in initTestCase and read by the tests after it; it lives as long as the test object.
    PictureStore mPictures;
};

void ControlPicturesTest::initTestCase()
{
    installTranscriptionPictures(mPictures);
}

void ControlPicturesTest::cleanupTestCase()
{
    // Runs after the last test, while mPictures still exists, and leaves an empty chooser behind.
    setTranscriptionIconChooser({});
}

void ControlPicturesTest::settingPictureNames_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("picture");
    QTest::newRow("bar 0") << Control::Bar << 0 << "TranscriptionBarControlAutoImage";
    QTest::newRow("bar 1") << Control::Bar << 1 << "TranscriptionBarControlManualImage";
    // An empty string in this column means that the lookup must return no name, here for a value
    // past the last setting and below for a negative one.
    QTest::newRow("bar 2") << Control::Bar << 2 << QString();
    QTest::newRow("bar -1") << Control::Bar << -1 << QString();
    QTest::newRow("beam 0") << Control::Beam << 0 << "TranscriptionBeamControlUnbeamedImage";
    QTest::newRow("beam 1") << Control::Beam << 1 << "TranscriptionBeamControlBeatImage";
    QTest::newRow("beam 2") << Control::Beam << 2 << "TranscriptionBeamControlHalfBarImage";
    QTest::newRow("beam 3") << Control::Beam << 3 << QString();
    QTest::newRow("beat 0") << Control::Beat << 0 << "TranscriptionBeatControlUnsplitImage";
    QTest::newRow("beat 1") << Control::Beat << 1 << "TranscriptionBeatControlSplitImage";
    QTest::newRow("beat 2") << Control::Beat << 2 << QString();
}

void ControlPicturesTest::settingPictureNames()
{
    QFETCH(Control, control);
    QFETCH(int, value);
    QFETCH(QString, picture);
    // The last branch takes whatever is neither bar nor beam, so a further Control value would
    // need a branch of its own here.
    const std::optional<QString> name = control == Control::Bar ? barControlPictureName(value)
        : control == Control::Beam                              ? beamControlPictureName(value)
                                                                : beatControlPictureName(value);
    // A missing name is compared as an empty string, which lets one column cover both outcomes.
    QCOMPARE(name.value_or(QString()), picture);
    if (name) {
        // The size is taken in device-independent pixels, so a picture stored at a higher pixel
        // ratio still has to match the layout's units.
        QCOMPARE(mPictures.picture(*name).deviceIndependentSize().toSize(),
                 QSize(EditingStrip::SettingPictureWidth, EditingStrip::SettingPictureHeight));
    }
}

void ControlPicturesTest::drawnControls_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QStringList>("drawn");
    // The three controls stand 59 pixels apart, at x 257, 316 and 375.
    QTest::newRow("automatic bar lines") << Control::Bar << 0 << true << false
                                         << QStringList{"picture TranscriptionBarControlAutoImage 257,210"};
    // The log keeps the drawing order: with the two entries swapped, the setting would cover the
    // grey-out.
    QTest::newRow("disabled: the setting, then the grey-out over it")
        << Control::Beam << 1 << false << false
        << QStringList{"picture TranscriptionBeamControlBeatImage 316,210",
                       "picture TranscriptionGenericDisabledImage 316,210"};
    // The mark's x is the control's own plus 32: 375 + 32 = 407, and likewise 289 for the bar and
    // 348 for the beam control.
    QTest::newRow("pressed: the mark 32 pixels right") << Control::Beat << 1 << true << true
                                                        << QStringList{"picture TranscriptionBeatControlSplitImage 375,210",
                                                                       "picture TranscriptionGenericPopupPressedImage 407,210"};
    QTest::newRow("disabled and pressed")
        << Control::Bar << 1 << false << true
        << QStringList{"picture TranscriptionBarControlManualImage 257,210",
                       "picture TranscriptionGenericDisabledImage 257,210",
                       "picture TranscriptionGenericPopupPressedImage 289,210"};
    // No picture name belongs to 3, yet something is drawn: a picture the namer doesn't know,
    // logged by its size. The grey-out and the pressed mark follow as for a known setting.
    QTest::newRow("a beam setting of 3 from a file") << Control::Beam << 3 << false << true
                                                     << QStringList{"picture <55x31> 316,210",
                                                                    "picture TranscriptionGenericDisabledImage 316,210",
                                                                    "picture TranscriptionGenericPopupPressedImage 348,210"};
    QTest::newRow("beat setting -4") << Control::Beat << -4 << true << false
                                     << QStringList{"picture <55x31> 375,210"};
}

void ControlPicturesTest::drawnControls()
{
    QFETCH(Control, control);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QStringList, drawn);
    // The namer turns pictures of the store back into their names, which makes the log readable
    // and comparable as text.
    RecordingCanvas canvas(1000, pictureNamerFor(mPictures));
    drawControl(canvas, mPictures, control, 210, value, SettingButtonState{enabled, pressed});
    QCOMPARE(canvas.log(), drawn);
}

void ControlPicturesTest::emptySettingPicture()
{
    // The namespace has to be written out, because this method has the same name and would hide
    // the free function.
    const QImage empty = lumicord::emptySettingPicture();
    QCOMPARE(empty.size(), QSize(55, 31));
    // The pixel in the middle, (27, 15) of 55 × 31, stands for the whole picture being
    // transparent.
    QCOMPARE(empty.pixel(27, 15), qRgba(0, 0, 0, 0));
    // Equal cache keys mean that both calls return the same shared image data; an image built anew
    // for each call would fail here.
    QCOMPARE(empty.cacheKey(), lumicord::emptySettingPicture().cacheKey());
}

// The cells of a bank picture lie under the palette's buttons: cell k's button stands at x 760 +
// 37 × (k − 1) of the window, whose slot list begins at x 283, and the palette at x 455 of the slot
// list; the bank arrows flank them.
void ControlPicturesTest::paletteCells()
{
    // Subtracted from a window x to get an x in the slot list, as in 760 - 283 = 477 for the first
    // cell.
    constexpr int SlotListLeft = 283;
    for (int cell = 1; cell <= ToolPaletteCellCount; ++cell) {
        const QRect rect = EditingStrip::toolPaletteCellRect(cell);
        QCOMPARE(rect.size(), QSize(36, 22));
        QCOMPARE(rect.top(), 5);
        // The step of 37 is one more than the cell's width, which leaves a pixel between
        // neighbouring cells.
        QCOMPARE(EditingStrip::ToolPaletteX + rect.left() + SlotListLeft, 760 + 37 * (cell - 1));
    }
    const QRect last = EditingStrip::toolPaletteCellRect(12);
    QCOMPARE(EditingStrip::ToolPaletteX + last.left(), 884);
    // QRect::right() is the last pixel inside the rectangle, so a cell 36 wide that starts at 884
    // ends at 919.
    QCOMPARE(EditingStrip::ToolPaletteX + last.right(), 919);
    // The pressed next-bank arrow is drawn at x 455 + P − 21, over the next-bank button at 921 to 940.
    const int pressedRight = EditingStrip::ToolPaletteX + EditingStrip::ToolPaletteWidth - 21;
    // With a palette width P of 486 this is 455 + 486 - 21 = 920.
    QCOMPARE(pressedRight, 920);
    const QImage arrow = mPictures.picture(QStringLiteral("TranscriptionToolPalettePressedRightImage"));
    // 941 is the first x after the button, so an arrow starting at 920 must be at least 21 wide to
    // cover it.
    QVERIFY(pressedRight + arrow.deviceIndependentSize().width() >= 941);
    // 1204 is the next-bank button's left edge in the window, 921 in the slot list; the arrow must
    // not start right of it.
    QVERIFY(pressedRight <= 1204 - SlotListLeft);
    const QImage bank = mPictures.picture(QStringLiteral("TranscriptionPaletteNotesImage"));
    QCOMPARE(bank.deviceIndependentSize().toSize(), QSize(EditingStrip::ToolPaletteWidth, EditingStrip::Height));
}

// Every notation, bank and cell offers an object whose drag picture exists.
void ControlPicturesTest::paletteTable()
{
    QSet<QString> kinds;
    for (bool standard : {true, false}) {
        for (int bank = 0; bank < ToolPaletteBankCount; ++bank) {
            for (int cell = 1; cell <= ToolPaletteCellCount; ++cell) {
                const std::optional<ToolPaletteEntry> entry = toolPaletteEntry(standard, bank, cell);
                // QVERIFY leaves the method on failure, so the entry is not dereferenced when it
                // is missing.
                QVERIFY(entry);
                QVERIFY(!entry->objectType.isEmpty());
                QVERIFY2(!mPictures.picture(entry->dragPicture).isNull(), qPrintable(entry->dragPicture));
                kinds << entry->objectType;
            }
        }
    }
    // Two notations of 4 banks with 12 cells give 96 entries, and the set drops repeats, leaving
    // 82. A kind offered twice by mistake would lower the count.
    QCOMPARE(kinds.size(), 96 - 12 - 2); // bank 3 and the tie and accent are shared
    // Banks count from 0 and cells from 1, so these four calls are each one step outside the valid
    // range.
    QVERIFY(!toolPaletteEntry(true, 4, 1));
    QVERIFY(!toolPaletteEntry(false, -1, 1));
    QVERIFY(!toolPaletteEntry(true, 0, 0));
    QVERIFY(!toolPaletteEntry(true, 0, 13));
    for (int cell = 1; cell <= ToolPaletteCellCount; ++cell) {
        // Both entries can be dereferenced unchecked, as the loops above have already verified
        // them.
        QCOMPARE(toolPaletteEntry(true, 3, cell)->objectType, toolPaletteEntry(false, 3, cell)->objectType);
        QCOMPARE(toolPaletteEntry(true, 3, cell)->dragOffset, toolPaletteEntry(false, 3, cell)->dragOffset);
    }
}

void ControlPicturesTest::paletteEntries_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("offset");
    // The offset is where the picture's corner lies from the mouse: here 9 pixels to the left and
    // 6 above.
    QTest::newRow("whole note") << true << 0 << 1 << "Whole Note" << "WholeNoteImage" << QPoint(-9, -6);
    QTest::newRow("32nd rest") << true << 0 << 12 << "32nd Rest" << "ThirtysecondRestImage" << QPoint(-10, -18);
    // The kind dropped and the picture dragged may differ: the triplet keeps its own type but
    // shows the quarter note's image.
    QTest::newRow("triplets drag the plain value")
        << true << 1 << 3 << "Quarter Triplet Note" << "QuarterNoteImage" << QPoint(-7, -43);
    QTest::newRow("8th triplet rest") << true << 1 << 10 << "8th Triplet Rest" << "EighthRestImage" << QPoint(-14, -14);
    QTest::newRow("whole X note drags the X head") << true << 2 << 1 << "Whole X Note" << "XNoteHead" << QPoint(-6, -6);
    QTest::newRow("32nd slash note")
        << true << 2 << 12 << "32nd Slash Note" << "ThirtySecondSlashNoteImage" << QPoint(-7, -49);
    QTest::newRow("staccato drags the dot") << true << 3 << 12 << "Ornament Staccato" << "DotDragImage" << QPoint(-4, -4);
    QTest::newRow("down pick lies below the mouse") << true << 3 << 9 << "Ornament Down Pick" << "DownPickImage"
                                                    << QPoint(-9, 1);
    QTest::newRow("up pick") << false << 3 << 10 << "Ornament Up Pick" << "UpPickImage" << QPoint(-9, 1);
    QTest::newRow("fret 0") << false << 0 << 1 << "Fret 0" << "Fret0Image" << QPoint(-7, -8);
    // Frets run on across the banks as 12 × bank + cell - 1: 12 + 11 = 23 here, and 24 + 2 = 26 in
    // the next row.
    QTest::newRow("fret 23") << false << 1 << 12 << "Fret 23" << "Fret23Image" << QPoint(-7, -8);
    QTest::newRow("fret 26") << false << 2 << 3 << "Fret 26" << "Fret26Image" << QPoint(-7, -8);
    // The same kind, picture and offset as in the next row, though the cell differs; this is one
    // of the two repeats paletteTable subtracts.
    QTest::newRow("tie in tablature") << false << 2 << 6 << "Ornament Tie" << "TieLowerShortImage" << QPoint(-20, -4);
    QTest::newRow("tie in standard notation") << true << 1 << 2 << "Ornament Tie" << "TieLowerShortImage"
                                              << QPoint(-20, -4);
    QTest::newRow("bend down full") << false << 2 << 12 << "Ornament Bend Down Full" << "BendDownFullImage"
                                    << QPoint(-4, -3);
}

void ControlPicturesTest::paletteEntries()
{
    QFETCH(bool, standard);
    QFETCH(int, bank);
    QFETCH(int, cell);
    QFETCH(QString, kind);
    QFETCH(QString, picture);
    QFETCH(QPoint, offset);
    const std::optional<ToolPaletteEntry> entry = toolPaletteEntry(standard, bank, cell);
    // Stops the row here if there is no entry, before the comparisons below read its fields.
    QVERIFY(entry);
    QCOMPARE(entry->objectType, kind);
    QCOMPARE(entry->dragPicture, picture);
    QCOMPARE(entry->dragOffset, offset);
}

void ControlPicturesTest::bankPictures_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("picture");
    QTest::newRow("notes") << true << 0 << "TranscriptionPaletteNotesImage";
    QTest::newRow("standard 2") << true << 1 << "TranscriptionPaletteStdNotation2Image";
    QTest::newRow("standard 3") << true << 2 << "TranscriptionPaletteStdNotation3Image";
    // Row names count from 1 while the bank column counts from 0. This last bank has the same
    // picture in both notations, matching its shared entries.
    QTest::newRow("standard 4") << true << 3 << "TranscriptionPalette4";
    QTest::newRow("frets 0") << false << 0 << "TranscriptionPaletteFrets0Image";
    QTest::newRow("frets 12") << false << 1 << "TranscriptionPaletteFrets12Image";
    QTest::newRow("tablature 3") << false << 2 << "TranscriptionPaletteTab3";
    QTest::newRow("tablature 4") << false << 3 << "TranscriptionPalette4";
    // Outside banks 0 to 3 no name may come back, and the size check is skipped for these rows.
    QTest::newRow("bank 4") << true << 4 << QString();
    QTest::newRow("bank -1") << false << -1 << QString();
}

void ControlPicturesTest::bankPictures()
{
    QFETCH(bool, standard);
    QFETCH(int, bank);
    QFETCH(QString, picture);
    const std::optional<QString> name = toolPalettePictureName(standard, bank);
    QCOMPARE(name.value_or(QString()), picture);
    if (name)
        QCOMPARE(mPictures.picture(*name).deviceIndependentSize().toSize(), QSize(486, 32));
}

LUMICORD_TEST_MAIN_GUI(ControlPicturesTest)
#include "tst_control_pictures.moc"
