// Transcription editing in the main window on fake ports: palette cells and banks with the
// Transcription menu, the setting controls' menus with the file written or not, and drags from the
// palette and on the staff driven by injected pointer positions, with the drop highlight.

#include "../shell/ShellFixture.h"

#include "library/SongRiff.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/MenuBar1.h"
#include "shell/SlotControls.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/edit/DropInsertion.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/ControlPictures.h"
#include "transcription/render/ToolPaletteTable.h"
#include "transcription/render/TranscriptionPainter.h"

#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumicord;

namespace {

struct Fixture : test::ShellFixture {
    Fixture()
    {
        addRiffPagePictures(pictures);
        installTranscriptionPictures(pictures);
        w().show();
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(1242, 843) + frameExtra);
        riff->Name = QStringLiteral("Blues in E");
        riff->SongRiffFolder = folder.path();
    }
    ~Fixture() { setTranscriptionIconChooser({}); }

    // Opens the riff with transcription slots (4/4, treble clef, C), the first `edited` in edit mode.
    void open(int count = 1, int edited = 1)
    {
        w().slotControls().CloseControlArraysOnStartup();
        for (int i = 0; i < count; ++i) {
            auto slot = std::make_shared<RiffSlot>();
            slot->Type = QStringLiteral("Transcription");
            slot->Height = 160;
            slot->TranscriptionLineCount = 5;
            slot->TranscriptionClef = 1;
            slot->TranscriptionTimeSignatureUpper = 4;
            slot->TranscriptionTimeSignatureLower = 4;
            slot->TranscriptionKey = 1;
            slot->IsBeingEdited = i < edited;
            riff->Slot.append(slot);
            w().slotControls().CreateControlsForNewSlot();
        }
        w().state().SelectedSongRiff = riff;
        for (int i = 0; i < count; ++i)
            edit().SetTranscriptionControlsEnabledState(i);
        w().state().ActiveTranscriptionPalletNumber = 1;
        edit().SetupTranscriptionPaletteMenus();
        settle();
    }
    // Paints and lays out the page until the strip's buttons stand where the paint drew them.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            w().riffPage().LayoutSlotControls();
            page();
            QCoreApplication::processEvents();
        }
    }
    TranscriptionEditController &edit() { return w().transcriptionEdit(); }
    RiffSlot &slot(int i = 0) { return *riff->Slot[i]; }
    Canvas *slotList() { return w().controls().SlotList; }
    QImage page() { return slotList()->grab().toImage(); }
    // Puts the mouse over the slot list's point.
    void pointAt(QPoint inSlotList) { fakes.pointer.setGlobalPosition(slotList()->mapToGlobal(inSlotList)); }
    Canvas *cell(int k, int slotIndex = 0)
    {
        return w().slotControls().TranscriptionPaletteButton[std::size_t(k - 1)](slotIndex);
    }
    QStringList elements(int i = 0)
    {
        QStringList items;
        for (const TranscriptionObjectPtr &e : slot(i).TranscriptionItem)
            items << QStringLiteral("%1 %2/%3").arg(e->objectType).arg(e->Column).arg(e->Row);
        return items;
    }
    QString file(int i = 0) const { return folder.filePath(transcriptionFileName(i)); }
    int written()
    {
        edit().saveQueue().waitUntilWritten();
        return edit().saveQueue().writtenCount();
    }
    // What the slot's file holds, as element descriptions.
    QStringList fileElements(int i = 0)
    {
        edit().saveQueue().waitUntilWritten();
        RiffSlot read;
        ReadTranscriptionFile(file(i), read);
        QStringList items;
        for (const TranscriptionObjectPtr &e : read.TranscriptionItem)
            items << QStringLiteral("%1 %2/%3").arg(e->objectType).arg(e->Column).arg(e->Row);
        return items;
    }
    // Drags cell k of slot 0's palette to the point of the slot list and releases it there.
    void dragFromPalette(int k, QPoint to)
    {
        Canvas *c = cell(k);
        pointAt(c->geometry().center());
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
        pointAt(to);
        edit().DragTimer_Action();
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Opens one slot in edit mode in the notation (clef 0 tablature, 1 treble, 2 bass) with that
    // many lines, with bar lines placed by hand so that drops add nothing else.
    void openNotation(int clef, int lines)
    {
        open();
        slot().TranscriptionClef = clef;
        slot().TranscriptionLineCount = lines;
        slot().TranscriptionBarSetting = 1;
        edit().SetTranscriptionControlsEnabledState(0);
        settle();
    }
    // The y of every line of slot 0's first staff line as the page shows it: the single pixel
    // rows dark all across the middle of the staff (the frame's edges are thicker), top to bottom.
    QList<int> drawnStaffLines()
    {
        const QImage image = page();
        const auto dark = [&image](int y) {
            for (int x = 400; x < 600; ++x)
                if (qGray(image.pixel(x, y)) >= 100)
                    return false;
            return true;
        };
        QList<int> lines;
        for (int y = 1; y < StaffLayout::SingleStaffSlotHeight; ++y)
            if (dark(y) && !dark(y - 1) && !dark(y + 1))
                lines << y;
        return lines;
    }
    // The row of every place a note or fret can be aimed at on the drawn staff, with its y: each
    // string in tablature; in standard notation each line and space from two ledger lines below
    // the staff to four above it.
    QList<std::pair<int, int>> aimedPlaces(bool standard, const QList<int> &lines)
    {
        QList<std::pair<int, int>> places;
        if (standard) {
            const double step = (lines.last() - lines.first()) / 8.0;
            for (int row = 2; row <= 26; ++row)
                places.append({row, int(std::lround(lines.last() - (row - 10) * step))});
        } else {
            for (int string = 0; string < lines.size(); ++string)
                places.append({2 * string, lines.at(lines.size() - 1 - string)});
        }
        return places;
    }
    // The rows slot 0's elements in the column stand on.
    QList<int> rowsIn(int column)
    {
        QList<int> rows;
        for (const TranscriptionObjectPtr &e : slot().TranscriptionItem)
            if (e->Column == column)
                rows << e->Row;
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QTemporaryDir folder;
    SongRiffPtr riff = std::make_shared<SongRiff>();
};

// The first and last pixel rows where the two pictures differ, within the columns around x and
// above the editing strip: (-1, -1) when they do not.
std::pair<int, int> changedRows(const QImage &before, const QImage &after, int x, int bottom)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < bottom; ++y)
        for (int dx = -30; dx <= 30; ++dx)
            if (before.pixel(x + dx, y) != after.pixel(x + dx, y)) {
                if (first == -1)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

QString joined(const QList<int> &numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(',');
}

void layoutsTable()
{
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("lines");
    QTest::newRow("treble") << 1 << 5;
    QTest::newRow("bass") << 2 << 5;
    QTest::newRow("4 strings") << 0 << 4;
    QTest::newRow("5 strings") << 0 << 5;
    QTest::newRow("6 strings") << 0 << 6;
    QTest::newRow("7 strings") << 0 << 7;
}

// Standard notation in C with 4/4, slot 0 at the top of the page: column c's x on the first staff
// line, and the y of a row.
constexpr int FirstColumnX = 154;
// Column 0 of tablature.
constexpr int TablatureColumnX = 95;
int columnX(int column)
{
    return FirstColumnX + StaffLayout::ColumnWidth * column;
}
// Where the row's notes are drawn, which is where the user aims.
int rowY(int row)
{
    return 190 - row * 6;
}

bool hasRedNear(const QImage &image, QPoint at, int radius)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (image.valid(x, y) && QColor(image.pixel(x, y)) == QColor(0xFF, 0, 0))
                return true;
    return false;
}

} // namespace

class EditControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Every notation, bank and cell, as pressing the cell starts its drag.
    void paletteTable()
    {
        QFile golden(QStringLiteral(TRANSCRIPTION_FIXTURES "/palette_table.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
        Fixture f;
        f.open();
        QStringList pressed;
        for (bool standard : {true, false}) {
            f.slot().TranscriptionClef = standard ? 1 : 0;
            for (int bank = 0; bank < 4; ++bank) {
                f.slot().DisplayedTranscriptionToolPaletteNumber = bank;
                for (int k = 1; k <= 12; ++k) {
                    // Above the staff: the release drops nothing.
                    f.pointAt(QPoint(300, 5));
                    QTest::mousePress(f.cell(k), Qt::LeftButton, {}, QPoint(30, 20));
                    const RiffSlot &s = f.slot();
                    QVERIFY(s.IsDraggingIcon);
                    QCOMPARE(QPoint(s.dragIconX, s.dragIconY), QPoint(300, 5));
                    QVERIFY(!s.dragIcon.isNull());
                    const QString picture = toolPaletteEntry(standard, bank, k)->dragPicture;
                    QCOMPARE(s.dragIcon, f.pictures.picture(picture));
                    pressed << QStringLiteral("%1 %2 %3: %4; %5; %6, %7")
                                   .arg(standard ? "standard" : "tablature")
                                   .arg(bank)
                                   .arg(k)
                                   .arg(s.dragObjectType, picture)
                                   .arg(s.dragIconXOffset)
                                   .arg(s.dragIconYOffset);
                    QTest::mouseRelease(f.cell(k), Qt::LeftButton, {}, QPoint(30, 20));
                    QVERIFY(!s.IsDraggingIcon);
                }
            }
        }
        QCOMPARE(pressed, expected);
        QVERIFY(f.slot().TranscriptionItem.isEmpty());
    }

    void paletteCellPlaces()
    {
        Fixture f;
        f.open();
        for (int k = 1; k <= 12; ++k) {
            const QRect placed = f.cell(k)->geometry();
            QCOMPARE(placed.size(), QSize(36, 22));
            QCOMPARE(placed.left() + 283, 760 + 37 * (k - 1));
            QVERIFY(f.cell(k)->isVisible());
            // On the editing strip, 5 pixels below its top.
            QCOMPARE(placed.top(), f.slot().Height - 32 + 5);
        }
    }

    void bankButtons()
    {
        Fixture f;
        f.open(2, 2);
        TranscriptionEditController &e = f.edit();
        for (int i = 0; i < 5; ++i)
            e.TranscriptionPaletteBankDownButton_Action(0);
        QCOMPARE(f.slot(0).DisplayedTranscriptionToolPaletteNumber, 3);
        QCOMPARE(f.slot(1).DisplayedTranscriptionToolPaletteNumber, 0);
        QCOMPARE(f.w().state().ActiveTranscriptionPalletNumber, 4);
        QVERIFY(f.w().menuBar1().item("TranscriptionPaletteMenu4")->isChecked());
        for (int i = 0; i < 5; ++i)
            e.TranscriptionPaletteBankUpButton_Action(0);
        QCOMPARE(f.slot(0).DisplayedTranscriptionToolPaletteNumber, 0);
        QCOMPARE(f.w().state().ActiveTranscriptionPalletNumber, 1);

        // Two clicks on slot 0's next-bank button, then Next: both slots show bank 3.
        e.TranscriptionPaletteBankDownButton_Action(0);
        e.TranscriptionPaletteBankDownButton_Action(0);
        QVERIFY(f.w().menuBar1().item("TranscriptionPaletteMenu3")->isChecked());
        f.w().menuBar1().item("TranscriptionPaletteNextMenu")->trigger();
        QCOMPARE(f.slot(0).DisplayedTranscriptionToolPaletteNumber, 3);
        QCOMPARE(f.slot(1).DisplayedTranscriptionToolPaletteNumber, 3);
    }

    void menuWraps_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("palette");
        QTest::newRow("next at 4") << 4 << "TranscriptionPaletteNextMenu" << 1;
        QTest::newRow("previous at 1") << 1 << "TranscriptionPalettePreviousMenu" << 4;
        QTest::newRow("next at 2") << 2 << "TranscriptionPaletteNextMenu" << 3;
        QTest::newRow("palette 2") << 4 << "TranscriptionPaletteMenu2" << 2;
    }
    void menuWraps()
    {
        QFETCH(int, active);
        QFETCH(QString, item);
        QFETCH(int, palette);
        Fixture f;
        f.open(3, 2);
        f.slot(2).DisplayedTranscriptionToolPaletteNumber = 1;
        f.w().state().ActiveTranscriptionPalletNumber = active;
        f.w().menuBar1().item(item)->trigger();
        QCOMPARE(f.w().state().ActiveTranscriptionPalletNumber, palette);
        QCOMPARE(f.slot(0).DisplayedTranscriptionToolPaletteNumber, palette - 1);
        QCOMPARE(f.slot(1).DisplayedTranscriptionToolPaletteNumber, palette - 1);
        QCOMPARE(f.slot(2).DisplayedTranscriptionToolPaletteNumber, 1); // not in edit mode
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(f.w().menuBar1().item(QStringLiteral("TranscriptionPaletteMenu%1").arg(k))->isChecked(),
                     k == palette);
        QVERIFY(f.w().state().PaletteMenusState);
    }

    void menuShortcuts()
    {
        Fixture f;
        const QList<std::pair<const char *, const char *>> items{
            {"TranscriptionPaletteMenu1", "Ctrl+Alt+1"},   {"TranscriptionPaletteMenu2", "Ctrl+Alt+2"},
            {"TranscriptionPaletteMenu3", "Ctrl+Alt+3"},   {"TranscriptionPaletteMenu4", "Ctrl+Alt+4"},
            {"TranscriptionPalettePreviousMenu", "Ctrl+["}, {"TranscriptionPaletteNextMenu", "Ctrl+]"}};
        for (const auto &[item, keys] : items)
            QCOMPARE(f.w().menuBar1().item(QLatin1String(item))->shortcut(), QKeySequence(QLatin1String(keys)));
    }

    void menuWithoutEditedSlot()
    {
        Fixture f;
        f.open(1, 0);
        f.w().state().ActiveTranscriptionPalletNumber = 3;
        f.edit().SetupTranscriptionPaletteMenus();
        QVERIFY(f.w().menuBar1().item("TranscriptionPaletteMenu1")->isChecked());
        QVERIFY(!f.w().menuBar1().item("TranscriptionPaletteMenu3")->isChecked());
        QVERIFY(!f.w().state().PaletteMenusState);
        QVERIFY(!f.w().state().TranscriptionPaletteNextMenuState);
        QVERIFY(!f.w().menuBar1().item("TranscriptionPaletteNextMenu")->isEnabled());
    }

    // Each setting action: a dismissed menu writes nothing, a choice (the marked one too) writes.
    void settingSequences()
    {
        Fixture f;
        f.open();
        TranscriptionEditController &e = f.edit();
        f.w().state().SlotNumberBeingEdited = -1;
        f.fakes.popupMenu.dismiss();
        e.TranscriptionKeyButton_Action(0);
        QCOMPARE(f.w().state().SlotNumberBeingEdited, 0);
        QCOMPARE(f.written(), 0);
        QVERIFY(!QFile::exists(f.file()));

        f.fakes.popupMenu.pick(2); // D major
        e.TranscriptionKeyButton_Action(0);
        QCOMPARE(f.slot().TranscriptionKey, 3);
        QCOMPARE(f.written(), 1);
        QVERIFY(QFile::exists(f.file()));

        f.fakes.popupMenu.pick(2); // the marked item again
        e.TranscriptionKeyButton_Action(0);
        QCOMPARE(f.written(), 2);

        f.fakes.popupMenu.pick(3); // 3 beats
        e.TranscriptionTimeSigNumeratorButton_Action(0);
        f.fakes.popupMenu.dismiss();
        e.TranscriptionTimeSigDenominatorButton_Action(0);
        QCOMPARE(f.written(), 3);
        f.fakes.popupMenu.pick(3); // 8
        e.TranscriptionTimeSigDenominatorButton_Action(0);
        QCOMPARE(f.slot().TranscriptionTimeSignatureUpper, 3);
        QCOMPARE(f.slot().TranscriptionTimeSignatureLower, 8);
        QCOMPARE(f.written(), 4);
        RiffSlot read;
        ReadTranscriptionFile(f.file(), read);
        QCOMPARE(read.TranscriptionKey, 3);
        QCOMPARE(read.TranscriptionTimeSignatureLower, 8);

        const QList<PopupMenuRequest> &menus = f.fakes.popupMenu.requests();
        QCOMPARE(menus.size(), 6);
        QCOMPARE(menus.at(0).items.size(), 15);
        QCOMPARE(menus.at(3).items.size(), 17);
        QCOMPARE(menus.at(4).items.size(), 5);
    }

    void clefToTablature()
    {
        Fixture f;
        f.open();
        f.slot().TranscriptionItem << std::make_shared<TranscriptionObject>();
        SlotControls &sc = f.w().slotControls();
        QVERIFY(!sc.TranscriptionNumberOfLinesButton(0)->isEnabled());
        QVERIFY(sc.TranscriptionKeyButton(0)->isEnabled());
        f.fakes.popupMenu.pick(2);
        f.fakes.messageDialog.press(MessageButton::Action); // the element goes
        f.edit().TranscriptionClefButton_Action(0);
        QCOMPARE(f.slot().TranscriptionClef, 0);
        QCOMPARE(f.slot().TranscriptionLineCount, 6);
        QVERIFY(f.slot().TranscriptionItem.isEmpty());
        QVERIFY(sc.TranscriptionNumberOfLinesButton(0)->isEnabled());
        for (const auto *array : {&sc.TranscriptionKeyButton, &sc.TranscriptionTimeSigNumeratorButton,
                                  &sc.TranscriptionTimeSigDenominatorButton, &sc.TranscriptionBarControlButton,
                                  &sc.TranscriptionBeamControlButton, &sc.TranscriptionBeatControlButton})
            QVERIFY(!(*array)(0)->isEnabled());
        QVERIFY(f.w().state().ASCIITabExportMenuState);
        QCOMPARE(f.written(), 1);

        f.fakes.popupMenu.pick(0); // 4 lines
        f.edit().TranscriptionNumberOfLinesButton_Action(0);
        QCOMPARE(f.slot().TranscriptionLineCount, 4);
        QCOMPARE(f.written(), 2);
    }

    // Whole notes dragged from the palette onto the staff: each lands at the column and row under
    // the mouse, and the bar lines follow.
    void dragFromPaletteToStaff()
    {
        Fixture f;
        f.open();
        f.dragFromPalette(1, QPoint(columnX(0), rowY(10)));
        QCOMPARE(f.elements(), QStringList({"Whole Note 0/10", "Bar Line 2/18"}));
        QVERIFY(!f.slot().IsDraggingIcon);
        QVERIFY(!f.w().controls().DragTimer->isActive());
        f.dragFromPalette(1, QPoint(columnX(6), rowY(14))); // past the end
        QCOMPARE(f.elements(), QStringList({"Whole Note 0/10", "Whole Note 4/14", "Bar Line 2/18", "Bar Line 6/18"}));
        // Between the first note and its bar line: the bar lines are placed again around it.
        f.dragFromPalette(1, QPoint(columnX(1), rowY(12)));
        QCOMPARE(f.elements(), QStringList({"Whole Note 0/10", "Whole Note 8/14", "Whole Note 4/12", "Bar Line 2/18",
                                            "Bar Line 6/18", "Bar Line 10/18"}));
        QCOMPARE(f.fileElements(), f.elements());

        // A rest released away from the staff changes nothing.
        const QStringList before = f.elements();
        f.dragFromPalette(7, QPoint(5, 5));
        QCOMPARE(f.elements(), before);
    }

    // Aiming at each string line or staff position as drawn, on it or a little above or below it:
    // a palette drop lands on that row, and a press there picks up the element on that row (and
    // its release where it was pressed puts it back). In tablature "a little" reaches to just short
    // of half the line spacing, in standard notation to just short of half a step.
    void dropAndPressTakeTheRowAimedAt_data() { layoutsTable(); }
    void dropAndPressTakeTheRowAimedAt()
    {
        QFETCH(int, clef);
        QFETCH(int, lines);
        Fixture f;
        f.openNotation(clef, lines);
        const bool standard = clef != 0;
        const QList<int> drawn = f.drawnStaffLines();
        QCOMPARE(drawn.size(), lines);
        const int spacing = (drawn.last() - drawn.first()) / (lines - 1);
        const int step = standard ? spacing / 2 : spacing;
        const int near = (step + 1) / 2 - 1;
        const QList<int> offsets{0, -2, 2, -near, near};
        const int x = standard ? columnX(0) : TablatureColumnX;
        const int cell = standard ? 1 : 8; // a whole note; fret 7
        const QString kind = standard ? QStringLiteral("Whole Note") : QStringLiteral("Fret 7");

        QStringList wrong;
        QList<int> expected;
        for (const auto &[row, y] : f.aimedPlaces(standard, drawn)) {
            expected << row;
            for (int offset : offsets) {
                f.dragFromPalette(cell, QPoint(x, y + offset));
                const TranscriptionObject &e = *f.slot().TranscriptionItem.last();
                if (e.Row != row || e.Column != 0 || e.objectType != kind)
                    wrong << QStringLiteral("drop at %1%2%3: %4 %5/%6")
                                 .arg(row).arg(offset < 0 ? "" : "+").arg(offset).arg(e.objectType).arg(e.Column).arg(e.Row);
            }
        }
        QCOMPARE(wrong, QStringList());
        QCOMPARE(f.rowsIn(0), expected);
        QCOMPARE(f.fileElements(), f.elements());

        for (const auto &[row, y] : f.aimedPlaces(standard, drawn)) {
            // Of the chord's heads of a second, every other one is drawn on the far side of the
            // stem, and pressed there.
            const RiffSlot &chord = f.slot();
            const int shift = !standard || !isNoteHeadDisplaced(row, 0, chord) ? 0
                : isNoteColumnInverted(0, chord)                              ? -DisplacedHeadShift
                                                                               : DisplacedHeadShift;
            for (int offset : offsets) {
                const QPoint at(x + shift, y + offset);
                f.pointAt(at);
                QTest::mousePress(f.slotList(), Qt::LeftButton, {}, at);
                // A release lands in the grid column under the pointer: the head goes back to its
                // chord's column.
                const QPoint back(x, y + offset);
                QList<int> left = expected;
                left.removeOne(row);
                if (!f.slot().IsDraggingIcon || f.rowsIn(0) != left)
                    wrong << QStringLiteral("press at %1%2%3 left %4")
                                 .arg(row).arg(offset < 0 ? "" : "+").arg(offset)
                                 .arg(joined(f.rowsIn(0)));
                f.pointAt(back);
                f.edit().DragTimer_Action();
                QTest::mouseRelease(f.slotList(), Qt::LeftButton, {}, back);
                if (f.rowsIn(0) != expected)
                    wrong << QStringLiteral("put back at %1%2%3").arg(row).arg(offset < 0 ? "" : "+").arg(offset);
            }
        }
        QCOMPARE(wrong, QStringList());
    }

    // A press takes the element drawn under the pointer: a chord whose column moved right to make
    // room for its accidentals is taken on its heads where they are drawn, its neighbours on
    // theirs, and a press where nothing is drawn takes nothing.
    void pressTakesTheElementDrawnThere_data()
    {
        QTest::addColumn<int>("column"); // pressed on the x this column is drawn at
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("taken"); // empty for nothing
        QTest::newRow("moved chord's head") << 2 << 0 << 6 << "Quarter Note 2/6";
        QTest::newRow("moved chord's head, its left") << 2 << -5 << 4 << "Quarter Note 2/4";
        QTest::newRow("moved chord's head, its right") << 2 << 5 << 8 << "Quarter Note 2/8";
        QTest::newRow("neighbour before") << 0 << 0 << 9 << "Quarter Note 0/9";
        QTest::newRow("neighbour after, same row") << 4 << 0 << 6 << "Quarter Note 4/6";
        QTest::newRow("empty staff after") << 6 << 0 << 6 << "";
        QTest::newRow("empty row of the chord") << 2 << 0 << 12 << "";
        // A head of a second is drawn on the other side of the stem, and taken there.
        QTest::newRow("second's head right of an up stem") << 6 << DisplacedHeadShift << 11 << "Quarter Note 6/11";
        QTest::newRow("second's head beside the stem") << 6 << 0 << 10 << "Quarter Note 6/10";
        QTest::newRow("nothing where the shifted head is not") << 6 << 0 << 11 << "";
        QTest::newRow("second's head left of a down stem") << 8 << -DisplacedHeadShift << 17 << "Quarter Note 8/17";
        QTest::newRow("second's upper head") << 8 << 0 << 18 << "Quarter Note 8/18";
    }
    void pressTakesTheElementDrawnThere()
    {
        QFETCH(int, column);
        QFETCH(int, dx);
        QFETCH(int, row);
        QFETCH(QString, taken);
        Fixture f;
        f.open();
        RiffSlot &slot = f.slot();
        slot.TranscriptionBarSetting = 1;
        const struct {
            int column;
            int row;
            bool sharp, flat, natural;
        } notes[] = {{0, 9, false, false, false},
                     {2, 4, true, false, false},
                     {2, 6, false, true, false},
                     {2, 8, false, false, true},
                     {4, 6, false, false, false},
                     {6, 10, false, false, false},
                     {6, 11, false, false, false},
                     {8, 17, false, false, false},
                     {8, 18, false, false, false}};
        for (const auto &n : notes) {
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QStringLiteral("Quarter Note");
            e->Column = n.column;
            e->Row = n.row;
            e->IsSharp = n.sharp;
            e->IsFlat = n.flat;
            e->IsNatural = n.natural;
            e->setIconFromType(slot);
            slot.TranscriptionItem << e;
        }
        f.settle();
        // The chord's column is drawn further right than the grid alone would take a press for it.
        const PreparedTranscription shown(slot, f.slotList()->width(), 0);
        const StaffGeometry &drawn = shown.geometry(f.w().pictures());
        QVERIFY(drawn.shiftOf(2) > StaffLayout::ColumnWidth / 2);

        const QStringList before = f.elements();
        const QPoint at(columnX(column) + drawn.shiftOf(column) + dx, rowY(row));
        f.pointAt(at);
        QTest::mousePress(f.slotList(), Qt::LeftButton, {}, at);
        QStringList gone = before;
        for (const QString &left : f.elements())
            gone.removeOne(left);
        QCOMPARE(gone, taken.isEmpty() ? QStringList() : QStringList({taken}));
        QCOMPARE(f.slot().IsDraggingIcon, !taken.isEmpty());
        f.edit().DragTimer_Action();
        QTest::mouseRelease(f.slotList(), Qt::LeftButton, {}, at);
        QCOMPARE(f.elements().size(), before.size());
    }

    // While a note or fret is dragged over a place, its picture stands where the release there
    // draws the element: its head or figure changes the same pixel rows.
    void dragPictureStandsWhereItLands_data() { layoutsTable(); }
    void dragPictureStandsWhereItLands()
    {
        QFETCH(int, clef);
        QFETCH(int, lines);
        Fixture f;
        f.openNotation(clef, lines);
        const bool standard = clef != 0;
        const int x = standard ? columnX(0) : TablatureColumnX;
        const int cell = standard ? 3 : 8; // a quarter note; fret 7
        const int stripTop = f.slot().Height - EditingStrip::Height;
        const QImage empty = f.page();
        QStringList wrong;
        for (const auto &[row, y] : f.aimedPlaces(standard, f.drawnStaffLines())) {
            if (standard && row >= 14)
                break; // the palette's note has its stem up, as notes below the middle line
            for (int offset : {0, -2, 2}) {
                Canvas *c = f.cell(cell);
                f.pointAt(c->geometry().center());
                QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
                f.pointAt(QPoint(x, y + offset));
                f.edit().DragTimer_Action();
                const std::pair<int, int> dragged = changedRows(empty, f.page(), x, stripTop);
                QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
                const std::pair<int, int> dropped = changedRows(empty, f.page(), x, stripTop);
                // A note's head is the lowest of its picture; the stem of a note standing alone
                // may reach further up on the staff than in the palette's picture.
                const bool same = standard ? dragged.second == dropped.second : dragged == dropped;
                if (!same || dropped.first == -1)
                    wrong << QStringLiteral("row %1%2%3: dragged %4-%5, dropped %6-%7")
                                 .arg(row).arg(offset < 0 ? "" : "+").arg(offset)
                                 .arg(dragged.first).arg(dragged.second).arg(dropped.first).arg(dropped.second);
                f.slot().TranscriptionItem.clear();
            }
        }
        QCOMPARE(wrong, QStringList());
    }

    // A long transcription edited at its first bar, reached with the wheel while a note is held:
    // the drop makes the slot a staff line longer, and the page stays where the user dropped.
    void dropKeepsThePagePlace()
    {
        Fixture f;
        f.open();
        RiffSlot &slot = f.slot();
        const int width = f.slotList()->width();
        const auto lineOf = [&](int column) {
            return GetStaffNumberOfTranscriptionElement(column, GetNumberOfColumnsOnFirstStaffLine(slot, width),
                                                        GetNumberOfColumnsOnSecondStaffLine(slot, width));
        };
        // Sixty bars of quarter notes, then as many more as the last staff line holds.
        for (int n = 0; n < 240 || lineOf(getLastColumnInTranscription(slot) + 2)
                                        == lineOf(getLastColumnInTranscription(slot)); ++n) {
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QStringLiteral("Quarter Note");
            e->Column = getLastColumnInTranscription(slot) + 2;
            e->Row = 10;
            e->setIconFromType(slot);
            slot.TranscriptionItem << e;
            recalculateBars(slot);
        }
        f.settle();
        QScrollBar *bar = f.w().controls().ScrollBar1;
        QVERIFY(bar->maximum() > 1000);
        bar->setValue(bar->maximum()); // at the strip
        f.settle();
        const int height = slot.Height;

        Canvas *c = f.cell(3);
        f.pointAt(c->geometry().center());
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
        for (int turn = 0; turn < 200 && bar->value() > 0; ++turn) {
            const QPoint over(400, 300);
            QWheelEvent wheel(over, f.slotList()->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::LeftButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(f.slotList(), &wheel);
            QCoreApplication::processEvents();
        }
        QCOMPARE(bar->value(), 0);
        f.pointAt(QPoint(columnX(1), rowY(12)));
        f.edit().DragMouseMoved();
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
        f.settle();

        QVERIFY(slot.Height > height);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(f.rowsIn(2), QList<int>({12}));
    }

    // A click anywhere on the key control's picture, not only on its arrow, opens the key menu.
    void keyPictureOpensTheMenu_data()
    {
        QTest::addColumn<int>("x");
        QTest::newRow("left edge") << 140;
        QTest::newRow("key letter") << 155;
        QTest::newRow("arrow") << 180;
        QTest::newRow("right edge") << 192;
    }
    void keyPictureOpensTheMenu()
    {
        QFETCH(int, x);
        Fixture f;
        f.open();
        const QPoint at(x, f.slot().Height - EditingStrip::Height + 15);
        QWidget *under = f.slotList()->childAt(at);
        QVERIFY(under);
        f.fakes.popupMenu.dismiss();
        f.pointAt(at);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(f.slotList(), at));
        QCOMPARE(f.fakes.popupMenu.requests().size(), 1);
        QCOMPARE(f.fakes.popupMenu.requests().first().items.size(), 15);
    }

    // Mid-drag, the element a release would hit is painted as a red silhouette.
    void dropHighlight()
    {
        Fixture f;
        f.open();
        f.dragFromPalette(1, QPoint(columnX(0), rowY(10)));
        const QPoint head(columnX(0), rowY(10));
        QVERIFY(!hasRedNear(f.page(), head, 3));

        // A whole rest over the column, well above the note: the column's note is the target.
        Canvas *rest = f.cell(7);
        f.pointAt(rest->geometry().center());
        QTest::mousePress(rest, Qt::LeftButton, {}, QPoint(5, 5));
        f.pointAt(QPoint(columnX(0), 50));
        f.edit().DragTimer_Action();
        QVERIFY(hasRedNear(f.page(), head, 3));
        // Over a gap nothing is highlighted.
        f.pointAt(QPoint(columnX(1), 50));
        f.edit().DragMouseMoved();
        QVERIFY(!hasRedNear(f.page(), head, 3));
        QTest::mouseRelease(rest, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.elements(), QStringList({"Whole Note 0/10", "Whole Rest 4/18", "Bar Line 2/18", "Bar Line 6/18"}));
    }

    // An element picked up from the staff and released away from it is deleted; the column it left
    // is closed, in the file too.
    void dragOffTheStaffDeletes()
    {
        Fixture f;
        f.open();
        f.slot().TranscriptionBarSetting = 1;
        f.dragFromPalette(3, QPoint(columnX(0), rowY(10)));
        f.dragFromPalette(3, QPoint(columnX(2), rowY(12)));
        QCOMPARE(f.elements(), QStringList({"Quarter Note 0/10", "Quarter Note 2/12"}));
        f.pointAt(QPoint(columnX(0), rowY(10)));
        QTest::mousePress(f.slotList(), Qt::LeftButton, {}, QPoint(columnX(0), rowY(10)));
        QVERIFY(f.slot().IsDraggingIcon);
        QCOMPARE(f.elements(), QStringList({"Quarter Note 2/12"}));
        f.pointAt(QPoint(5, 5));
        f.edit().DragTimer_Action();
        QTest::mouseRelease(f.slotList(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.elements(), QStringList({"Quarter Note 0/12"}));
        QCOMPARE(f.fileElements(), QStringList({"Quarter Note 0/12"}));
    }

    // A picked-up element keeps its staff line standing until the drop.
    void pickUpKeepsTheStaffLines()
    {
        Fixture f;
        f.open();
        f.slot().TranscriptionBarSetting = 1;
        const int width = f.slotList()->width();
        const int first = GetNumberOfColumnsOnFirstStaffLine(f.slot(), width);
        const int column = first % 2 == 0 ? first + 2 : first + 1; // first column of line 2
        for (int c = 0; c <= column; c += 2) {
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QStringLiteral("Quarter Note");
            e->Column = c;
            e->Row = 10;
            e->setIconFromType(f.slot());
            f.slot().TranscriptionItem << e;
        }
        QCOMPARE(GetNumberOfStaffsToDraw(f.slot(), width), 2);
        f.settle();
        const int localX = FirstColumnX - 36 + StaffLayout::ColumnWidth * (column - first - 1);
        const QPoint at(localX, rowY(10) + 170);
        f.pointAt(at);
        QTest::mousePress(f.slotList(), Qt::LeftButton, {}, at);
        QVERIFY(f.slot().IsDraggingIcon);
        QCOMPARE(GetNumberOfStaffsToDraw(f.slot(), width), 2);
        // Dropped back on the same place of the kept line.
        f.edit().DragTimer_Action();
        QTest::mouseRelease(f.slotList(), Qt::LeftButton, {}, at);
        QCOMPARE(f.slot().TranscriptionItem.last()->Column, column);
        QCOMPARE(GetNumberOfStaffsToDraw(f.slot(), width), 2);
    }

    // A transcription written by dragging from the palettes, saved mid-drag as a picture for a
    // person to look at when LUMICORD_EDIT_SHOT names a PNG file.
    void screenshot()
    {
        const QString shot = qEnvironmentVariable("LUMICORD_EDIT_SHOT");
        if (shot.isEmpty())
            QSKIP("LUMICORD_EDIT_SHOT names no file");
        Fixture f;
        f.open();
        TranscriptionEditController &e = f.edit();
        f.fakes.popupMenu.pick(1); // G major
        e.TranscriptionKeyButton_Action(0);
        f.fakes.popupMenu.pick(3); // 3 beats
        e.TranscriptionTimeSigNumeratorButton_Action(0);
        // In G major the first column stands one accidental further right.
        const auto gx = [](int column) { return columnX(column) + 12; };
        const QList<std::pair<int, int>> notes{{3, 10}, {3, 12}, {3, 14}, {4, 15}, {4, 16}, {4, 17}, {4, 16},
                                                {2, 14}, {9, 18}, {5, 12}, {5, 13}, {5, 14}, {5, 15}, {2, 11}};
        for (const auto &[cell, row] : notes)
            f.dragFromPalette(cell, QPoint(gx(36), rowY(row)));
        f.dragFromPalette(3, QPoint(gx(0), rowY(14))); // a chord
        e.TranscriptionPaletteBankDownButton_Action(0);
        f.settle();
        f.dragFromPalette(6, QPoint(gx(2), rowY(12))); // a sharp
        e.TranscriptionPaletteBankUpButton_Action(0);
        f.settle();
        Canvas *c = f.cell(9);
        f.pointAt(c->geometry().center());
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
        f.pointAt(QPoint(gx(4), 60)); // a rest over the third column
        e.DragTimer_Action();
        QVERIFY(f.w().grab().save(shot));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // A drag whose riff goes away ends at the next tick; its release does nothing.
    void dragEndsWhenTheRiffChanges()
    {
        Fixture f;
        f.open();
        Canvas *c = f.cell(1);
        f.pointAt(c->geometry().center());
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.w().controls().DragTimer->isActive());
        const RiffSlotPtr old = f.riff->Slot.first();
        f.w().state().SelectedSongRiff = std::make_shared<SongRiff>();
        f.edit().DragTimer_Action();
        QVERIFY(!f.w().controls().DragTimer->isActive());
        QVERIFY(!old->IsDraggingIcon);
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(old->TranscriptionItem.isEmpty());
    }

    // Riff > "Save Tablature as Text..." with a tablature slot open: the file chosen in the save
    // dialog holds the slot's text with this system's line ends, or the user is told why not and
    // nothing is left behind.
    void exportTablatureFromTheMenu_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << QStringLiteral("My Tablature.txt") << true;
        QTest::newRow("folder that does not exist") << QStringLiteral("gone/My Tablature.txt") << false;
    }
    void exportTablatureFromTheMenu()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        Fixture f;
        f.open(1, 0);
        RiffSlot &slot = f.slot();
        slot.TranscriptionClef = 0;
        slot.TranscriptionLineCount = 6;
        const auto add = [&slot](const char *type, int column, int row, int bend = 0, int slideIn = 0) {
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QString::fromLatin1(type);
            e->Column = column;
            e->Row = row;
            e->Bend = bend;
            e->SlideIn = slideIn;
            slot.TranscriptionItem << e;
        };
        add("Fret 3", 0, 10);
        add("Fret 5", 2, 8, 2);
        add("Manual Bar Line", 4, 18);
        add("Tab X Note", 6, 10);
        add("Fret 12", 8, 8, 0, 1);
        f.w().SetExportACSIITabMenuState();
        QAction *item = f.w().menuBar1().item(QStringLiteral("FileSaveTabasASCII"));
        QTRY_VERIFY(item->isEnabled());

        QTemporaryDir out;
        const QString file = out.filePath(target);
        f.fakes.fileDialogs.pick(file);
        item->trigger();

        QCOMPARE(f.fakes.fileDialogs.requests().size(), 1);
        QCOMPARE(f.fakes.fileDialogs.requests().first().request.proposedName, QStringLiteral("My Tablature"));
        QFile saved(file);
        QCOMPARE(saved.open(QIODevice::ReadOnly), written);
        QCOMPARE(f.fakes.messageDialog.requests().isEmpty(), written);
        QCOMPARE(f.fakes.desktop.requests().size(), written ? 1 : 0);
        if (!written) {
            QVERIFY(!f.fakes.messageDialog.requests().first().explanation.isEmpty());
            QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
            return;
        }
        QCOMPARE(saved.readAll(), QByteArray("|---3-------|---X---------|\n"
                                             "|-------5b--|-------/12---|\n"
                                             "|-----------|-------------|\n"
                                             "|-----------|-------------|\n"
                                             "|-----------|-------------|\n"
                                             "|-----------|-------------|\n"));
    }

    // Another clef empties the transcription, once the user said so; Cancel (or Escape) leaves
    // it and its file as they were.
    void clefChangeAsksFirst_data()
    {
        QTest::addColumn<int>("choice"); // treble, bass, tablature
        QTest::addColumn<int>("notes");  // whole notes dropped first
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("clefAfter");
        const int action = int(MessageButton::Action), cancel = int(MessageButton::Cancel);
        // %1: the elements the transcription holds, its bar lines among them.
        const QString all = QStringLiteral("Changing the clef removes the %1 notes, rests and marks of this transcription.");
        QTest::newRow("to tablature, changed") << 2 << 2 << action << all << 0;
        QTest::newRow("to tablature, cancelled") << 2 << 2 << cancel << all << 1;
        QTest::newRow("to bass, cancelled") << 1 << 2 << cancel << all << 1;
        QTest::newRow("to bass, changed") << 1 << 2 << action << all << 2;
        QTest::newRow("the same clef") << 0 << 2 << -1 << "" << 1;
        QTest::newRow("empty transcription") << 2 << 0 << -1 << "" << 0;
    }
    void clefChangeAsksFirst()
    {
        QFETCH(int, choice);
        QFETCH(int, notes);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, clefAfter);
        Fixture f;
        f.open();
        for (int n = 0; n < notes; ++n)
            f.dragFromPalette(1, QPoint(columnX(4 * n), rowY(10)));
        const QStringList before = f.elements();
        const QStringList fileBefore = notes > 0 ? f.fileElements() : QStringList();
        const int writtenBefore = f.written();
        f.fakes.popupMenu.pick(choice);
        if (answer >= 0)
            f.fakes.messageDialog.press(MessageButton(answer));
        f.edit().TranscriptionClefButton_Action(0);

        const QList<MessageDialogRequest> asked = f.fakes.messageDialog.requests();
        QCOMPARE(asked.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(asked.first().message, question.arg(before.size()));
            QVERIFY(asked.first().cancelVisible);
        }
        QCOMPARE(f.slot().TranscriptionClef, clefAfter);
        const bool emptied = answer == int(MessageButton::Action) || notes == 0;
        QCOMPARE(f.elements(), emptied ? QStringList() : before);
        if (answer == int(MessageButton::Cancel)) {
            QCOMPARE(f.written(), writtenBefore);
            QCOMPARE(f.fileElements(), fileBefore);
        } else {
            QCOMPARE(f.fileElements(), f.elements());
        }
    }
};

LUMICORD_TEST_MAIN_WIDGETS(EditControllerTest)
#include "tst_edit_controller.moc"
