#pragma once

#include "metronome/MetronomeSettings.h"
#include "metronome/StartupBurst.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;

namespace lumicord {

class Canvas;
class ClockPort;
class MetronomeLink;
class TextField;

/// The metronome window's controls and timers; each carries its name as its object name.
struct MetronomeWindowControls {
    QPushButton *SButton = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QSlider *BeatSlider = nullptr;
    TextField *BPM = nullptr;
    QWidget *LittleArrows1 = nullptr;
    QToolButton *LittleArrowUp = nullptr;
    QToolButton *LittleArrowDown = nullptr;
    QLabel *StaticText7 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *StaticText1 = nullptr;
    QSlider *Slider2 = nullptr;
    QLabel *StaticText2 = nullptr;
    QSlider *Slider3 = nullptr;
    QLabel *StaticText3 = nullptr;
    QSlider *Slider4 = nullptr;
    QLabel *StaticText6 = nullptr;
    QComboBox *PopupMenu1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QComboBox *InstrumentSelector = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    Canvas *Rectangle1 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLineEdit *EditField2 = nullptr;
    QPushButton *BevelButton1 = nullptr;
    QTimer *SendTempoTimer = nullptr;
    QTimer *ShutdownTimer = nullptr;
    QTimer *metronomeStartupInitializationThread = nullptr; ///< steps the opening burst every 1 ms
};

/// The user's panel for the metronome, floating above the main window: tempo, the three click
/// volumes, the bar length, half beats, the click sound, tap tempo, and start and stop. Every
/// change goes to beatkeeper at once as one message; only the tempo slider's wait for the next
/// turn of the event loop. Each opening is a new window with the initial values, which it sends
/// as soon as beatkeeper is connected; closing it stops the clicks.
class MetronomeWindow : public QWidget {
    Q_OBJECT
public:
    /// Size of the window's content area.
    static constexpr QSize ContentSize{202, 499};

    /// A window that writes to `link`, takes tap times from `clock` and hands the keyboard focus
    /// back to `mainWindow`, above which it floats.
    MetronomeWindow(MetronomeLink &link, const ClockPort &clock, QWidget &mainWindow);
    ~MetronomeWindow() override;

    const MetronomeWindowControls &controls() const { return mControls; }
    /// The settings as the controls hold them now.
    MetronomeSettings settings() const;

    bool MetronomeRunning = false; ///< from a "Start" the button sent until its next "Stop"
    qint64 LastTap = 0;            ///< clock reading at the previous tap; 0 before the first
    int Pitch = 85;                ///< note of the chosen click sound
    int Initialized = 0;           ///< 1 once the opening burst has gone out: Start works from then
    bool WindowShouldClose = false; ///< lets the next close request through

    /// Checks the typed tempo, keeps it within the range and moves the slider to it.
    void BPM_LostFocus();
    /// Return ends the editing of the tempo (the main window takes the keys); never consumes a key.
    bool BPM_KeyDown(const QString &key);
    /// Steps the typed tempo a tenth up.
    void LittleArrows1_Up();
    /// Steps the typed tempo a tenth down.
    void LittleArrows1_Down();
    /// Shows the slider's tempo in the field and sends it on the next turn of the event loop.
    void BeatSlider_ValueChanged();
    /// Sends the first beat's volume.
    void Slider2_ValueChanged();
    /// Sends the other beats' volume.
    void Slider3_ValueChanged();
    /// Sends the half beats' volume.
    void Slider4_ValueChanged();
    /// Sends the bar length of the chosen time signature.
    void PopupMenu1_Change();
    /// Sends whether half beats click.
    void CheckBox1_Action();
    /// Takes the first sound's note.
    void InstrumentSelector_Open();
    /// Takes the chosen sound's note and sends it.
    void InstrumentSelector_Change();
    /// A tap: shows the tempo of the last two taps when it is in range and enables "Use".
    void Rectangle1_MouseDown();
    /// Takes the tapped tempo as the tempo.
    void BevelButton1_Action();
    /// Starts or stops the clicks; does nothing before the opening burst has gone out.
    void SButton_Action();
    /// Sends the tempo the slider holds.
    void SendTempoTimer_Action();
    /// Lets the window close and closes it.
    void ShutdownTimer_Action();
    /// One turn of the opening burst.
    void metronomeStartupInitializationThread_Run();
    /// Starts the opening burst.
    void Event_Open();
    /// Stops the clicks and refuses the close; the window closes itself a second later.
    bool Event_CancelClose();
    /// The window has closed.
    void Event_Close();

signals:
    /// The window has closed for good.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void send(const QByteArray &message);
    void giveFocusToMainWindow();

    MetronomeLink &mLink;
    const ClockPort &mClock;
    QWidget &mMainWindow;
    MetronomeWindowControls mControls;
    StartupBurst mBurst;
};

} // namespace lumicord
