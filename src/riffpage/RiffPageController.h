#pragma once

#include <QStringList>

#include <QString>

class QPainter;

namespace lumicord {

class Window1;

/// The main window's riff-page methods and the handlers of the riff header, the slot list, the
/// scroll bar and the header's entry fields. The riff page is not drawn yet: every handler here
/// does nothing so far.
class RiffPageController {
public:
    explicit RiffPageController(Window1 &window);

    /// Answers a click in the riff header; true to receive the release.
    bool RiffHeader_MouseDown(int x, int y);
    /// Draws the riff header.
    void RiffHeader_Paint(QPainter &g);
    /// Takes the edited keywords into the open riff.
    void KeywordField_TextChange();
    /// Scrolls the riff page or the collage view.
    void ScrollBar1_ValueChanged();
    /// Draws the riff page.
    void SlotList_Paint(QPainter &g);
    /// Redraws every note field of the open riff.
    void RefreshEditFieldsTimer_Action();
    /// Fits the note slots to their text.
    void ResizeEditFieldTimer_Action();
    /// Answers a key typed into the characteristic entry field; true when consumed.
    bool CharacteristicEntryField_KeyDown(const QString &key);
    /// Ends typing a new characteristic.
    void CharacteristicEntryField_LostFocus();
    /// Answers a key typed into the progression entry field; true when consumed.
    bool ProgressionEntryField_KeyDown(const QString &key);
    /// Ends typing a new progression chord.
    void ProgressionEntryField_LostFocus();
    /// Builds the progression tables and the Progression menu's submenus.
    void CreateProgressionMenus();

    /// Prints the open riff's slots on the window's page setup.
    void PrintSlotList();
    /// Lets the user change the open riff's date.
    void ChangeRiffDate();
    /// Returns the progression categories the Progression menu shows (none before they are built).
    QStringList ProgressionCategoryData();

private:
    Window1 &mWindow;
};

} // namespace lumicord
