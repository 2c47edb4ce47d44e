/*
 * Shows the preferences window and stores each change as soon as the user makes it, so there is no
 * OK or Apply step. The constructor creates the controls with their default selections, lets the
 * Open methods replace these with the stored values, and only then connects the signals to the
 * Action and Change methods. Those write single keys to the shared preferences, while the data
 * folder is handled by the main window's services. Closing the window deletes it, and the Window1
 * it refers to must outlive it.
 */
#include "services/PrefsWindow.h"

#include "library/Preferences.h"
#include "services/ServicesController.h"
#include "shell/Fonts.h"
#include "shell/Window1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lumicord {

namespace {

// ChoiceLists reads this same key to pick the built-in chord list, so key and values must stay
// alike in both places.
const QString ConventionKey = QStringLiteral("ProgressionConvention");
const QString ClefKey = QStringLiteral("DefaultClef");
const QString StaffLinesKey = QStringLiteral("DefaultStaffLines");
const QString NoteFontSizeKey = QStringLiteral("DefaultNoteFontSize");
const QString SoundEffectsKey = QStringLiteral("UseSoundEffects");

// The clef items in menu order and the values they store.
const QStringList ClefItems{QStringLiteral("Treble"), QStringLiteral("Bass"), QStringLiteral("Tablature")};
// Matched to ClefItems by position: Bass at index 1 stores "2", Tablature at index 2 stores "0".
// Reordering one list requires the same change in the other.
const QStringList ClefValues{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")};
// These must stay consecutive and start at 4, since TranscriptionLinesPopupMenu_Change computes
// the stored number from the index.
const QStringList LineItems{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
const QStringList FontSizeItems{QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("13"),
                                QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("28"),
                                QStringLiteral("32"), QStringLiteral("36")};

// The labels reach to the column of their controls, so that no caption is cut in our font.
constexpr int LabelWidth = 245;

// The methods below treat an empty result as a preference that is not set.
QString stored(const QString &key)
{
    QString value;
    Preferences::Prefs().Get(key, value);
    return value;
}

// Creates a control owned by `parent`. `place` is relative to that parent, so the path label's
// position is counted from the corner of its group box, not of the window.
template <typename Control>
Control *make(QWidget *parent, const char *name, const QRect &place)
{
    auto *control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

QLabel *label(QWidget *parent, const char *name, const QRect &place, const QString &text)
{
    QLabel *shown = make<QLabel>(parent, name, place);
    shown->setTextFormat(Qt::PlainText);
    shown->setText(text);
    return shown;
}

// `designed` has to be spelled exactly as in `items`: otherwise indexOf gives -1 and the menu
// starts with nothing selected.
QComboBox *popup(QWidget *parent, const char *name, const QRect &place, const QStringList &items, const QString &designed)
{
    QComboBox *menu = make<QComboBox>(parent, name, place);
    menu->addItems(items);
    menu->setCurrentIndex(int(items.indexOf(designed)));
    return menu;
}

// Selects the item whose text equals the stored value; a missing value selects `missing`, any
// other value leaves the designed item.
void selectStored(QComboBox *menu, const QString &value, const QString &missing)
{
    const QString wanted = value.isEmpty() ? missing : value;
    // MatchFixedString compares the whole text and ignores letter case. A value that is not on the
    // menu, such as "11" for the font size, gives -1.
    const int index = menu->findText(wanted, Qt::MatchFixedString);
    if (index >= 0)
        menu->setCurrentIndex(index);
}

} // namespace

PrefsWindow::PrefsWindow(Window1 &window, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mWindow(window)
{
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(QStringLiteral("Preferences"));
    // The window deletes itself when closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Size);
    setFont(systemFont(DefaultFontPixelSize));

    GroupBox1 = make<QGroupBox>(this, "GroupBox1", {20, 14, 560, 68});
    GroupBox1->setTitle(QStringLiteral("Data Location"));
    DataFilePathDisplay = label(GroupBox1, "DataFilePathDisplay", {11, 23, 538, 37}, QStringLiteral("Untitled"));
    DataFilePathDisplay->setWordWrap(true);
    DataFilePathDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ChangeDataPathButton = make<QPushButton>(this, "ChangeDataPathButton", {100, 87, 149, 22});
    ChangeDataPathButton->setText(QStringLiteral("Change\u2026"));
    // Without a focus policy the button still reacts to clicks but takes no keyboard focus.
    ChangeDataPathButton->setFocusPolicy(Qt::NoFocus);
    ChangeDataPathButton1 = make<QPushButton>(this, "ChangeDataPathButton1", {351, 87, 149, 22});
    ChangeDataPathButton1->setText(QStringLiteral("Show in Finder"));
    ChangeDataPathButton1->setFocusPolicy(Qt::NoFocus);

    label(this, "StaticText4", {100, 128, LabelWidth, 20}, QStringLiteral("Chord Progression Convention"));
    mProgressionType = new QButtonGroup(this);
    ProgressionTypeButton[0] = make<QRadioButton>(this, "ProgressionTypeButton", {351, 128, 141, 20});
    ProgressionTypeButton[0]->setText(QStringLiteral("Roman Numeral"));
    ProgressionTypeButton[0]->setChecked(true);
    ProgressionTypeButton[1] = make<QRadioButton>(this, "ProgressionTypeButton1", {351, 151, 141, 20});
    ProgressionTypeButton[1]->setText(QStringLiteral("Chord Letter"));
    // The group makes the two buttons exclusive and gives one signal for both; the ids equal the
    // positions in ProgressionTypeButton.
    mProgressionType->addButton(ProgressionTypeButton[0], 0);
    mProgressionType->addButton(ProgressionTypeButton[1], 1);

    label(this, "StaticText1", {100, 192, LabelWidth, 20}, QStringLiteral("Default Clef for Transcriptions"));
    ClefPopupMenu = popup(this, "ClefPopupMenu", {351, 191, 100, 20}, ClefItems, QStringLiteral("Treble"));
    label(this, "StaticText2", {100, 225, LabelWidth, 20}, QStringLiteral("Default Lines for Tablature"));
    TranscriptionLinesPopupMenu =
        popup(this, "TranscriptionLinesPopupMenu", {351, 224, 100, 20}, LineItems, QStringLiteral("6"));
    label(this, "StaticText3", {100, 258, LabelWidth, 20}, QStringLiteral("Font Size used in Notes"));
    TranscriptionLinesPopupMenu1 =
        popup(this, "TranscriptionLinesPopupMenu1", {351, 257, 100, 20}, FontSizeItems, QStringLiteral("24"));

    UseSoundEffectsCheckbox = make<QCheckBox>(this, "UseSoundEffectsCheckbox", {100, 301, 351, 20});
    UseSoundEffectsCheckbox->setText(QStringLiteral("Use Sound Effects"));
    UseSoundEffectsCheckbox->setChecked(true);

    // The Open methods use the controls directly, so all of these must have been created before
    // this point.
    DataFilePathDisplay_Open();
    ClefPopupMenu_Open();
    TranscriptionLinesPopupMenu_Open();
    TranscriptionLinesPopupMenu1_Open();
    UseSoundEffectsCheckbox_Open();
    Event_Open();

    // Only the user's own changes are stored: the signals below are not raised by selecting in code.
    connect(ChangeDataPathButton, &QPushButton::clicked, this, [this] { ChangeDataPathButton_Action(); });
    connect(ChangeDataPathButton1, &QPushButton::clicked, this, [this] { ChangeDataPathButton1_Action(); });
    connect(mProgressionType, &QButtonGroup::buttonClicked, this, [this] { ProgressionTypeButton_Action(); });
    connect(ClefPopupMenu, &QComboBox::activated, this, [this] { ClefPopupMenu_Change(); });
    connect(TranscriptionLinesPopupMenu, &QComboBox::activated, this, [this] { TranscriptionLinesPopupMenu_Change(); });
    connect(TranscriptionLinesPopupMenu1, &QComboBox::activated, this,
            [this] { TranscriptionLinesPopupMenu1_Change(); });
    connect(UseSoundEffectsCheckbox, &QCheckBox::clicked, this, [this] { UseSoundEffectsCheckbox_Action(); });
}

void PrefsWindow::DataFilePathDisplay_Open()
{
    // While no documents folder is set, the label keeps the "Untitled" given in the constructor.
    const QString root = mWindow.state().ApplicationDocumentsFolder;
    if (!root.isEmpty())
        DataFilePathDisplay->setText(QDir::toNativeSeparators(root));
}

// Translates the stored number back to a menu position: "0" is found at index 2 and shows
// Tablature. A missing value selects Treble, and an unknown one leaves the constructor's choice,
// also Treble.
void PrefsWindow::ClefPopupMenu_Open()
{
    const QString value = stored(ClefKey);
    const qsizetype at = ClefValues.indexOf(value);
    if (value.isEmpty())
        ClefPopupMenu->setCurrentIndex(0);
    else if (at >= 0)
        ClefPopupMenu->setCurrentIndex(int(at));
}

void PrefsWindow::TranscriptionLinesPopupMenu_Open()
{
    // A missing preference selects 4, whereas a stored value that is not on the menu leaves the 6
    // set by the constructor.
    selectStored(TranscriptionLinesPopupMenu, stored(StaffLinesKey), QStringLiteral("4"));
}

void PrefsWindow::TranscriptionLinesPopupMenu1_Open()
{
    selectStored(TranscriptionLinesPopupMenu1, stored(NoteFontSizeKey), QStringLiteral("24"));
}

void PrefsWindow::UseSoundEffectsCheckbox_Open()
{
    // Sound effects count as on unless "No" is stored, so a missing preference leaves the box
    // checked.
    UseSoundEffectsCheckbox->setChecked(stored(SoundEffectsKey).compare(QLatin1String("No"), Qt::CaseInsensitive) != 0);
}

void PrefsWindow::Event_Open()
{
    // The same test as in GetProgressionStringForRowAndColumn, so the button shown agrees with the
    // built-in chord list in use. Checking one button unchecks the other.
    const bool letters = stored(ConventionKey).compare(QLatin1String("ChordLetter"), Qt::CaseInsensitive) == 0;
    ProgressionTypeButton[letters ? 1 : 0]->setChecked(true);
}

void PrefsWindow::ChangeDataPathButton_Action()
{
    // When no path comes back, the label goes on showing the present one.
    const std::optional<QString> path = mWindow.services().ChangeDataLocation();
    if (path)
        DataFilePathDisplay->setText(QDir::toNativeSeparators(*path));
}

void PrefsWindow::ChangeDataPathButton1_Action()
{
    mWindow.services().ShowLibraryFolder();
}

void PrefsWindow::ClefPopupMenu_Change()
{
    const int index = ClefPopupMenu->currentIndex();
    // Stores the number paired with the item, not its caption. The bounds check covers index -1,
    // which a combo box reports when nothing is selected.
    if (index >= 0 && index < ClefValues.size())
        Preferences::Prefs().Set(ClefKey, ClefValues.at(index));
}

void PrefsWindow::TranscriptionLinesPopupMenu_Change()
{
    const int index = TranscriptionLinesPopupMenu->currentIndex();
    // The first item stands for 4 lines, so index 2 stores "6".
    if (index >= 0)
        Preferences::Prefs().Set(StaffLinesKey, QString::number(index + 4));
}

void PrefsWindow::TranscriptionLinesPopupMenu1_Change()
{
    // The captions are themselves the values, so the text stored here is what selectStored looks
    // up when the window is next opened.
    Preferences::Prefs().Set(NoteFontSizeKey, TranscriptionLinesPopupMenu1->currentText());
}

void PrefsWindow::ProgressionTypeButton_Action()
{
    NamedStrings &prefs = Preferences::Prefs();
    // Has to be read before Set overwrites it, since the comparison below needs the old
    // convention.
    const QString before = stored(ConventionKey);
    prefs.Set(ConventionKey, ProgressionTypeButton[0]->isChecked() ? "RomanNumeral" : "ChordLetter");
    // Clicking the button that is already chosen gives equal texts, and the user's chord list
    // survives. Going from "ChordLetter" to "RomanNumeral" clears it, as does the first choice
    // ever stored, when `before` is empty. Chord variants and time signatures do not depend on the
    // convention and are left alone.
    const QString after = stored(ConventionKey);
    // The user's chord list was made for the old convention: the new one's built-in list takes over.
    if (before.isEmpty() || before.compare(after, Qt::CaseInsensitive) != 0)
        prefs.Clear(QStringLiteral("ProgressionChordChoices"));
}

void PrefsWindow::UseSoundEffectsCheckbox_Action()
{
    const bool on = UseSoundEffectsCheckbox->isChecked();
    Preferences::Prefs().Set(SoundEffectsKey, on ? "Yes" : "No");
    // Setting the running program's state as well makes the change count at once, without the
    // preference being read again.
    mWindow.state().PlaySoundEffects = on;
}

} // namespace lumicord
