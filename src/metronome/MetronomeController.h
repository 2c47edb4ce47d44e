#pragma once

namespace lumicord {

class Window1;

/// The main window's side of the metronome: the metronome button, the link to beatkeeper and its
/// timers, and the timer that closes the window once beatkeeper was told to quit. The link is not
/// built yet: until it is, nothing is launched or sent.
class MetronomeController {
public:
    explicit MetronomeController(Window1 &window);

    /// Opens or closes the metronome window; returns whether the button flips (not yet).
    bool MetronomeButton_Action();
    /// Connects to beatkeeper once it had time to start.
    void metronomeInitializationTimer_Action();
    /// Tells beatkeeper that the program still runs.
    void metronomeHeartBeatTimer_Action();
    /// Lets the window close and closes it again.
    void ShutdownTimer_Action();
    /// Launches beatkeeper and arms the connection timer.
    void SetupMetronome();
    /// Tells beatkeeper to quit ("Quit,0").
    void sendQuit();

private:
    Window1 &mWindow;
};

} // namespace lumicord
