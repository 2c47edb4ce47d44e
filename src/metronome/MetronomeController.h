#pragma once

#include "metronome/MetronomeLink.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace lumicord {

class MetronomeWindow;
class Window1;

/// The main window's side of the metronome: the link to beatkeeper and its timers, the
/// metronome button that opens and closes the metronome window, and the timer that closes the
/// main window once beatkeeper was told to quit.
class MetronomeController {
public:
    explicit MetronomeController(Window1 &window);
    /// Closes the metronome windows, then the link ends beatkeeper and removes its socket.
    ~MetronomeController();

    /// Opens a new metronome window when the button is off, or asks the open one to close;
    /// returns true: the button flips. An opening while beatkeeper does not run starts it again
    /// and, the first time, tells the user what went wrong.
    bool MetronomeButton_Action();
    /// Connects to beatkeeper, once, a while after it was started.
    void metronomeInitializationTimer_Action();
    /// Tells beatkeeper that the program still runs, while connected.
    void metronomeHeartBeatTimer_Action();
    /// Lets the window close and closes it.
    void ShutdownTimer_Action();
    /// Starts beatkeeper and arms the connection timer; nothing when beatkeeper is not there.
    void SetupMetronome();
    /// Tells beatkeeper to quit ("Quit,0"), connected or not.
    void sendQuit();

    /// The link to beatkeeper, for the main window's lifetime.
    MetronomeLink &metronomeSocket() { return mLink; }

private:
    bool startPlayer();
    void tellProblem(MetronomeLink::Problem problem, const QString &detail);
    void metronomeWindowClosed(MetronomeWindow *closed);

    Window1 &mWindow;
    MetronomeLink mLink;
    QList<QPointer<MetronomeWindow>> mWindows; ///< the last one opened and any still closing
    /// The problem the user was last told of; cleared once the link has worked again.
    MetronomeLink::Problem mToldProblem = MetronomeLink::Problem::None;
};

} // namespace lumicord
