/*
 * Checks the Window menu and the About box against a whole application started on fake ports. The
 * tests drive it as a user would, through menu items and window entries, and then look at the
 * windows themselves. Which window is active decides the checked entry and what Zoom and Minimize
 * act on, so tests of these set the active window and request a menu update before reading. The
 * drawing test builds the About box alone and examines its pixels, and the last test checks pure
 * arithmetic.
 */
#include "library/Preferences.h"
#include "platform/fakes/FakePorts.h"
#include "services/PrefsWindow.h"
#include "services/ServicesController.h"
#include "shell/AboutBoxWindow.h"
#include "shell/App.h"
#include "shell/AppVersion.h"
#include "shell/Canvas.h"
#include "shell/MenuBar1.h"
#include "shell/PictureStore.h"
#include "shell/ShellPictures.h"
#include "shell/Window1.h"
#include "shell/WindowMenu.h"

#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace lumicord;

namespace {

// The member order matters: app is built from the ports moved out of fakes, so fakes must be
// declared first. It is also destroyed last, and its screens stay reachable for the tests after
// the move.
struct FakeApp {
    FakeApp()
        : fakes(makeFakePorts())
        , app(std::move(fakes.ports))
    {
        // The preferences object is dropped before the first Prefs() call, so the setting below
        // lands in the one the application then reads. Both steps have to come before start().
        Preferences::setPrefs(nullptr);
        // No mailing-list offer in the way.
        Preferences::Prefs().Set(QStringLiteral("JoinedeList"), true);
        app.start();
    }
    // Usable only after start(), since the window pointer is dereferenced without a check.
    Window1 &w() { return *app.window(); }
    FakePorts fakes;
    App app;
};

// The Window menu's entries as "text" or "text*" for the checked one.
QStringList entries(Window1 &w)
{
    // The update comes first because the entries and their check marks are brought into line with
    // the open windows there.
    w.requestMenuUpdate();
    QStringList texts;
    for (QAction *action : w.windowMenu().entries())
        texts << action->text() + (action->isChecked() ? "*" : "");
    return texts;
}

} // namespace

class WindowMenuTest : public QObject {
    Q_OBJECT
private slots:
    void entriesFollowTheWindows();
    void zoomAndMinimizeFollowTheFrontWindow();
    void aboutBoxIsDrawnAsDesigned();
    void aboutBoxPlace();
    void minimisedWindowComesBack_data();
    void minimisedWindowComesBack();
};

void WindowMenuTest::minimisedWindowComesBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("bringBy"); // a menu item, or "entry" for the window's Window menu entry
    // The item's name ends in the single ellipsis character, not in three dots; choose() is given
    // exactly this text.
    QTest::newRow("Preferences, Edit > Preferences...") << "prefs" << "EditPreferences\u2026";
    QTest::newRow("Preferences, Window menu") << "prefs" << "entry";
    QTest::newRow("About box, Help > About") << "about" << "HelpAboutLumicord";
    QTest::newRow("About box, Window menu") << "about" << "entry";
    QTest::newRow("main window, Window menu") << "main" << "entry";
}

void WindowMenuTest::minimisedWindowComesBack()
{
    QFETCH(QString, window);
    QFETCH(QString, bringBy);
    FakeApp a;
    Window1 &w = a.w();
    // Both windows are opened in every row, so the target exists whichever one is named and the
    // menu holds three entries.
    QVERIFY(w.menuBar1().choose(QStringLiteral("EditPreferences\u2026")));
    QVERIFY(w.menuBar1().choose(QStringLiteral("HelpAboutLumicord")));
    // The casts give the three branches one common pointer type, which the conditional operator
    // needs.
    QWidget *target = window == "prefs" ? static_cast<QWidget *>(w.services().prefsWindow())
        : window == "about"             ? static_cast<QWidget *>(a.app.aboutBox())
                                        : static_cast<QWidget *>(&w);
    QVERIFY(target && target->isVisible());
    target->showMinimized();
    QTRY_VERIFY(target->isMinimized());

    // The target's index in windows() picks the action in entries(), so the two lists have to keep
    // the same order. A window not in the list would give -1, which at() does not accept.
    if (bringBy == "entry")
        w.windowMenu().entries().at(int(w.windowMenu().windows().indexOf(target)))->trigger();
    else
        QVERIFY(w.menuBar1().choose(bringBy));
    QVERIFY(!target->isMinimized());
    QVERIFY(target->isVisible());
}

void WindowMenuTest::entriesFollowTheWindows()
{
    FakeApp a;
    Window1 &w = a.w();
    QApplication::setActiveWindow(&w);
    QCOMPARE(entries(w), (QStringList{"Lumicord*"}));

    QVERIFY(w.menuBar1().choose("HelpAboutLumicord"));
    // A QPointer turns null when its object is deleted, which lets the test below see the box go
    // without touching a dangling pointer.
    QPointer<AboutBoxWindow> box = a.app.aboutBox();
    QVERIFY(box && box->isVisible());
    QApplication::setActiveWindow(box);
    QCOMPARE(entries(w), (QStringList{"Lumicord", "About Lumicord*"}));

    // A second request brings the same box back: no second entry.
    QVERIFY(w.menuBar1().choose("HelpAboutLumicord"));
    QCOMPARE(a.app.aboutBox(), box.data());
    QCOMPARE(entries(w).size(), 2);

    // Choosing an entry brings its window to the front.
    QApplication::setActiveWindow(&w);
    QCOMPARE(entries(w), (QStringList{"Lumicord*", "About Lumicord"}));
    w.windowMenu().entries().at(1)->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), box.data());

    // Closed, the box and its entry go; the next request makes a new one.
    box->close();
    // Closing must delete the box, not just hide it. The deletion may come in a later turn of the
    // event loop, so the test waits before it counts entries.
    QTRY_VERIFY(!box);
    QCOMPARE(entries(w).size(), 1);
    QVERIFY(w.menuBar1().choose("HelpAboutLumicord"));
    QVERIFY(a.app.aboutBox());
    QCOMPARE(entries(w).size(), 2);
}

void WindowMenuTest::zoomAndMinimizeFollowTheFrontWindow()
{
    FakeApp a;
    Window1 &w = a.w();
    // The available area begins 25 pixels down the screen, which makes a zoom to the available
    // area differ from one to the full screen.
    a.fakes.screens.setScreens({{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}});
    MenuBar1 &bar = w.menuBar1();
    QApplication::setActiveWindow(&w);
    w.requestMenuUpdate();
    QVERIFY(bar.item("WindowZoom")->isEnabled());
    QVERIFY(bar.item("WindowMinimize")->isEnabled());

    const QRect before = w.geometry();
    QVERIFY(bar.choose("WindowZoom"));
    // geometry() leaves out the window frame and frameGeometry() includes it, so the difference of
    // the tops is the title bar's height. The zoomed content must start below the bar, at 25 plus
    // that height.
    const int titleBar = w.geometry().top() - w.frameGeometry().top();
    QCOMPARE(w.geometry().left(), 0);
    QCOMPARE(w.geometry().top(), 25 + titleBar);
    QVERIFY(bar.choose("WindowZoom"));
    QCOMPARE(w.geometry(), before);

    // The About box has neither a zoom box nor a minimise box.
    QVERIFY(bar.choose("HelpAboutLumicord"));
    AboutBoxWindow *box = a.app.aboutBox();
    QApplication::setActiveWindow(box);
    w.requestMenuUpdate();
    QVERIFY(!bar.item("WindowZoom")->isEnabled());
    // Unlike Zoom, the Minimize item stays enabled for the About box. Its action reports true as
    // handled and leaves the box as it is.
    QVERIFY(bar.item("WindowMinimize")->isEnabled());
    QVERIFY(w.WindowMinimize_Action());
    QVERIFY(!box->isMinimized());
    QVERIFY(!WindowMenu::canMinimize(box));
    QVERIFY(WindowMenu::canMinimize(&w));
}

void WindowMenuTest::aboutBoxIsDrawnAsDesigned()
{
    PictureStore pictures;
    // The pictures are added before the box is built from the store.
    addShellPictures(pictures);
    AboutBoxWindow box(pictures);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Lumicord"));
    QCOMPARE(box.size(), QSize(600, 162));
    // Equal minimum and maximum sizes mean that the box cannot be resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.VersionText->text(), "Version " + AppVersion::ShortVersion());
    QCOMPARE(box.StaticText1->text(), QStringLiteral("Lumicord"));
    QCOMPARE(box.StaticText2->text(), QStringLiteral("TM"));
    QCOMPARE(box.StaticText1->geometry(), QRect(167, 14, 407, 61));
    QCOMPARE(box.StaticText2->geometry(), QRect(506, 21, 28, 20));
    QCOMPARE(box.VersionText->geometry(), QRect(233, 107, 341, 20));
    QCOMPARE(box.Canvas1->geometry(), QRect(1, 1, 160, 160));

    QImage image = box.grab().toImage();
    // On a screen with a higher pixel ratio the grab is larger than 600 by 162. Resetting the
    // ratio and scaling back gives one pixel per design unit, so design coordinates can index the
    // image.
    image.setDevicePixelRatio(1);
    image = image.scaled(600, 162);
    const QColor background = image.pixelColor(590, 150);
    // Where ink other than the background lies, and where the name's blue lies.
    const auto inkIn = [&](const QRect &area, const std::function<bool(QColor)> &match) {
        // Starts as a null rectangle and grows to the smallest one around all matching pixels;
        // with no match it stays empty. right() and bottom() are inclusive, hence the <= in both
        // loops.
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (match(image.pixelColor(x, y)))
                    found |= QRect(x, y, 1, 1);
            }
        }
        return found;
    };
    const QColor blue(0x47, 0x6D, 0xA8);
    // The match is exact, so blended edge pixels do not count. The whole image is searched, so
    // blue drawn outside the label also makes the next check fail.
    const QRect name = inkIn(image.rect(), [&](QColor c) { return c == blue; });
    QVERIFY(!name.isEmpty());
    // The label's last column is 167 + 407 - 1 = 573, from which the right margin is measured
    // below; the margins may differ by 2.
    QVERIFY(QRect(167, 14, 407, 61).contains(name));
    // Centred in its place.
    QVERIFY(qAbs((name.left() - 167) - (573 - name.right())) <= 2);
    // The icon fills its square; the version line and "TM" have ink in their places.
    QVERIFY(inkIn(QRect(1, 1, 160, 160), [&](QColor c) { return c != background; }).width() > 120);
    QVERIFY(!inkIn(QRect(233, 107, 341, 20), [&](QColor c) { return c != background; }).isEmpty());
    QVERIFY(!inkIn(QRect(506, 21, 28, 20), [&](QColor c) { return c != background; }).isEmpty());
    // Nothing outside the four controls.
    QVERIFY(inkIn(QRect(167, 80, 60, 80), [&](QColor c) { return c != background; }).isEmpty());
}

void WindowMenuTest::aboutBoxPlace()
{
    // Centred over the riff page, 150 pixels below the window's top, wherever the window is.
    QCOMPARE(aboutBoxPosition(QRect(100, 50, 1242, 862), QRect(283, 182, 944, 633)), QPoint(555, 200));
    // The box is 600 wide, so its left is the page's middle less 300: -900 + 283 + 472.5 - 300 =
    // -444.5, which becomes -444. The top is -20 + 150 = 130, and negative positions are kept, not
    // moved onto a screen.
    QCOMPARE(aboutBoxPosition(QRect(-900, -20, 1242, 862), QRect(283, 182, 945, 633)), QPoint(-444, 130));
}

LUMICORD_TEST_MAIN_WIDGETS(WindowMenuTest)
#include "tst_window_menu.moc"
