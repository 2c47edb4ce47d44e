/*
 * Drives the metronome from the main window's button and timers. A start launches the player
 * through the link and arms a timer whose action makes the connection; while that connection
 * stands, the heartbeat action writes to the player. The button either opens a window on the same
 * link or closes the current one, and the window's closed signal comes back here to reset the
 * button. A closing window can overlap a newer one, so the list holds both while the shared state
 * names only the latest.
 */
#include "metronome/MetronomeController.h"

#include "metronome/MetronomeProtocol.h"
#include "metronome/MetronomeWindow.h"
#include "platform/ports/Ports.h"
#include "shell/CanvasToggleButton.h"
#include "shell/Window1.h"
#include "shell/WindowMenu.h"

#include <QDir>
#include <QTimer>

namespace lumicord {

MetronomeController::MetronomeController(Window1 &window)
    : mWindow(window)
{
}

MetronomeController::~MetronomeController()
{
    mWindow.state().theMetronomeWindow = nullptr;
    // The windows were handed the link, a member that is destroyed after this body, so they have
    // to go first.
    for (const QPointer<MetronomeWindow> &open : std::as_const(mWindows))
        delete open.data();
}

void MetronomeController::SetupMetronome()
{
    startPlayer();
}

bool MetronomeController::startPlayer()
{
    if (!mLink.launch())
        return false;
    mWindow.controls().metronomeInitializationTimer->start();
    return true;
}

void MetronomeController::metronomeInitializationTimer_Action()
{
    // Does nothing unless a launch still awaits its one attempt, so an extra tick is harmless.
    mLink.connectToPlayer();
}

void MetronomeController::metronomeHeartBeatTimer_Action()
{
    if (!mLink.isConnected())
        return;
    mLink.write(MetronomeProtocol::message(MetronomeKey::Heartbeat, 0));
    // A working connection ends the silence about the last problem: if the same one comes back
    // later, the user is told again.
    mToldProblem = MetronomeLink::Problem::None;
}

void MetronomeController::ShutdownTimer_Action()
{
    // Set before close(), which delivers the close event before it returns.
    mWindow.state().WindowShouldClose = true;
    mWindow.close();
}

void MetronomeController::sendQuit()
{
    mLink.quit();
}

bool MetronomeController::MetronomeButton_Action()
{
    MetronomeWindow *current = mWindow.state().theMetronomeWindow;
    if (mWindow.controls().MetronomeButton->Value) {
        // Refused at first: the window stops the clicks and closes itself a second later.
        if (current)
            current->close();
        return true;
    }

    if (!mLink.isRunning()) {
        // beatkeeper is missing, could not start or has ended: each opening tries again.
        MetronomeLink::Problem problem = mLink.problem();
        // Problem and detail are read before the restart because a successful launch() resets
        // them: a player that had ended would otherwise be restarted without a word. When the
        // restart itself fails, the newer reason replaces them.
        QString detail = mLink.problemDetail();
        if (!startPlayer()) {
            problem = mLink.problem();
            detail = mLink.problemDetail();
        }
        tellProblem(problem, detail);
    }

    // A window that has closed goes now; one still closing goes once it has.
    for (const QPointer<MetronomeWindow> &open : std::as_const(mWindows)) {
        if (open && !open->isVisible())
            open->deleteLater();
    }
    // Entries are dropped only after their deletion was scheduled, as the list is what still
    // tracks them. The shared pointer may name one of these windows; it is replaced below, before
    // control returns to the event loop.
    mWindows.removeIf([](const QPointer<MetronomeWindow> &open) { return !open || !open->isVisible(); });

    auto *window = new MetronomeWindow(mLink, *mWindow.ports().clock, mWindow);
    mWindows.append(window);
    mWindow.state().theMetronomeWindow = window;
    // With the window as context object, the connection goes when the window does, so the captured
    // pointer is not used after that.
    QObject::connect(window, &MetronomeWindow::closed, window, [this, window] { metronomeWindowClosed(window); });
    // Its bottom right corner 50 pixels inside the main window's.
    const QRect main = mWindow.geometry();
    const QSize size = MetronomeWindow::ContentSize;
    // Uses left plus width since QRect::right() is one less: a main window at 100, 1000 wide, puts
    // the right edge at 1050.
    window->setGeometry(main.left() + main.width() - size.width() - 50,
                        main.top() + main.height() - size.height() - 50, size.width(), size.height());
    window->show();
    mWindow.windowMenu().Add(window);
    return true;
}

void MetronomeController::metronomeWindowClosed(MetronomeWindow *closed)
{
    if (closed != mWindow.state().theMetronomeWindow) {
        // A window that finished closing after a newer one opened: the button is the newer one's.
        mWindows.removeAll(QPointer<MetronomeWindow>(closed));
        // Deferred because this runs inside the window's own signal. The current window is not
        // deleted on the path below; the next opening or the destructor does that.
        closed->deleteLater();
        return;
    }
    CanvasToggleButton *button = mWindow.controls().MetronomeButton;
    button->Value = false;
    button->update();
}

void MetronomeController::tellProblem(MetronomeLink::Problem problem, const QString &detail)
{
    // Only the last kind told is remembered, so NotFound, CannotStart, NotFound gives three
    // dialogs, but NotFound twice in a row gives one.
    if (problem == MetronomeLink::Problem::None || problem == mToldProblem)
        return;
    mToldProblem = problem;
    MessageDialogRequest request;
    request.icon = MessageIcon::Caution;
    const QString rest = QStringLiteral("Everything else in Lumicord works as usual.");
    switch (problem) {
    case MetronomeLink::Problem::NotFound:
        request.message = QStringLiteral("The metronome cannot play: its player, beatkeeper, was not found.");
        // The two-argument arg() fills both places in one pass, so a "%2" within the path stays as
        // it is.
        request.explanation = QStringLiteral("Lumicord looks for it at \"%1\". %2").arg(QDir::toNativeSeparators(detail), rest);
        break;
    case MetronomeLink::Problem::CannotStart:
        request.message = QStringLiteral("The metronome cannot play: its player, beatkeeper, could not be started.");
        request.explanation = QStringLiteral("%1. %2").arg(detail, rest);
        break;
    case MetronomeLink::Problem::Ended:
        request.message = QStringLiteral("The metronome's player, beatkeeper, had stopped (%1).").arg(detail);
        request.explanation = QStringLiteral(
            "It is being started again: the metronome is ready a few seconds after its window opens.");
        break;
    case MetronomeLink::Problem::None:
        return;
    }
    mWindow.ports().messageDialog->showModal(request);
}

} // namespace lumicord
