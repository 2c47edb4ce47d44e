/*
 * Exercises the riff page in a shown window: the header with its menus and entry fields, the slots
 * and their scrolling, and printing. Each test builds its own Fixture, sets up the riff and calls
 * open(), which creates the slot controls, selects the riff and lays the page out. Clicks go
 * straight to the page's controller, while the popup menus and the print dialog are fakes whose
 * answer is set before the call that shows them. Results are read from rendered pixels, control
 * positions, the riff's fields and the info.txt in its folder.
 */
#include "../shell/ShellFixture.h"

#include "library/RiffInfoFile.h"
#include "media/MoviePlayer.h"
#include "riffpage/RiffHeaderGeometry.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotGeometry.h"
#include "services/ChoiceLists.h"
#include "shell/Canvas.h"
#include "shell/Fonts.h"
#include "shell/MenuBar1.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"

#include "TestMain.h"

#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace lumicord;

namespace {

// A window with one riff that lives in memory and has an empty temporary folder. The riff is not
// selected until open(), so a test can still change its fields before the first layout.
struct Fixture : test::ShellFixture {
    explicit Fixture(int windowWidth = 1242)
    {
        addRiffPagePictures(pictures);
        w().show();
        // The frame's share is added so that the central widget, not the outer window, gets the
        // wanted width and a height of 843.
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(windowWidth, 843) + frameExtra);
        riff->Name = QStringLiteral("Blues in E");
        riff->SongRiffFolder = folder.path();
        riff->CreationDate = QDate(2009, 3, 5);
    }
    // Appends slots of the given types and heights and shows the riff. Controls are created right
    // after each slot is appended, so slot i and control i belong together; a call without slots
    // shows just the header and an empty page.
    void open(const QList<std::pair<QString, int>> &kinds = {})
    {
        w().slotControls().CloseControlArraysOnStartup();
        for (const auto &[type, height] : kinds) {
            auto slot = std::make_shared<RiffSlot>();
            slot->Type = type;
            slot->Height = height;
            // Other types get a type and a height only. That includes "Odd", which the tests use
            // as a type the page does not know.
            if (type == QLatin1String("Transcription")) {
                slot->TranscriptionLineCount = 5;
                slot->TranscriptionClef = 1;
                slot->TranscriptionTimeSignatureUpper = 4;
                slot->TranscriptionTimeSignatureLower = 4;
                slot->TranscriptionKey = 1;
            }
            riff->Slot.append(slot);
            w().slotControls().CreateControlsForNewSlot();
        }
        // Must come before the layout, which shows the start-up message when no riff is selected.
        w().state().SelectedSongRiff = riff;
        w().riffPage().LayoutSlotControls();
        QCoreApplication::processEvents();
    }
    // A missing file and an empty one both give an empty string, so isEmpty() in the tests means
    // that nothing has been saved yet.
    QString infoFile() const
    {
        QFile file(folder.filePath(QStringLiteral("info.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // grab() renders the widget anew, so these pictures show what it would paint now and not what
    // is on the screen.
    QImage header() { return w().controls().RiffHeader->grab().toImage(); }
    QImage page() { return w().controls().SlotList->grab().toImage(); }

    QTemporaryDir folder;
    SongRiffPtr riff = std::make_shared<SongRiff>();
};

bool anyWhite(const QImage &image, const QRect &area)
{
    // The area must lie inside the image. bottom() and right() are inclusive: a QRect of height 10
    // from y 2 covers rows 2 to 11.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 230)
                return true;
    return false;
}

} // namespace

// The tests share no state through this class, so each can be run alone.
class RiffPageTest : public QObject {
    Q_OBJECT
private slots:
    void headerPaint_data();
    void headerPaint();
    void startupMessage();
    void characteristicMenu();
    void progressionMenu();
    void keywords();
    void slotPage_data();
    void slotPage();
    void scrolling();
    void standardProgressionMenu();
    void print();
    void printMenuState();
    void linkedFilePanel();
    void entryFields();
    void textsFit();
};

void RiffPageTest::headerPaint_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("designed width") << 1242;
    QTest::newRow("widest window") << 2000;
}

void RiffPageTest::headerPaint()
{
    QFETCH(int, windowWidth);
    Fixture f(windowWidth);
    // Emptied before open(), so that the layout has an unset value to fill in.
    f.riff->Genre.clear();
    f.open();
    const QImage image = f.header();
    // The header is 283 narrower than the window's content: 959 at the designed width and 1717 at
    // the widest.
    const int W = windowWidth - 283;
    QCOMPARE(image.width(), W);
    QVERIFY(f.w().controls().KeywordField->isVisible());

    // Empty values are shown, and kept, as unspecified.
    QCOMPARE(f.riff->Genre, QStringLiteral("Unspecified"));
    // An empty progression becomes twelve comma-separated cells, one for each cell of the strip.
    QCOMPARE(f.riff->ProgressionString.split(',').size(), 12);
    QCOMPARE(f.riff->ProgressionString.split(',').constFirst(), QStringLiteral("Unspecified"));

    // The characteristic columns start at a left edge that depends on the width, so they are
    // probed relative to it; the title and the date keep their place.
    const int G = RiffHeaderGeometry::headerTextLeft(W);
    QVERIFY(anyWhite(image, QRect(21, 22, 100, 24)));                 // title
    QVERIFY(anyWhite(image, QRect(23, 64, 100, 10)));                 // date
    QVERIFY(anyWhite(image, QRect(G + 54, 2, 64, 10)));               // Genre
    QVERIFY(anyWhite(image, QRect(G + 528, 53, 64, 10)));             // TonalCharacter
    // A gap without white proves that the first column's text does not run into the second.
    QVERIFY(!anyWhite(image, QRect(G + 130, 2, 20, 10)));             // between columns 1 and 2
    for (int cell : {1, 12}) {
        const int centre = RiffHeaderGeometry::cellCentre(W, cell);
        QVERIFY2(anyWhite(image, QRect(centre - 30, 124, 60, 10)), "chord");
        QVERIFY2(anyWhite(image, QRect(centre - 30, 144, 60, 10)), "modifier");
        QVERIFY2(anyWhite(image, QRect(centre - 30, 164, 60, 10)), "time signature");
    }
    // Nothing white left of the strip's first cell.
    QVERIFY(!anyWhite(image, QRect(2, 124, RiffHeaderGeometry::stripLeft(W) - 4, 50)));
    // The calendar's red top.
    const QColor calendar = image.pixelColor(168, 64);
    // Bounds instead of an exact colour leave room for smoothing, yet rule out greys and white,
    // whose red and green are alike.
    QVERIFY(calendar.red() > 150 && calendar.green() < 100);
}

void RiffPageTest::startupMessage()
{
    Fixture f;
    f.w().state().SelectedSongRiff.reset();
    // Lays out with no riff selected, which replaces the riff's header by the start-up text and
    // hides the keyword field.
    f.w().riffPage().LayoutSlotControls();
    const QImage image = f.header();
    QVERIFY(!f.w().controls().KeywordField->isVisible());
    QVERIFY(anyWhite(image, QRect(image.width() / 2 - 60, 30, 120, 30)));  // "To Begin"
    QVERIFY(anyWhite(image, QRect(40, 90, image.width() - 80, 20)));      // the hint
    // These rows hold the progression strip when a riff is open; here they must stay without text.
    QVERIFY(!anyWhite(image, QRect(0, 130, image.width(), 50)));
}

void RiffPageTest::characteristicMenu()
{
    Fixture f;
    // Written in lower case on purpose: the menu must still tick its "Rock" entry, so the match
    // ignores case.
    f.riff->Genre = QStringLiteral("rock");
    f.open();
    QVERIFY(f.infoFile().isEmpty());
    const int G = RiffHeaderGeometry::headerTextLeft(f.w().controls().RiffHeader->width());

    // Dismissed: nothing changes and nothing is written.
    f.fakes.popupMenu.dismiss();
    // The point lies in the Genre value, whose text starts at G + 54. The click counts as handled
    // even though the menu is dismissed.
    QVERIFY(f.w().riffPage().headerClick(G + 60, 5, false));
    // The fake keeps every request, so the count grows through the test: 1 after the dismissed
    // menu, 2 after the choice, 3 after the contextual click.
    QCOMPARE(f.fakes.popupMenu.requests().size(), 1);
    const auto &items = f.fakes.popupMenu.requests().constFirst().items;
    QCOMPARE(items.constFirst().text, QStringLiteral("Unspecified"));
    QCOMPARE(items.at(1).text, QStringLiteral("Rock"));
    QVERIFY(items.at(1).checked);
    QVERIFY(f.infoFile().isEmpty());

    // Chosen: stored in the riff and in its info file.
    f.fakes.popupMenu.pick(5);
    QVERIFY(f.w().riffPage().headerClick(G + 60, 5, false));
    QCOMPARE(f.riff->Genre, QStringLiteral("Jazz"));
    QVERIFY(f.infoFile().contains(QStringLiteral("Jazz")));

    // A contextual click shows the menu that edits the list, never the choices; with no riff a
    // click shows nothing.
    f.fakes.popupMenu.dismiss();
    QVERIFY(f.w().riffPage().headerClick(G + 60, 5, true));
    QCOMPARE(f.fakes.popupMenu.requests().size(), 3);
    QCOMPARE(f.fakes.popupMenu.requests().constLast().items.constFirst().text, QStringLiteral("Add\u2026"));
    f.w().state().SelectedSongRiff.reset();
    // Without a riff the click is still reported as handled, but the count of 3 below shows that
    // no further menu appeared.
    QVERIFY(f.w().riffPage().headerClick(G + 60, 5, false));
    QVERIFY(f.w().riffPage().headerClick(G + 60, 5, true));
    QCOMPARE(f.fakes.popupMenu.requests().size(), 3);
}

void RiffPageTest::progressionMenu()
{
    Fixture f;
    f.open();
    const int W = f.w().controls().RiffHeader->width();
    // Cells are counted from 1 here but from 0 in the riff's strings, so cell 4 is at(3) below.
    const int centre = RiffHeaderGeometry::cellCentre(W, 4);

    f.fakes.popupMenu.dismiss();
    QVERIFY(f.w().riffPage().headerClick(centre, 130, false));
    // The band has its twelve cells even after a dismissed menu, while the info file is still
    // unwritten: filling up the cells is not a change worth saving.
    QCOMPARE(f.riff->ProgressionModifierString.split(',').size(), 12);
    QVERIFY(f.infoFile().isEmpty());

    f.fakes.popupMenu.pick(5); // "IV" of the built-in roman numerals
    QVERIFY(f.w().riffPage().headerClick(centre, 130, false));
    QCOMPARE(f.riff->ProgressionString.split(',').at(3), QStringLiteral("IV"));
    // The choice keeps the bands in step: the same cell of the modifier band reads None.
    QCOMPARE(f.riff->ProgressionModifierString.split(',').at(3), QStringLiteral("None"));
    QVERIFY(f.infoFile().contains(QStringLiteral("IV")));
    // Row 141 falls between the chord line and the modifier line, so the click hits no cell and is
    // reported as not handled.
    QVERIFY(!f.w().riffPage().headerClick(centre, 141, false));
}

void RiffPageTest::keywords()
{
    Fixture f;
    f.open();
    TextField *field = f.w().controls().KeywordField;
    // Showing a riff's keywords writes nothing.
    field->setText(QStringLiteral("shown"));
    // Text set by the program must not count as an edit, or merely opening a riff would write its
    // file.
    QVERIFY(f.infoFile().isEmpty());
    QCOMPARE(f.riff->Keywords, QString());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    // The typed letters follow the text already there, and they are stored without Return or a
    // change of focus.
    QCOMPARE(f.riff->Keywords, QStringLiteral("shownab"));
    QVERIFY(f.infoFile().contains(QStringLiteral("shownab")));
}

void RiffPageTest::slotPage_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("designed width") << 1242;
    QTest::newRow("widest window") << 2000;
}

void RiffPageTest::slotPage()
{
    QFETCH(int, windowWidth);
    Fixture f(windowWidth);
    // Heights of 118, 44 and 50 put the slots at rows 0, 118 and 162 and the end of the page at
    // 212. The pixel checks below follow from these numbers.
    f.open({{"Note", 118}, {"Audio", 44}, {"Odd", 50}});
    const QImage image = f.page();
    const int W = image.width();
    // The canvas is 944 wide at the designed width and 1702 at the widest.
    QCOMPARE(W, windowWidth - 298);
    // Masks the alpha byte so that pixels compare with plain RGB values.
    const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    QCOMPARE(rgb(0, 300), 0x313131u);
    QCOMPARE(rgb(1, 300), 0xC9C9C9u);
    QCOMPARE(rgb(25, 10), 0x7E7E7Eu);          // note frame
    QCOMPARE(rgb(W / 2, 20 + 10), 0xFFFFFFu);  // paper, top strip
    // A slot's separator is its own last row: 118 - 1 = 117 here, then 161 and 211 for the next
    // two.
    QCOMPARE(rgb(W / 2, 117), 0x000000u);      // separator under the note
    QCOMPARE(rgb(W / 2, 118), 0xA7A7A7u);      // highlight on the audio slot's first row
    QCOMPARE(rgb(40, 130), 0x7E7E7Eu);         // audio band left of the player
    QCOMPARE(rgb(W / 2, 118 + 44 - 1), 0x000000u);
    QCOMPARE(rgb(W / 2, 211), 0x000000u);      // the unknown slot still has its separator
    QCOMPARE(rgb(W / 2, 212), 0xA7A7A7u);      // first row below the last slot
    QCOMPARE(rgb(W / 2, 400), 0x7E7E7Eu);

    SlotControls &sc = f.w().slotControls();
    // The note's field keeps 40 pixels free on every side, so a slot of 118 leaves it 118 - 80 =
    // 38 rows.
    QCOMPARE(sc.SlotTextField(0)->geometry(), QRect(40, 40, W - 80, 38));
    QVERIFY(sc.SlotTextField(0)->isVisible());
    // The player is 16 high and centred in its slot: (44 - 16) / 2 = 14 rows below the slot's top.
    QCOMPARE(sc.SlotAudioPlayer(1)->geometry(), QRect(80, 118 + 14, W - 160, 16));
    QCOMPARE(sc.SlotMoveUpButton(1)->pos(), QPoint(W - 18, 118 + 4));
    QCOMPARE(sc.SlotMoveDownButton(1)->pos(), QPoint(W - 18, 118 + 44 - 14));
    QCOMPARE(sc.SlotRemoveButton(0)->pos(), QPoint(6, 2));
    // 212 rows fit on the canvas, so there is nothing to scroll.
    QVERIFY(!f.w().controls().ScrollBar1->isEnabled());
}

void RiffPageTest::scrolling()
{
    Fixture f;
    // Three slots of 500 make a page of 1500 rows, taller than the canvas.
    f.open({{"Audio", 500}, {"Odd", 500}, {"Odd", 500}});
    RiffPageController &page = f.w().riffPage();
    QScrollBar *bar = f.w().controls().ScrollBar1;
    QVERIFY(bar->isEnabled());
    const int V = f.w().controls().SlotList->height();
    // Row 499 is the last of slot 0 and row 500 the first of slot 1.
    QCOMPARE(page.GetSlotNumberForMouseY(499), 0);
    QCOMPARE(page.GetSlotNumberForMouseY(500), 1);
    QVERIFY(f.w().slotControls().SlotAudioPlayer(0)->isVisible());

    page.ScrollToBottomOfRiff();
    // At the bottom the page's last row sits on the canvas's last row. With a canvas of 700 rows
    // the offset would be 800, and slot 1 would start at 500 - 800 = -300.
    const int offset = 1500 - V;
    QCOMPARE(bar->maximum(), offset);
    QCOMPARE(bar->value(), offset);
    QCOMPARE(page.scrollOffset(), offset);
    QCOMPARE(page.FirstPixelOfSlot(*f.riff->Slot[1]), 500 - offset);
    QCOMPARE(page.GetSlotNumberForMouseY(V - 1), 2);
    // A row below the canvas belongs to no slot.
    QCOMPARE(page.GetSlotNumberForMouseY(V), -1);
    // Slots 1 and 2 have the same type and height, so the answer must come from which object is
    // passed; a slot outside the riff gives -1.
    QCOMPARE(page.GetNumberOfSlot(*f.riff->Slot[1]), 1);
    QCOMPARE(page.GetNumberOfSlot(RiffSlot{}), -1);
    // The audio slot lies wholly above the canvas now: its player is hidden.
    QVERIFY(offset > 500);
    QVERIFY(!f.w().slotControls().SlotAudioPlayer(0)->isVisible());
    const QImage image = f.page();
    QCOMPARE(image.pixel(image.width() / 2, V - 1) & 0xFFFFFF, 0x000000u); // last separator on the last row

    // A page that fits scrolls back to the top.
    f.riff->Slot.removeLast();
    f.riff->Slot.removeLast();
    // One slot of 500 rows remains. The layout has to pull the old offset back to 0, or the page
    // would stay scrolled past its content.
    page.LayoutSlotControls();
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->isEnabled());
    QVERIFY(f.w().slotControls().SlotAudioPlayer(0)->isVisible());
}

void RiffPageTest::standardProgressionMenu()
{
    Fixture f;
    f.open();
    f.w().riffPage().CreateProgressionMenus();
    QMenu *menu = f.w().menuBar1().menu(QStringLiteral("ProgressionMenu"));
    QStringList categories;
    QMenu *classicRock = nullptr;
    for (QAction *action : menu->actions()) {
        // Every entry at the top level must be a submenu; its text is the category.
        QVERIFY(action->menu());
        categories << action->text();
        if (action->text() == QLatin1String("Classic Rock"))
            classicRock = action->menu();
    }
    QCOMPARE(categories, (QStringList{"2-Chord", "3-Chord", "Classic Rock", "Blues", "Jazz", "50's", "Circle", "Minor"}));
    // The controller's own list must have the same categories in the same order as the menu.
    QCOMPARE(f.w().riffPage().ProgressionCategoryData(), categories);
    QVERIFY(classicRock);
    QCOMPARE(classicRock->actions().size(), 6);
    QCOMPARE(classicRock->actions().constFirst()->text(), QStringLiteral("I - bVII - IV"));
    // Triggering the entry replaces the open riff's bands and saves them. The name's bVII is
    // stored in two parts: VII in the chord band and b in the modifier band.
    classicRock->actions().constFirst()->trigger();
    QVERIFY(f.riff->ProgressionString.startsWith(QStringLiteral("I,VII,IV,None")));
    QVERIFY(f.riff->ProgressionModifierString.startsWith(QStringLiteral("None,b,None")));
    QVERIFY(f.infoFile().contains(QStringLiteral("I,VII,IV,None")));
}

void RiffPageTest::print()
{
    Fixture f;
    // Notes stand first and last, with an audio slot and two transcriptions between them. Text
    // fields are addressed by slot number, hence 0 and 4 below.
    f.open({{"Note", 118}, {"Audio", 44}, {"Transcription", 160}, {"Transcription", 160}, {"Note", 118}});
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Practise the turnaround, bar %1").arg(i + 1);
    f.w().slotControls().SlotTextField(0)->setPlainText(lines.join('\n'));
    f.w().slotControls().SlotTextField(4)->setPlainText(QStringLiteral("Short note"));

    // Cancelled: nothing printed.
    f.w().riffPage().PrintSlotList();
    // No answer has been set yet, which the fake treats as a cancelled dialog; it was still shown
    // once.
    QCOMPARE(f.fakes.printDialog.shown(), 1);

    const QString pdf = f.folder.filePath(QStringLiteral("printed.pdf"));
    // Runs in place of the dialog and sends the output to a PDF file. The cast holds only if the
    // page passes a QPrinter as its device.
    f.fakes.printDialog.setAnswer([&](QPagedPaintDevice &device) {
        auto &printer = static_cast<QPrinter &>(device);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    f.w().riffPage().PrintSlotList();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Counts page objects in the PDF. The [^s] leaves out the /Pages node that groups them, and
    // Latin-1 turns each byte into one character, so binary parts do no harm.
    const int pages = int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    // The long note takes several pages, then each transcription one, then the short note one.
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
}

void RiffPageTest::printMenuState()
{
    Fixture f;
    f.open({{"Audio", 44}, {"LinkedFile", 168}});
    // Neither an audio slot nor a linked file gives the page something to print.
    f.w().riffPage().SetPrintMenuEnabledState();
    QVERIFY(!f.w().state().PrintMenuState);
    auto transcription = std::make_shared<RiffSlot>();
    transcription->Type = QStringLiteral("Transcription");
    // Only the slot is appended, without controls: the state follows from the types in the riff.
    f.riff->Slot.append(transcription);
    f.w().riffPage().SetPrintMenuEnabledState();
    QVERIFY(f.w().state().PrintMenuState);
    f.w().state().SelectedSongRiff.reset();
    f.w().riffPage().SetPrintMenuEnabledState();
    QVERIFY(!f.w().state().PrintMenuState);
}

void RiffPageTest::linkedFilePanel()
{
    Fixture f;
    QFile target(f.folder.filePath(QStringLiteral("chart.txt")));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(QByteArray(1536, 'x'));
    // Closed before the page looks at the file, so that all 1536 bytes are on disk.
    target.close();
    f.riff->Genre = QStringLiteral("Blues");
    f.riff->ProgressionString = QStringLiteral("I,IV,I,V,None,None,None,None,None,None,None,None");
    // The linked file slot gets a height of 20 so that the 168 checked below can only come from
    // the layout.
    f.open({{"Note", 118}, {"Transcription", 160}, {"Audio", 44}, {"LinkedFile", 20}});
    f.riff->Slot[3]->ExternalLinkedFile = target.fileName();
    f.w().slotControls().SlotTextField(0)->setPlainText(QStringLiteral("Keep the shuffle steady."));
    QImage image = f.page();
    // The slot's file was set after open(), so the page is laid out again before the picture that
    // counts.
    f.w().riffPage().LayoutSlotControls();
    image = f.page();
    // The panel is 168 rows high whatever the slot held, with its labels and values.
    QCOMPARE(f.riff->Slot[3]->Height, 168);
    // Asked of the controller and not added up from the heights above, since a layout can change a
    // height, as it does with this slot.
    const int top = f.w().riffPage().FirstPixelOfSlot(*f.riff->Slot[3]);
    QCOMPARE(image.pixel(image.width() / 2, top + 167) & 0xFFFFFF, 0x000000u);
    QVERIFY(anyWhite(image, QRect(120, top + 30, 200, 80)));
    QVERIFY(f.w().slotControls().SlotOpenLinkedFileButton(3)->isVisible());
    QCOMPARE(f.w().slotControls().SlotOpenLinkedFileButton(3)->pos(), QPoint(40, top + 120));
    // Set LUMICORD_RIFF_PAGE_SHOT to a PNG path to look at the whole window.
    const QString shot = qEnvironmentVariable("LUMICORD_RIFF_PAGE_SHOT");
    // With the variable unset, as in a normal run, no picture is saved.
    if (!shot.isEmpty())
        QVERIFY(f.w().grab().save(shot));
}

void RiffPageTest::entryFields()
{
    Fixture f;
    f.open();
    TextField *field = f.w().controls().CharacteristicEntryField;
    // Row and column choose the list that the entry goes into, so they are set before the field is
    // used.
    f.w().state().CharacteristicRowBeingEdited = 1;
    f.w().state().CharacteristicColumnBeingEdited = 1;
    field->show();
    QTest::keyClicks(field, QStringLiteral("Sur,f\""));
    // The comma and the quote are dropped while typing. A comma inside a choice would split it in
    // two, as the list is one comma-separated string.
    QCOMPARE(field->text(), QStringLiteral("Surf"));
    // Escape hides and empties the field without adding its text to the list.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
    QVERIFY(field->text().isEmpty());
    QVERIFY(!GetCharacteristicStringForRowAndColumn(1, 1).contains(QStringLiteral("Surf")));

    // Pasted text is cleaned as typed text is; Return adds the choice at the end of the list.
    field->show();
    field->insert(QStringLiteral("Surf;\n\"Rock\"\t,"));
    // The semicolon, line break, quotes, tab and comma all vanish, and the two words close up.
    QCOMPARE(field->text(), QStringLiteral("SurfRock"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!field->isVisible());
    QVERIFY(GetCharacteristicStringForRowAndColumn(1, 1).endsWith(QStringLiteral(",SurfRock")));
    QVERIFY(f.riff->Genre != QLatin1String("SurfRock")); // the riff's own value stays

    // Losing the focus commits to the band being edited; an empty field adds nothing.
    TextField *progression = f.w().controls().ProgressionEntryField;
    // The progression field reads its band from this same row value; 3 is the time signatures.
    f.w().state().CharacteristicRowBeingEdited = 3;
    progression->show();
    QTest::keyClicks(progression, QStringLiteral("5/4"));
    // Called directly, so the result does not depend on the window really having the keyboard
    // focus.
    f.w().riffPage().ProgressionEntryField_LostFocus();
    QVERIFY(!progression->isVisible());
    QVERIFY(GetProgressionStringForRowAndColumn(3, 1).endsWith(QStringLiteral(",5/4")));
    // Read after 5/4 was added, so the comparison covers only the Return that follows.
    const QString before = GetProgressionStringForRowAndColumn(3, 1);
    progression->show();
    QTest::keyClick(progression, Qt::Key_Return);
    QCOMPARE(GetProgressionStringForRowAndColumn(3, 1), before);
}

void RiffPageTest::textsFit()
{
    // "Unspecified" is whole in a characteristic cell, and with its marker inside a progression
    // cell's lines, at the Part's sizes.
    const int marker = 9;
    const QString text = QStringLiteral("Unspecified");
    // The value is drawn at its normal size in a characteristic cell, so the widest text must fit
    // without shrinking.
    QVERIFY(QFontMetrics(headerValueFont()).horizontalAdvance(text) <= RiffHeaderGeometry::ValueWidth);
    for (const QFont &font : {headerValueFont(), condensedFont(18)}) {
        const QFont fitted = progressionCellFont(font, text, marker);
        // The text shares the cell with a gap of 2 and the marker of 9, so it may be at most
        // CellPitch - 13 wide.
        QVERIFY(QFontMetrics(fitted).horizontalAdvance(text) + 2 + marker <= RiffHeaderGeometry::CellPitch - 2);
        // Fitting may shrink the font, but not below 9 pixels.
        QVERIFY(fitted.pixelSize() >= 9);
    }
    // A short chord keeps the Part's size.
    QCOMPARE(progressionCellFont(condensedFont(18), QStringLiteral("Am7"), marker).pixelSize(), 18);
    // The condensed face is the narrower one.
    QVERIFY(QFontMetrics(condensedFont(12)).horizontalAdvance(text) < QFontMetrics(systemFont(12)).horizontalAdvance(text));
}

LUMICORD_TEST_MAIN_WIDGETS(RiffPageTest)
#include "tst_riff_page.moc"
