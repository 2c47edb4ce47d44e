// The riff page's layout pass on a riff of 50 slots of every kind: after any way of scrolling,
// every slot's controls sit on that slot's band, where paint draws it; painting moves nothing and
// leaves nothing running; the wheel and the scroll bar move the page by lines and pages.

#include "../shell/ShellFixture.h"

#include "library/AliasFile.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "media/MoviePlayer.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotGeometry.h"
#include "riffpage/SlotListPainter.h"
#include "shell/LibraryStorageController.h"
#include "library/LibraryFolders.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/InkExtent.h"

#include "TestEnvironment.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>

using namespace lumicord;

namespace {

QByteArray noteOfLines(int lines)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 ";
    for (int k = 0; k < lines; ++k)
        rtf += "Line " + QByteArray::number(k + 1) + " of the note\\par\n";
    return rtf + "}";
}

std::shared_ptr<TranscriptionObject> element(const QString &kind, int column, int row)
{
    auto e = std::make_shared<TranscriptionObject>();
    e->objectType = kind;
    e->Column = column;
    e->Row = row;
    return e;
}

// A treble staff in C major, 4/4, with `quarters` quarter notes on the staff's middle rows and,
// when `high`, a whole note far over the staff, whose ink reaches beyond the usual margins.
QByteArray transcriptionFile(int quarters = 0, bool high = false)
{
    RiffSlot slot;
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionKey = 1;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    for (int i = 0; i < quarters; ++i)
        slot.TranscriptionItem << element(QStringLiteral("Quarter Note"), 2 * i + 4, 12 + i % 6);
    if (high)
        slot.TranscriptionItem << element(QStringLiteral("Whole Note"), 2, 31);
    return transcriptionXml(slot);
}

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Fixture : test::ShellFixture {
    Fixture()
    {
        addRiffPagePictures(pictures);
        w().state().ApplicationDocumentsFolder = lib.root();
        w().slotControls().CloseControlArraysOnStartup();
        w().show();
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(1242, 843) + frameExtra);
        folder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff"));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/") + name, bytes);
    }
    /// A riff of `count` slots: notes of many lengths (some plain text), audio takes,
    /// transcriptions, linked files and a video take.
    void makeRiff(int count)
    {
        const QString outside = lib.writeFile(QStringLiteral("outside/Chart.pdf"), "%PDF-1.4");
        for (int n = 1; n <= count; ++n) {
            const QString number = QString::number(n);
            switch (n % 7) {
            case 0:
                write(number + QStringLiteral("-Audio.aif"), "take");
                break;
            case 3:
                write(number + QStringLiteral("-Transcription.tab"), transcriptionFile());
                break;
            case 5: {
                const auto record = aliasRecordFor(outside, lib.root());
                write(number + QStringLiteral("-Chart.pdf.lnk"), aliasFileContents(*record));
                break;
            }
            case 6:
                if (n == 13)
                    write(number + QStringLiteral("-Movie.mov"), "take");
                else
                    write(number + QStringLiteral("-Note.txt"), QByteArray("plain\n").repeated(1 + n % 4));
                break;
            default:
                write(number + QStringLiteral("-Note.rtf"), noteOfLines(1 + (n * 5) % 17));
            }
        }
    }
    SongRiff &open()
    {
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder;
        w().state().SelectedSongRiff = riff;
        w().riffSlots().OpenSlotContents(*riff);
        QCoreApplication::processEvents();
        return *riff;
    }
    QScrollBar *bar() { return w().controls().ScrollBar1; }
    Canvas *page() { return w().controls().SlotList; }
    SlotControls &sc() { return w().slotControls(); }

    test::TempLibrary lib;
    QString folder;
};

bool isType(const RiffSlot &slot, const char *type)
{
    return slot.Type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// Every slot's controls against the slot's band, computed here from the slots' heights and the
// scroll bar alone. Returns the first control that is out of place, or an empty text.
QString misplaced(Fixture &f)
{
    const SongRiff &riff = *f.w().state().SelectedSongRiff;
    SlotControls &sc = f.sc();
    const int V = f.page()->height();
    const int W = f.page()->width();
    int total = 0;
    for (const RiffSlotPtr &slot : riff.Slot)
        total += slot->Height;
    if (f.bar()->maximum() != std::max(0, total - V))
        return QStringLiteral("scroll range %1 for a page of %2 in %3").arg(f.bar()->maximum()).arg(total).arg(V);
    const int offset = f.bar()->value();
    const auto at = [](const QString &what, int i, QPoint actual, QPoint expected) {
        return actual == expected ? QString()
                                  : QStringLiteral("%1 of slot %2 at (%3, %4), not (%5, %6)")
                                        .arg(what).arg(i).arg(actual.x()).arg(actual.y()).arg(expected.x()).arg(expected.y());
    };
    int top = -offset;
    for (int i = 0; i < riff.Slot.size(); ++i) {
        const RiffSlot &slot = *riff.Slot[i];
        const int h = slot.Height;
        const bool inView = top + h > 0 && top < V;
        QStringList wrong;
        if (!isType(slot, "LinkedFile") || sc.SlotRemoveButton(i)->isVisibleTo(f.page()))
            wrong << at(QStringLiteral("remove"), i, sc.SlotRemoveButton(i)->pos(), QPoint(6, top + 2));
        const int staff = isType(slot, "Transcription") && slot.IsBeingEdited ? h - SlotGeometry::TranscriptionEditExtra : h;
        wrong << at(QStringLiteral("up arrow"), i, sc.SlotMoveUpButton(i)->pos(), QPoint(W - 18, top + 4));
        wrong << at(QStringLiteral("down arrow"), i, sc.SlotMoveDownButton(i)->pos(), QPoint(W - 18, top + staff - 14));
        if (isType(slot, "Note")) {
            ExpandingFTC *field = sc.SlotTextField(i);
            const QRect paper = SlotListPainter::noteFieldRect(top, h, W);
            const bool fieldInView = paper.bottom() >= 0 && paper.top() < V;
            if (field->isVisibleTo(f.page()) != fieldInView)
                wrong << QStringLiteral("note field of slot %1 %2").arg(i).arg(fieldInView ? "hidden in view" : "shown out of view");
            if (fieldInView && field->geometry() != paper)
                wrong << QStringLiteral("note field of slot %1 off its paper").arg(i);
            if (inView && f.w().riffSlots().isNotePending(i))
                wrong << QStringLiteral("note %1 in view but not read").arg(i);
        } else if (isType(slot, "Audio")) {
            MoviePlayer *player = sc.SlotAudioPlayer(i);
            const QRect strip = SlotListPainter::audioPlayerRect(top, h, W);
            const bool whole = strip.top() >= 0 && strip.bottom() < V;
            if (player->isVisibleTo(f.page()) && player->height() > 0 && (!whole || player->geometry() != strip))
                wrong << QStringLiteral("player of slot %1 off its band").arg(i);
        } else if (isType(slot, "LinkedFile")) {
            wrong << at(QStringLiteral("open button"), i, sc.SlotOpenLinkedFileButton(i)->pos(), QPoint(40, top + 120));
            wrong << at(QStringLiteral("show button"), i, sc.SlotShowLinkedFileButton(i)->pos(), QPoint(130, top + 120));
        } else if (isType(slot, "Transcription")) {
            SlotCanvasButton *edit = sc.SlotEditButton(i);
            wrong << at(QStringLiteral("edit button"), i, edit->pos(), QPoint(0, top + staff - edit->height()));
        }
        // Whatever the slot shows lies on its own band.
        for (QWidget *control : std::initializer_list<QWidget *>{sc.SlotTextField(i), sc.SlotAudioPlayer(i)}) {
            const QRect r = control->geometry();
            if (control->isVisibleTo(f.page()) && r.height() > 0 && (r.top() < top || r.bottom() >= top + h))
                wrong << QStringLiteral("%1 of slot %2 outside its band").arg(control->metaObject()->className()).arg(i);
        }
        wrong.removeAll(QString());
        if (!wrong.isEmpty())
            return wrong.first();
        top += h;
    }
    return QString();
}

// Whether slot i's up and down arrows are enabled, as "ud" letters ("-" for disabled).
QString arrows(Fixture &f)
{
    QString all;
    for (int i = 0; i < f.w().state().SelectedSongRiff->Slot.size(); ++i) {
        all += f.sc().SlotMoveUpButton(i)->Enabled() ? QLatin1Char('u') : QLatin1Char('-');
        all += f.sc().SlotMoveDownButton(i)->Enabled() ? QLatin1Char('d') : QLatin1Char('-');
        all += QLatin1Char(' ');
    }
    return all.trimmed();
}

// The arrows of a riff of `count` slots: every up arrow but the first's, every down arrow but the
// last's.
QString arrowsOfRiff(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QString(i == 0 ? '-' : 'u') + QString(i == count - 1 ? '-' : 'd');
    return all.join(' ');
}

QList<int> heights(const SongRiff &riff)
{
    QList<int> all;
    for (const RiffSlotPtr &slot : riff.Slot)
        all << slot->Height;
    return all;
}

QList<QRect> placesOf(SlotControls &sc, int count)
{
    QList<QRect> all;
    for (int i = 0; i < count; ++i)
        for (QWidget *control : std::initializer_list<QWidget *>{sc.SlotTextField(i), sc.SlotAudioPlayer(i),
                                                                 sc.SlotRemoveButton(i), sc.SlotMoveUpButton(i),
                                                                 sc.SlotMoveDownButton(i), sc.SlotEditButton(i)})
            all << (control->isVisibleTo(control->parentWidget()) ? control->geometry() : QRect());
    return all;
}

// Turns the wheel over a widget as the window system delivers it (a wheel event a program sends
// itself is not passed on to the parents).
void wheel(QWidget *over, int notches)
{
    const QPoint at(over->width() / 2, over->height() / 2);
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(over, &event);
}

enum class Scrolling { ThumbDrag, PageClicks, ArrowClicks, Wheel, Values };

} // namespace

Q_DECLARE_METATYPE(Scrolling)

class PageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void controlsFollowTheirSlots_data();
    void controlsFollowTheirSlots();
    void paintOnlyPaints();
    void wheelAndBar_data();
    void wheelAndBar();
    void focusAfterMove();
    void editingStripStaysInView();
    void viewRoundTrip_data();
    void viewRoundTrip();
    void videoPartlyInViewIsCut();
    void addedSlotIsLaidOut_data();
    void addedSlotIsLaidOut();
    void removedAndMovedSlotsAreLaidOut();
    void inkRoomFollowsItsTranscription_data();
    void inkRoomFollowsItsTranscription();
};

void PageLayoutTest::controlsFollowTheirSlots_data()
{
    QTest::addColumn<Scrolling>("scrolling");
    QTest::newRow("thumb dragged") << Scrolling::ThumbDrag;
    QTest::newRow("trough clicked down and up") << Scrolling::PageClicks;
    QTest::newRow("arrows clicked") << Scrolling::ArrowClicks;
    QTest::newRow("wheel over notes and buttons") << Scrolling::Wheel;
    QTest::newRow("values set") << Scrolling::Values;
}

void PageLayoutTest::controlsFollowTheirSlots()
{
    QFETCH(Scrolling, scrolling);
    Fixture f;
    f.makeRiff(50);
    SongRiff &riff = f.open();
    QCOMPARE(riff.Slot.size(), 50);
    QCOMPARE(misplaced(f), QString());
    QRandomGenerator random(34);
    for (int step = 0; step < 40; ++step) {
        switch (scrolling) {
        case Scrolling::ThumbDrag:
            f.bar()->setSliderDown(true);
            f.bar()->setSliderPosition(random.bounded(f.bar()->maximum() + 1));
            f.bar()->setSliderPosition(random.bounded(f.bar()->maximum() + 1));
            f.bar()->setSliderDown(false);
            break;
        case Scrolling::PageClicks:
            f.bar()->triggerAction(step < 30 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
            break;
        case Scrolling::ArrowClicks:
            for (int k = random.bounded(1, 12); k > 0; --k)
                f.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Scrolling::Wheel: {
            // Over whatever lies in the middle of the page: a note, a player, a panel or a button.
            QWidget *under = f.page()->childAt(f.page()->width() / 2, f.page()->height() / 2);
            wheel(under ? under : f.page(), step < 30 ? random.bounded(1, 6) : -random.bounded(1, 12));
            break;
        }
        case Scrolling::Values:
            f.bar()->setValue(random.bounded(f.bar()->maximum() + 1));
            break;
        }
        QCoreApplication::processEvents();
        const QString wrong = misplaced(f);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1, at %2: %3").arg(step).arg(f.bar()->value()).arg(wrong)));
        // Painting the page changes neither a band nor a control.
        const QList<int> bands = heights(riff);
        const QList<QRect> places = placesOf(f.sc(), int(riff.Slot.size()));
        f.page()->grab();
        QCOMPARE(heights(riff), bands);
        QCOMPARE(placesOf(f.sc(), int(riff.Slot.size())), places);
    }
    // LUMICORD_PAGE_SHOTS=<folder> keeps a picture of the window as it was left, for a person to
    // look at.
    if (const QString shots = qEnvironmentVariable("LUMICORD_PAGE_SHOTS"); !shots.isEmpty())
        f.w().grab().save(QDir(shots).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".png"));
}

void PageLayoutTest::paintOnlyPaints()
{
    Fixture f;
    f.makeRiff(12);
    f.open();
    QTest::qWait(20);
    QVERIFY(f.sc().SlotTextField(1)->isVisible());
    // A paint of a page with notes in view arms nothing, so nothing repaints while nobody acts.
    PaintCounter counter;
    f.page()->installEventFilter(&counter);
    f.page()->repaint();
    QCOMPARE(counter.paints, 1);
    QVERIFY(!f.w().controls().RefreshEditFieldsTimer->isActive());
    QVERIFY(!f.w().controls().ResizeEditFieldTimer->isActive());
    counter.paints = 0;
    QTest::qWait(100);
    QCOMPARE(counter.paints, 0);
    f.page()->removeEventFilter(&counter);
}

void PageLayoutTest::wheelAndBar_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rows");
    const int line = SlotGeometry::LineStep;
    QTest::newRow("a notch over the page's margin") << "wheel page" << 3 * line;
    QTest::newRow("a notch over a note") << "wheel note" << 3 * line;
    QTest::newRow("two notches over a slot button") << "wheel button" << 6 * line;
    QTest::newRow("down arrow") << "arrow" << line;
    QTest::newRow("trough below the thumb") << "trough" << -1;
}

void PageLayoutTest::wheelAndBar()
{
    QFETCH(QString, action);
    QFETCH(int, rows);
    Fixture f;
    f.makeRiff(20);
    f.open();
    QApplication::setWheelScrollLines(3);
    QVERIFY(f.bar()->isEnabled());
    QCOMPARE(f.bar()->value(), 0);
    SlotControls &sc = f.sc();
    if (action == QLatin1String("wheel page"))
        wheel(f.page(), 1);
    else if (action == QLatin1String("wheel note"))
        wheel(sc.SlotTextField(1)->viewport(), 1);
    else if (action == QLatin1String("wheel button"))
        wheel(sc.SlotRemoveButton(0), 2);
    else if (action == QLatin1String("arrow"))
        f.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else
        f.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    // A page click moves a whole screen.
    QCOMPARE(f.bar()->value(), rows < 0 ? f.page()->height() : rows);
    QCOMPARE(f.w().riffPage().scrollOffset(), f.bar()->value());
    QCOMPARE(misplaced(f), QString());
}

void PageLayoutTest::focusAfterMove()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), noteOfLines(1));
    f.write(QStringLiteral("2-Note.rtf"), noteOfLines(2));
    f.open();
    f.w().activateWindow();
    ExpandingFTC *typed = f.sc().SlotTextField(1);
    typed->setFocus();
    QTextCursor(typed->document()).insertText(QStringLiteral("Typed "));
    f.w().riffSlots().SlotMoveUpButton_Action(1);
    QCoreApplication::processEvents();
    // The text went with the note; the keys typed next go to no text field.
    QVERIFY(f.sc().SlotTextField(0)->toPlainText().startsWith(QStringLiteral("Typed ")));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(!qobject_cast<QLineEdit *>(focus) && !qobject_cast<QTextEdit *>(focus),
             focus ? focus->metaObject()->className() : "none");
    QVERIFY(focus != f.w().controls().KeywordField);
}

void PageLayoutTest::editingStripStaysInView()
{
    Fixture f;
    f.makeRiff(20);
    SongRiff &riff = f.open();
    const int index = 16; // "17-Transcription.tab"
    RiffSlot &slot = *riff.Slot[index];
    QVERIFY(isType(slot, "Transcription"));
    const int V = f.page()->height();
    const auto bottom = [&] { return f.w().riffPage().FirstPixelOfSlot(slot) + slot.Height; };
    // The staff's last row on the canvas's last row: the strip would open below the window.
    // (Notes read as they come into view take their own heights: the place is sought again.)
    for (int tries = 0; tries < 5 && bottom() != V; ++tries)
        f.bar()->setValue(bottom() + f.bar()->value() - V);
    QCOMPARE(bottom(), V);
    f.w().riffSlots().SlotEditButton_Action(index);
    QVERIFY(slot.IsBeingEdited);
    QCOMPARE(bottom(), V);
    // A second staff: the strip moves down with it, and the page follows.
    const int height = slot.Height;
    for (int i = 0; i < 120; ++i) {
        auto note = std::make_shared<TranscriptionObject>();
        note->objectType = QStringLiteral("Quarter Note");
        note->Row = 10;
        note->Column = 2 * i;
        slot.TranscriptionItem << note;
    }
    f.w().riffPage().requestLayout();
    QCoreApplication::processEvents();
    QVERIFY(slot.Height > height);
    QCOMPARE(bottom(), V);
    QCOMPARE(misplaced(f), QString());
}

void PageLayoutTest::viewRoundTrip_data()
{
    QTest::addColumn<bool>("collage");
    QTest::newRow("list view and back") << false;
    QTest::newRow("collage view and back") << true;
}

void PageLayoutTest::viewRoundTrip()
{
    QFETCH(bool, collage);
    Fixture f;
    f.makeRiff(20);
    f.w().ShowNormalView();
    f.open();
    f.bar()->setValue(f.bar()->maximum() / 2);
    QCoreApplication::processEvents();
    const auto shownControls = [&f] {
        QList<std::pair<QString, QRect>> shown;
        for (QWidget *child : f.page()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown.append({QString::fromLatin1(child->metaObject()->className()), child->geometry()});
        return shown;
    };
    const QImage before = f.page()->grab().toImage();
    const auto controlsBefore = shownControls();
    const int placeBefore = f.bar()->value();
    if (collage)
        f.w().ShowCollageView();
    else
        f.w().ShowListView();
    QCoreApplication::processEvents();
    f.w().ShowNormalView();
    QCoreApplication::processEvents();
    // The page comes back as it was left: the same place, the same controls, the same picture.
    QCOMPARE(f.bar()->value(), placeBefore);
    QCOMPARE(shownControls(), controlsBefore);
    QCOMPARE(f.page()->grab().toImage(), before);
    QCOMPARE(misplaced(f), QString());
}

LUMICORD_TEST_MAIN_WIDGETS(PageLayoutTest)
#include "tst_page_layout.moc"

void PageLayoutTest::videoPartlyInViewIsCut()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), noteOfLines(12));
    f.write(QStringLiteral("2-Movie.mov"), "take");
    f.write(QStringLiteral("3-Note.rtf"), noteOfLines(40));
    SongRiff &riff = f.open();
    MoviePlayer *player = f.sc().SlotAudioPlayer(1);
    const int V = f.page()->height();
    int cutAbove = 0, cutBelow = 0;
    for (int value = 0; value <= f.bar()->maximum(); value += 7) {
        f.bar()->setValue(value);
        QCoreApplication::processEvents();
        const int top = f.w().riffPage().FirstPixelOfSlot(*riff.Slot.at(1));
        const QRect whole = SlotListPainter::videoPlayerRect(top, f.page()->width(), false);
        const QRect shown = whole & QRect(0, 0, f.page()->width(), V);
        if (shown.height() < SlotGeometry::MovieControllerHeight)
            continue;
        // The player covers only the part in view, and its picture keeps the whole player's size
        // and place: what lies beyond the page is cut off, not squeezed into the part in view.
        QCOMPARE(player->geometry(), shown);
        QCOMPARE(player->contentRect().translated(player->pos()), whole);
        cutAbove += whole.top() < 0;
        cutBelow += whole.bottom() >= V;
    }
    QVERIFY(cutAbove > 0);
    QVERIFY(cutBelow > 0);
}

void PageLayoutTest::addedSlotIsLaidOut_data()
{
    QTest::addColumn<QString>("source");  // the file chosen outside the library
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("link");       // added as a linked file rather than imported
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("copy");    // its file in the riff folder
    QTest::newRow("RTF note") << "Words.rtf" << noteOfLines(6) << false << "Note" << "13-Note.rtf";
    QTest::newRow("plain-text note") << "Words.txt" << QByteArray("one\ntwo\n") << false << "Note" << "13-Note.txt";
    QTest::newRow("audio") << "Take.mp3" << QByteArray("take") << false << "Audio" << "13-Audio.mp3";
    QTest::newRow("video") << "Clip.mov" << QByteArray("take") << false << "Video" << "13-Video.mov";
    QTest::newRow("transcription") << "Tune.tab" << transcriptionFile() << false << "Transcription"
                                   << "13-Transcription.tab";
    QTest::newRow("linked file") << "Chart.pdf" << QByteArray("%PDF-1.4") << true << "LinkedFile" << "13-Chart.pdf.lnk";
}

// Riff > Import to Current and Add Linked File on an open riff: the new slot is laid out at once
// with the page (its controls on its band, the scroll bar over the whole page, the page scrolled
// to it) and the arrows follow: the old last slot's down arrow now moves it, the new one's does not.
void PageLayoutTest::addedSlotIsLaidOut()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, link);
    QFETCH(QString, type);
    QFETCH(QString, copy);
    Fixture f;
    LibraryFolders &folders = f.w().state();
    folders.CompletedSongsFolder = f.lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = f.lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.AllRiffsFolder = f.lib.makeFolder(QStringLiteral("3-RIFFS - ALL"));
    folders.UnusedRiffsFolder = f.lib.makeFolder(QStringLiteral("4-RIFFS - UNUSED"));
    f.makeRiff(12);
    SongRiff &riff = f.open();
    QCOMPARE(riff.Slot.size(), 12);
    QCOMPARE(arrows(f), arrowsOfRiff(12));
    // The page's first screen is shown, and the new slot lands far below it.
    QCOMPARE(f.bar()->value(), 0);

    QTemporaryDir outside;
    const QString chosen = outside.filePath(source);
    QFile out(chosen);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    f.fakes.fileDialogs.pick(chosen);
    if (link)
        f.w().riffSlots().CreateExternalFileLinkSlot();
    else
        f.w().libraryStorage().ImportToCurrentRiff();
    QVERIFY2(f.fakes.messageDialog.requests().isEmpty(),
             qPrintable(f.fakes.messageDialog.requests().value(0).message));
    QVERIFY(QFileInfo::exists(QDir(f.folder).filePath(copy)));

    // Before any later turn of the event loop: the layout pass ran with the new slot.
    QCOMPARE(riff.Slot.size(), 13);
    QCOMPARE(riff.Slot.last()->Type, type);
    QCOMPARE(QFileInfo(riff.Slot.last()->SlotFile).fileName(), copy);
    QCOMPARE(f.sc().slotCount(), 13);
    QCOMPARE(misplaced(f), QString());
    QCOMPARE(arrows(f), arrowsOfRiff(13));
    const int V = f.page()->height();
    QVERIFY(f.bar()->maximum() > 0);
    QCOMPARE(f.bar()->value(), f.bar()->maximum());
    const int top = f.w().riffPage().FirstPixelOfSlot(*riff.Slot.last());
    QVERIFY2(top >= 0 && top + riff.Slot.last()->Height <= V, qPrintable(QString::number(top)));
    // Its arrows are on its band, not left where they were made (over the first slot).
    QVERIFY(f.sc().SlotMoveUpButton(12)->isVisibleTo(f.page()));
    QCOMPARE(f.sc().SlotMoveDownButton(12)->pos(), QPoint(f.page()->width() - 18,
                                                         top + riff.Slot.last()->Height - 14
                                                             - (type == QLatin1String("Transcription") && riff.Slot.last()->IsBeingEdited
                                                                    ? SlotGeometry::TranscriptionEditExtra : 0)));
    if (type == QLatin1String("Note")) {
        QVERIFY(!f.w().riffSlots().isNotePending(12));
        QVERIFY(f.sc().SlotTextField(12)->isVisibleTo(f.page()));
    }

    // Later turns change nothing, and the page is the one reopening the riff gives.
    QCoreApplication::processEvents();
    QCOMPARE(misplaced(f), QString());
    const int height = riff.Slot.last()->Height;
    SongRiff &again = f.open();
    QCOMPARE(again.Slot.size(), 13);
    f.w().riffSlots().ensureNoteLoaded(12);
    QCOMPARE(again.Slot.last()->Height, height);
    QCOMPARE(arrows(f), arrowsOfRiff(13));
}

// Removing a slot and moving one lay the page out the same way.
void PageLayoutTest::removedAndMovedSlotsAreLaidOut()
{
    Fixture f;
    f.makeRiff(12);
    SongRiff &riff = f.open();
    f.bar()->setValue(f.bar()->maximum());
    QCoreApplication::processEvents();
    f.w().riffSlots().RemoveSlotFromSongRiff(11);
    QCOMPARE(riff.Slot.size(), 11);
    QCOMPARE(misplaced(f), QString());
    QCOMPARE(arrows(f), arrowsOfRiff(11));
    f.w().riffSlots().RemoveSlotFromSongRiff(0);
    QCOMPARE(misplaced(f), QString());
    QCOMPARE(arrows(f), arrowsOfRiff(10));
    f.w().riffSlots().MoveSlotDown(0);
    QCOMPARE(f.w().state().SelectedSongRiff->Slot.size(), 10);
    QCOMPARE(misplaced(f), QString());
    QCOMPARE(arrows(f), arrowsOfRiff(10));
}

enum class InkChange { HighNoteAdded, HighNoteTakenAway, PageNarrowed, PageWidened, ScrolledIntoView, SlotRemovedAbove,
                       TranscriptionImported };
Q_DECLARE_METATYPE(InkChange)

// Every transcription in view has the room its ink needs for what it holds now at the page's
// present width, and the page is laid out for it; returns what is wrong, or an empty text.
QString staleInkRoom(Fixture &f)
{
    const SongRiff &riff = *f.w().state().SelectedSongRiff;
    const int V = f.page()->height();
    const int W = f.page()->width();
    int top = -f.bar()->value();
    for (int i = 0; i < riff.Slot.size(); ++i) {
        const RiffSlot &slot = *riff.Slot[i];
        if (isType(slot, "Transcription") && top + slot.Height > 0 && top < V) {
            const TranscriptionRoom room = transcriptionInkRoom(f.w().pictures(), slot, W);
            if (slot.inkRoomAbove != room.above || slot.inkRoomBelow != room.below
                || slot.inkRoomBetween != room.between || slot.columnsGivenUp != room.columnsGivenUp)
                return QStringLiteral("slot %1 has room %2/%3 (%4 between, %5 columns given up) for ink needing "
                                      "%6/%7 (%8 between, %9 columns given up)")
                    .arg(i).arg(slot.inkRoomAbove).arg(slot.inkRoomBelow).arg(slot.inkRoomBetween.size())
                    .arg(slot.columnsGivenUp).arg(room.above).arg(room.below).arg(room.between.size())
                    .arg(room.columnsGivenUp);
        }
        top += slot.Height;
    }
    return misplaced(f);
}

void PageLayoutTest::inkRoomFollowsItsTranscription_data()
{
    QTest::addColumn<InkChange>("change");
    QTest::addColumn<bool>("roomAbove"); // the transcription in question needs room above afterwards
    QTest::newRow("a high note added by an edit") << InkChange::HighNoteAdded << true;
    QTest::newRow("the high note taken away by an edit") << InkChange::HighNoteTakenAway << false;
    QTest::newRow("the page made narrower") << InkChange::PageNarrowed << true;
    QTest::newRow("the page made wider") << InkChange::PageWidened << true;
    QTest::newRow("scrolled into view") << InkChange::ScrolledIntoView << true;
    QTest::newRow("a slot above removed") << InkChange::SlotRemovedAbove << true;
    QTest::newRow("a transcription imported") << InkChange::TranscriptionImported << true;
}

// The room a transcription's ink takes is measured once for what it holds and the page's width:
// whatever changes either is laid out with fresh room, and so is a band that comes into view.
void PageLayoutTest::inkRoomFollowsItsTranscription()
{
    QFETCH(InkChange, change);
    QFETCH(bool, roomAbove);
    Fixture f;
    installTranscriptionPictures(f.pictures);
    LibraryFolders &folders = f.w().state();
    folders.CompletedSongsFolder = f.lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = f.lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.AllRiffsFolder = f.lib.makeFolder(QStringLiteral("3-RIFFS - ALL"));
    folders.UnusedRiffsFolder = f.lib.makeFolder(QStringLiteral("4-RIFFS - UNUSED"));
    // Slot 2 in view, with enough notes for two staff lines on a narrow page; slot 12 below the
    // first screen, between long notes.
    f.write(QStringLiteral("1-Note.rtf"), noteOfLines(2));
    f.write(QStringLiteral("2-Transcription.tab"), transcriptionFile(40, change != InkChange::HighNoteAdded));
    for (int n = 3; n <= 11; ++n)
        f.write(QString::number(n) + QStringLiteral("-Note.rtf"), noteOfLines(12));
    f.write(QStringLiteral("12-Transcription.tab"), transcriptionFile(4, true));
    SongRiff &riff = f.open();
    QCOMPARE(riff.Slot.size(), 12);
    QCOMPARE(staleInkRoom(f), QString());
    RiffSlot *slot = riff.Slot[1].get();
    const int before = slot->Height;

    switch (change) {
    case InkChange::HighNoteAdded:
        slot->TranscriptionItem << element(QStringLiteral("Whole Note"), 2, 31);
        f.w().riffPage().requestLayout();
        break;
    case InkChange::HighNoteTakenAway:
        slot->TranscriptionItem.removeLast();
        f.w().riffPage().requestLayout();
        break;
    case InkChange::PageNarrowed:
    case InkChange::PageWidened: {
        const int width = change == InkChange::PageNarrowed ? 700 : 1600;
        f.w().resize(f.w().width() - f.page()->width() + width, f.w().height());
        break;
    }
    case InkChange::ScrolledIntoView:
        slot = riff.Slot[11].get();
        // Until the last slot is in view (notes read on the way take their own heights).
        for (int tries = 0; tries < 5 && f.bar()->value() != f.bar()->maximum(); ++tries)
            f.bar()->setValue(f.bar()->maximum());
        break;
    case InkChange::SlotRemovedAbove:
        f.w().riffSlots().RemoveSlotFromSongRiff(0);
        break;
    case InkChange::TranscriptionImported: {
        QTemporaryDir outside;
        const QString chosen = outside.filePath(QStringLiteral("Tune.tab"));
        QFile out(chosen);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(transcriptionFile(4, true)) > 0);
        out.close();
        f.fakes.fileDialogs.pick(chosen);
        f.w().libraryStorage().ImportToCurrentRiff();
        QVERIFY2(f.fakes.messageDialog.requests().isEmpty(), qPrintable(f.fakes.messageDialog.requests().value(0).message));
        QCOMPARE(riff.Slot.size(), 13);
        slot = riff.Slot.last().get();
        break;
    }
    }
    QTRY_VERIFY(f.w().controls().ResizeEditFieldTimer->isActive() == false);
    QCoreApplication::processEvents();
    QCOMPARE(staleInkRoom(f), QString());
    QCOMPARE(slot->inkRoomAbove > 0, roomAbove);
    if (change == InkChange::HighNoteAdded || change == InkChange::HighNoteTakenAway)
        QCOMPARE(slot->Height > before, change == InkChange::HighNoteAdded);
    // Painting the page changes neither a band nor a control.
    const QList<int> bands = heights(riff);
    f.page()->grab();
    QCOMPARE(heights(riff), bands);
    QCOMPARE(staleInkRoom(f), QString());
}
