/*
 * Builds the metronome panel and turns the signals of its controls into messages written to the
 * link. The tempo is held twice: the field keeps text that may have tenths, the slider the whole
 * number that is sent. Edits, arrow steps and taps go through the field to the slider, and a
 * change of the slider rewrites the field and starts the send timer. The constructor starts a
 * repeating timer that steps the opening burst, and Start works only after that burst is sent.
 * Closing takes two passes through closeEvent(), a second apart.
 */
#include "metronome/MetronomeWindow.h"

#include "metronome/MetronomeLink.h"
#include "metronome/MetronomeProtocol.h"
#include "metronome/TempoEntry.h"
#include "platform/ports/ClockPort.h"
#include "shell/Canvas.h"
#include "shell/Fonts.h"
#include "shell/TextField.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace lumicord {

namespace {

QFont captionFont()
{
    QFont font = systemFont(13);
    font.setBold(true);
    return font;
}

QFont labelFont()
{
    QFont font = systemFont(12);
    font.setBold(true);
    return font;
}

QFont textFont()
{
    // The weight is set, not left to the parent: a control inside a group box would otherwise
    // take the box's bold caption weight.
    QFont font = systemFont(12);
    font.setBold(false);
    return font;
}

// Names a control, gives it its font and places it in its parent.
template <typename Control>
Control *placed(Control *control, const char *name, const QFont &font, const QRect &rect)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(font);
    control->setGeometry(rect);
    return control;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &caption, const QRect &rect)
{
    return placed(new QGroupBox(caption, parent), name, captionFont(), rect);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &rect)
{
    return placed(new QLabel(text, parent), name, labelFont(), rect);
}

QSlider *slider(QWidget *parent, const char *name, int minimum, int maximum, int value, const QRect &rect)
{
    auto *s = placed(new QSlider(Qt::Horizontal, parent), name, textFont(), rect);
    // The range comes before the value: a new QSlider spans 0 to 99 and would cut a volume of 127
    // down to 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

QTimer *timer(QObject *parent, const char *name, int milliseconds, bool singleShot)
{
    // The timer is created stopped; it runs only once something calls start() on it.
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(milliseconds);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

// The link, clock and main window are held by reference and must outlive this window. The burst's
// hooks capture this but run only from step(), by which time the controls they read exist.
MetronomeWindow::MetronomeWindow(MetronomeLink &link, const ClockPort &clock, QWidget &mainWindow)
    : QWidget(&mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mLink(link)
    , mClock(clock)
    , mMainWindow(mainWindow)
    , mBurst(clock, StartupBurst::Hooks{
                        [this] { return mLink.isConnected(); },
                        [this] { return mLink.connectionPending(); },
                        [this] { return settings(); },
                        [this](const QByteArray &message) { send(message); },
                    })
{
    setObjectName(QStringLiteral("MetronomeWindow"));
    setWindowTitle(QStringLiteral("Metronome"));
    // The controls are placed at fixed coordinates with no layout, so the size is fixed to match:
    // a box 186 wide at x 8 leaves 8 on the right of 202.
    setFixedSize(ContentSize);
    setFont(textFont());
    // The controls come first because Event_Open() starts a timer created there, and the note is
    // set before the burst can read it through settings().
    createControls();
    InstrumentSelector_Open();
    Event_Open();
}

// The controls and timers are deleted by Qt through their parents; mControls only points at them
// and owns nothing.
MetronomeWindow::~MetronomeWindow() = default;

// Each control gets its initial value before its signal is connected, so building the window runs
// no handler and sends nothing. The initial values reach the link through the opening burst
// instead.
void MetronomeWindow::createControls()
{
    MetronomeWindowControls &c = mControls;

    c.SButton = placed(new QPushButton(QStringLiteral("Start"), this), "SButton", textFont(), {51, 12, 100, 22});
    connect(c.SButton, &QPushButton::clicked, this, [this] { SButton_Action(); });

    c.GroupBox1 = group(this, "GroupBox1", QStringLiteral("Tempo"), {8, 44, 186, 88});
    c.BeatSlider = slider(c.GroupBox1, "BeatSlider", kMinimumTempo, kMaximumTempo, 80, {10, 26, 166, 22});
    c.BeatSlider->setSingleStep(1);
    c.BeatSlider->setPageStep(20);
    // With tracking on, each step of a drag moves the number in the field; SendTempoTimer keeps
    // those steps from becoming a message apiece.
    c.BeatSlider->setTracking(true);
    connect(c.BeatSlider, &QSlider::valueChanged, this, [this] { BeatSlider_ValueChanged(); });

    c.BPM = placed(new TextField(c.GroupBox1), "BPM", textFont(), {10, 56, 45, 22});
    c.BPM->setText(QStringLiteral("80.0"));
    // At most three digits before the point and one after it.
    c.BPM->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,3}(\.\d?)?)")), c.BPM));
    c.BPM->setKeyDownHandler([this](const QString &key) { return BPM_KeyDown(key); });
    connect(c.BPM, &TextField::LostFocus, this, [this] { BPM_LostFocus(); });

    c.LittleArrows1 = placed(new QWidget(c.GroupBox1), "LittleArrows1", textFont(), {57, 56, 14, 22});
    const auto arrow = [&](const char *name, Qt::ArrowType type, int top) {
        auto *button = placed(new QToolButton(c.LittleArrows1), name, textFont(), {0, top, 14, 11});
        button->setArrowType(type);
        // The arrows take no focus, so clicking one leaves the tempo field in editing and does not
        // set off BPM_LostFocus().
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    c.LittleArrowUp = arrow("Up", Qt::UpArrow, 0);
    c.LittleArrowDown = arrow("Down", Qt::DownArrow, 11);
    connect(c.LittleArrowUp, &QToolButton::clicked, this, [this] { LittleArrows1_Up(); });
    connect(c.LittleArrowDown, &QToolButton::clicked, this, [this] { LittleArrows1_Down(); });
    c.StaticText7 = label(c.GroupBox1, "StaticText7", QStringLiteral("BPM"), {76, 56, 40, 22});

    c.GroupBox2 = group(this, "GroupBox2", QStringLiteral("Accents"), {8, 140, 186, 170});
    // One row for each volume: object names, caption, initial value, where to store the two
    // pointers, and the handler to call. The initial values repeat the defaults of
    // MetronomeSettings and should be changed together with them.
    const struct {
        const char *label;
        const char *slider;
        const char *caption;
        int value;
        QLabel **labelControl;
        QSlider **sliderControl;
        void (MetronomeWindow::*changed)();
    } volumes[] = {
        {"StaticText1", "Slider2", "One-Beat", 127, &c.StaticText1, &c.Slider2, &MetronomeWindow::Slider2_ValueChanged},
        {"StaticText2", "Slider3", "Beat", 65, &c.StaticText2, &c.Slider3, &MetronomeWindow::Slider3_ValueChanged},
        {"StaticText3", "Slider4", "Half-Beat", 26, &c.StaticText3, &c.Slider4, &MetronomeWindow::Slider4_ValueChanged},
    };
    int top = 26;
    for (const auto &v : volumes) {
        *v.labelControl = label(c.GroupBox2, v.label, QString::fromLatin1(v.caption), {10, top, 72, 22});
        QSlider *volume = slider(c.GroupBox2, v.slider, 0, 127, v.value, {84, top, 92, 22});
        // A volume goes out when the slider is let go, not on every step of a drag.
        volume->setTracking(false);
        // The handler pointer is copied into the lambda because the table is a local that is gone
        // once this function returns.
        connect(volume, &QSlider::valueChanged, this, [this, changed = v.changed] { (this->*changed)(); });
        *v.sliderControl = volume;
        // The rows start at 26, 54 and 82, which leaves top at 110 for the time signature below
        // them.
        top += 28;
    }
    c.StaticText6 = label(c.GroupBox2, "StaticText6", QStringLiteral("Time Sig"), {10, top + 1, 72, 22});
    c.PopupMenu1 = placed(new QComboBox(c.GroupBox2), "PopupMenu1", textFont(), {84, top, 92, 24});
    // Filling an empty combo box already selects its first entry and emits currentIndexChanged, so
    // the connection must follow the filling.
    c.PopupMenu1->addItems(timeSignatures());
    c.PopupMenu1->setCurrentIndex(0);
    connect(c.PopupMenu1, &QComboBox::currentIndexChanged, this, [this] { PopupMenu1_Change(); });
    c.CheckBox1 = placed(new QCheckBox(QStringLiteral("Click on Half-Beats"), c.GroupBox2), "CheckBox1",
                         textFont(), {10, top + 34, 166, 22});
    c.CheckBox1->setChecked(true);
    connect(c.CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1_Action(); });

    c.GroupBox4 = group(this, "GroupBox4", QStringLiteral("Sound"), {8, 318, 186, 62});
    c.InstrumentSelector = placed(new QComboBox(c.GroupBox4), "InstrumentSelector", textFont(), {10, 28, 166, 24});
    // The entries are added in the order of kClickSounds, since clickSoundPitch() uses the menu
    // index as an index into that array.
    for (const ClickSoundChoice &sound : kClickSounds)
        c.InstrumentSelector->addItem(QString::fromLatin1(sound.name));
    c.InstrumentSelector->setCurrentIndex(0);
    connect(c.InstrumentSelector, &QComboBox::currentIndexChanged, this, [this] { InstrumentSelector_Change(); });

    c.GroupBox3 = group(this, "GroupBox3", QStringLiteral("Tap Tempo"), {8, 388, 186, 100});
    c.Rectangle1 = placed(new Canvas(c.GroupBox3), "Rectangle1", textFont(), {12, 32, 50, 50});
    c.Rectangle1->setPaintHandler([this](QPainter &g) {
        const QRect area = mControls.Rectangle1->rect();
        g.fillRect(area, Qt::white);
        g.setPen(QColor(0x7D, 0x7D, 0x7D));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so 50 by 50 is reduced to 49 by 49 to keep the frame inside the canvas.
        g.drawRect(area.adjusted(0, 0, -1, -1));
    });
    c.Rectangle1->setMouseDownHandler([this](int, int) {
        Rectangle1_MouseDown();
        return false;
    });
    // The words lie on the tap area and let its presses through: a press on them is a tap too.
    c.StaticText4 = label(c.Rectangle1, "StaticText4", QStringLiteral("Tap\nHere"), {0, 0, 50, 50});
    c.StaticText4->setAlignment(Qt::AlignCenter);
    c.StaticText4->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.EditField2 = placed(new QLineEdit(c.GroupBox3), "EditField2", textFont(), {74, 34, 60, 22});
    c.EditField2->setReadOnly(true);
    c.EditField2->setAttribute(Qt::WA_MacShowFocusRect, false);
    c.BevelButton1 = placed(new QPushButton(QStringLiteral("Use"), c.GroupBox3), "BevelButton1", textFont(),
                            {74, 62, 40, 22});
    // There is nothing to use until two taps give a tempo within the range; Rectangle1_MouseDown()
    // switches the button from then on.
    c.BevelButton1->setEnabled(false);
    connect(c.BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });

    c.SendTempoTimer = timer(this, "SendTempoTimer", 1, true);
    connect(c.SendTempoTimer, &QTimer::timeout, this, [this] { SendTempoTimer_Action(); });
    c.ShutdownTimer = timer(this, "ShutdownTimer", 1000, true);
    connect(c.ShutdownTimer, &QTimer::timeout, this, [this] { ShutdownTimer_Action(); });
    // This timer repeats until the burst is sent, given up or the window closes. It only offers
    // turns: StartupBurst measures the pause between messages with its own clock, so an early
    // timeout sends nothing.
    c.metronomeStartupInitializationThread = timer(this, "metronomeStartupInitializationThread", 1, false);
    c.metronomeStartupInitializationThread->setTimerType(Qt::PreciseTimer);
    connect(c.metronomeStartupInitializationThread, &QTimer::timeout, this,
            [this] { metronomeStartupInitializationThread_Run(); });
}

// The burst calls this anew for every message, so a control changed while it runs goes out with
// its new value. The tempo is the slider's whole number, not the field's tenths, and a volume
// slider still being dragged reports its value from before the drag.
MetronomeSettings MetronomeWindow::settings() const
{
    const MetronomeWindowControls &c = mControls;
    MetronomeSettings s;
    s.tempo = c.BeatSlider->value();
    s.pitch = Pitch;
    s.oneBeatVolume = c.Slider2->value();
    s.beatVolume = c.Slider3->value();
    s.halfBeatVolume = c.Slider4->value();
    s.timeSignature = c.PopupMenu1->currentText();
    s.clickOnHalfBeats = c.CheckBox1->isChecked();
    return s;
}

// Both the control handlers and the burst write through here. The handlers do not wait for the
// burst: a control changed before its turn is sent at once, and its value is sent again when the
// burst reaches it.
void MetronomeWindow::send(const QByteArray &message)
{
    mLink.write(message);
}

void MetronomeWindow::giveFocusToMainWindow()
{
    // Leaving the field ends its editing; a field that was not focused (its window not active)
    // is checked all the same.
    const bool focused = mControls.BPM->hasFocus();
    mControls.BPM->clearFocus();
    if (!focused)
        BPM_LostFocus();
    mMainWindow.activateWindow();
}

// The text is corrected first and the slider moved last, so when the slider changes its handler
// has the final word on the field. With the slider at 80, typing "120.4" moves it to 120 and the
// field then shows "120"; with the slider already at 120, "120.4" stays. Typing "300" gives 260 in
// both.
void MetronomeWindow::BPM_LostFocus()
{
    const EditedTempo edited = editedTempo(mControls.BPM->text());
    if (edited.text != mControls.BPM->text())
        mControls.BPM->setText(edited.text);
    // The slider reports only a change of its value: a tempo that rounds to the slider's
    // keeps its tenths in the field and sends nothing.
    mControls.BeatSlider->setValue(edited.slider);
}

bool MetronomeWindow::BPM_KeyDown(const QString &key)
{
    if (key == QString(QChar(13)))
        giveFocusToMainWindow();
    return false;
}

// From "80.0" a step gives "80.1", which still rounds to 80, so the slider stays and nothing is
// sent. From "80.4" it gives "80.5", which rounds to 81: the slider moves, its handler writes "81"
// into the field and the new tempo is sent. At the maximum there is no step, and both stay as they
// are.
void MetronomeWindow::LittleArrows1_Up()
{
    if (const std::optional<QString> stepped = steppedTempo(mControls.BPM->text(), +1)) {
        mControls.BPM->setText(*stepped);
        mControls.BeatSlider->setValue(sliderTempo(leadingDecimal(*stepped)));
    }
}

// Going down, the whole tempo changes between "80.5" and "80.4": the slider drops from 81 to 80
// and the field then shows "80".
void MetronomeWindow::LittleArrows1_Down()
{
    if (const std::optional<QString> stepped = steppedTempo(mControls.BPM->text(), -1)) {
        mControls.BPM->setText(*stepped);
        mControls.BeatSlider->setValue(sliderTempo(leadingDecimal(*stepped)));
    }
}

// Setting the field's text does not lead back to the slider, since the field is read only on
// leaving it or on an arrow step.
void MetronomeWindow::BeatSlider_ValueChanged()
{
    mControls.BPM->setText(QString::number(mControls.BeatSlider->value()));
    // Every change within one turn of the event loop goes out as one message with the latest tempo.
    if (!mControls.SendTempoTimer->isActive())
        mControls.SendTempoTimer->start();
}

void MetronomeWindow::SendTempoTimer_Action()
{
    send(MetronomeProtocol::message(MetronomeKey::BeatsPerMinute, mControls.BeatSlider->value()));
}

void MetronomeWindow::Slider2_ValueChanged()
{
    send(MetronomeProtocol::message(MetronomeKey::OneBeatVolume, mControls.Slider2->value()));
}

void MetronomeWindow::Slider3_ValueChanged()
{
    send(MetronomeProtocol::message(MetronomeKey::BeatVolume, mControls.Slider3->value()));
}

void MetronomeWindow::Slider4_ValueChanged()
{
    send(MetronomeProtocol::message(MetronomeKey::HalfBeatVolume, mControls.Slider4->value()));
}

void MetronomeWindow::PopupMenu1_Change()
{
    // Only the number before the slash is sent: choosing "6/8" sends 6.
    send(MetronomeProtocol::message(MetronomeKey::BeatsPerMeasure, beatsPerMeasure(mControls.PopupMenu1->currentText())));
}

void MetronomeWindow::CheckBox1_Action()
{
    send(halfBeatsMessage(mControls.CheckBox1->isChecked()));
}

// Called directly by the constructor, as the menu's first selection is made before its signal is
// connected. The note must belong to the entry selected there, index 0.
void MetronomeWindow::InstrumentSelector_Open()
{
    Pitch = kClickSounds.front().pitch;
}

void MetronomeWindow::InstrumentSelector_Change()
{
    // No sound chosen keeps the last note, which is sent again.
    if (const std::optional<int> pitch = clickSoundPitch(mControls.InstrumentSelector->currentIndex()))
        Pitch = *pitch;
    send(MetronomeProtocol::message(MetronomeKey::Pitch, Pitch));
}

// Two taps 500,000 microseconds apart show "120" and enable the button. Taps two seconds apart
// would be 30, below the minimum, so the field is emptied and the button disabled.
void MetronomeWindow::Rectangle1_MouseDown()
{
    const qint64 now = mClock.microseconds();
    if (const std::optional<double> tempo = tapTempo(now, LastTap)) {
        mControls.EditField2->setText(tempoText(*tempo));
        mControls.BevelButton1->setEnabled(true);
    } else {
        mControls.EditField2->clear();
        mControls.BevelButton1->setEnabled(false);
    }
    // The tap is remembered even when it gave no tempo, so the first tap after a pause becomes the
    // start of the next pair.
    LastTap = now;
}

void MetronomeWindow::BevelButton1_Action()
{
    mControls.BPM->setText(mControls.EditField2->text());
    // Focusing the field and then leaving it sends the tapped tempo down the same path as a typed
    // one, with the same rounding: "120.5" moves the slider to 121.
    mControls.BPM->setFocus();
    giveFocusToMainWindow();
}

// MetronomeRunning follows what this button sent, not an answer from the link. If the burst gave
// up, Initialized stays 0 and a press does nothing.
void MetronomeWindow::SButton_Action()
{
    if (MetronomeRunning) {
        send(MetronomeProtocol::message(MetronomeKey::Stop, 0));
        mControls.SButton->setText(QStringLiteral("Start"));
        MetronomeRunning = false;
    } else if (Initialized == 1) {
        mControls.SButton->setText(QStringLiteral("Stop"));
        send(MetronomeProtocol::message(MetronomeKey::Start, 0));
        MetronomeRunning = true;
    }
}

void MetronomeWindow::Event_Open()
{
    // This stamps the moment from which step() counts the wait for the connection. The timer's
    // first timeout comes only once control is back in the event loop.
    mBurst.start();
    mControls.metronomeStartupInitializationThread->start();
}

// Waiting and Sending keep the timer running for another turn. Sent and GaveUp both stop it, but
// only Sent unlocks the Start button.
void MetronomeWindow::metronomeStartupInitializationThread_Run()
{
    switch (mBurst.step()) {
    case StartupBurst::State::Waiting:
    case StartupBurst::State::Sending:
        return;
    case StartupBurst::State::Sent:
        Initialized = 1;
        break;
    case StartupBurst::State::GaveUp:
        break;
    }
    mControls.metronomeStartupInitializationThread->stop();
}

// Returns true to refuse the close. Stop is sent whether or not the clicks are running, and
// another close request within the second sends it again and restarts the timer's full second.
bool MetronomeWindow::Event_CancelClose()
{
    if (WindowShouldClose)
        return false;
    send(MetronomeProtocol::message(MetronomeKey::Stop, 0));
    mControls.ShutdownTimer->start();
    return true;
}

void MetronomeWindow::ShutdownTimer_Action()
{
    // The flag must be set before close(), which calls closeEvent() at once; otherwise that
    // request would be refused too and the timer started again.
    WindowShouldClose = true;
    close();
}

void MetronomeWindow::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

void MetronomeWindow::Event_Close()
{
    // A closed window sends nothing more: a burst still waiting for beatkeeper is dropped.
    mControls.metronomeStartupInitializationThread->stop();
    // This is emitted from inside closeEvent(), so a receiver that wants to destroy the window has
    // to use deleteLater() rather than delete it directly.
    emit closed();
}

} // namespace lumicord
