#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lumicord {

class Window1;

/// The preferences window: the library's location, the chord-progression convention, the
/// defaults of new transcriptions and note fields, and the sound effects. Every control shows its
/// preference when the window opens and stores it the moment the user changes it; there is
/// nothing to apply or cancel.
class PrefsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize Size{600, 341};

    explicit PrefsWindow(Window1 &window, QWidget *parent = nullptr);

    // Showing the stored values (each reads its key once, when the window is made).
    void DataFilePathDisplay_Open();
    void ClefPopupMenu_Open();
    void TranscriptionLinesPopupMenu_Open();
    void TranscriptionLinesPopupMenu1_Open();
    void UseSoundEffectsCheckbox_Open();
    /// Selects the radio button of the stored chord-progression convention.
    void Event_Open();

    // Storing the user's changes.
    /// Lets the user choose another folder as the library and makes it the library.
    void ChangeDataPathButton_Action();
    /// Shows the library folder in the file manager.
    void ChangeDataPathButton1_Action();
    void ClefPopupMenu_Change();
    void TranscriptionLinesPopupMenu_Change();
    void TranscriptionLinesPopupMenu1_Change();
    /// Stores the convention selected; a change of convention forgets the user's chord list.
    void ProgressionTypeButton_Action();
    void UseSoundEffectsCheckbox_Action();

    QGroupBox *GroupBox1 = nullptr;
    QLabel *DataFilePathDisplay = nullptr;
    QPushButton *ChangeDataPathButton = nullptr;
    QPushButton *ChangeDataPathButton1 = nullptr;
    QRadioButton *ProgressionTypeButton[2] = {nullptr, nullptr};
    QComboBox *ClefPopupMenu = nullptr;
    QComboBox *TranscriptionLinesPopupMenu = nullptr;
    QComboBox *TranscriptionLinesPopupMenu1 = nullptr;
    QCheckBox *UseSoundEffectsCheckbox = nullptr;

private:
    Window1 &mWindow;
    QButtonGroup *mProgressionType = nullptr;
};

} // namespace lumicord
