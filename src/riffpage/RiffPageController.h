#pragma once

#include "library/RiffSlot.h"
#include "riffpage/LinkedFileInfo.h"
#include "transcription/render/EditingStripDrawing.h"
#include "transcription/render/InkExtent.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

namespace lumicord {

struct SongRiff;
class TextField;
class Window1;

/// The main window's riff-page methods and the handlers of the riff header, the slot list, the
/// scroll bar and the header's entry fields.
class RiffPageController {
public:
    explicit RiffPageController(Window1 &window);

    /// Answers a click in the riff header; true to receive the release.
    bool RiffHeader_MouseDown(int x, int y);
    /// The same for a press whose kind is known: a contextual click edits the choice lists.
    bool headerClick(int x, int y, bool contextual);
    /// Pops up the choices of characteristic (row, column) and stores the one chosen.
    void HandleHeaderPopupClick(int row, int column);
    /// Pops up the choices of progression cell (row, column) and stores the one chosen.
    void HandleProgressionPopupClick(int row, int column);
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
    /// Keeps an entry field's text free of the characters a choice may not hold, pasted ones too.
    void EntryField_TextChange(TextField *field);
    /// Builds the progression tables and the Progression menu's submenus.
    void CreateProgressionMenus();

    /// Canvas y of the slot's first row (0 with no riff open).
    int FirstPixelOfSlot(const RiffSlot &slot) const;
    /// Index of the slot whose band holds canvas y, or -1.
    int GetSlotNumberForMouseY(int y) const;
    /// Index of the slot in the open riff, or -1.
    int GetNumberOfSlot(const RiffSlot &slot) const;
    /// Scrolls the page to its end.
    void ScrollToBottomOfRiff();
    /// Rows of the page scrolled above the canvas, by the scroll bar's current value.
    int scrollOffset() const;
    /// Places the slots' widgets, the scroll bar's state and the keyword field for the page as it
    /// now stands. Paints never move widgets; they ask for this pass when the page changed.
    void LayoutSlotControls();
    /// Runs the layout pass on the next turn of the event loop (once however often asked).
    void requestLayout();
    /// Closes the open riff, whatever closes it (a search that does not find it, a delete, another
    /// riff selected by a preview, a library moved): its controls go, no riff stays selected, the
    /// page and the header are laid out and painted blank at once, and the toolbar and the menus
    /// follow the window's state. The caller saves the riff's slots first where they are kept.
    void CloseOpenRiff();
    /// What becomes of the chosen row of a riff that could not be opened.
    enum class UnopenedRow {
        LetGo, ///< a click on it tries again
        Kept,  ///< the commands on it (delete, add, flag, rename) stay at hand and say why they cannot run
    };
    /// Shows, in place of the riff `name` the user chose, why it cannot be shown (its folder gone,
    /// its info file unreadable): the riff that was open closes as CloseOpenRiff closes it, and
    /// nothing of the chosen one is open, so nothing of it is ever saved.
    void ShowUnopenedRiff(const QString &name, const QString &reason, UnopenedRow row = UnopenedRow::LetGo);
    /// Scrolls the page back to its top (kept for the page while the collage has the scroll bar).
    void resetPageScroll();
    /// Gives the scroll bar shared by the page and the collage to the collage or back to the
    /// page; each keeps its own place meanwhile. The page's next layout pass fits the bar to it.
    void giveScrollBarTo(bool collage);
    /// Lets the mouse wheel over the page scroll it.
    void bindControls();

    /// Enables File > Print exactly while the open riff has a note or a transcription.
    void SetPrintMenuEnabledState();

    /// Prints the open riff's slots on the window's page setup.
    void PrintSlotList();
    /// Lets the user change the open riff's date.
    void ChangeRiffDate();
    /// Returns the progression categories the Progression menu shows (none before they are built).
    QStringList ProgressionCategoryData();
    /// Replaces the open riff's three progression bands and saves its info file.
    void SetRiffToStandardProgression(const QString &chords, const QString &modifiers,
                                      const QString &timeSignatures);

    /// Draws the panel of linked-file slot `index` with its band's top at `top`.
    void PaintLinkedFileSlot(int index, int top, QPainter &g);

private:
    /// CloseOpenRiff, letting a chosen riff or linked-file row go or keeping it chosen.
    void closeOpenRiff(bool letRowGo);
    /// Adds the entry field's text to its cell's choices (characteristic or progression), then
    /// hides and empties the field.
    void commitEntry(bool characteristic);
    /// Hides and empties an entry field without adding anything.
    void closeEntry(TextField *field);

    struct LinkedPanel {
        LinkedFileDetails details;
        QImage picture;
        bool sizing = false;
    };
    /// The panel's details of `path`, read once; a folder's size is computed in the background.
    const LinkedPanel &linkedPanel(const QString &path);

    /// One layout pass (LayoutSlotControls runs it again when it was asked for meanwhile).
    void layoutOnce();
    /// Reads the notes whose bands lie in view and are not read yet, and gives the transcriptions
    /// in view the room their ink needs; true when a band's height changed.
    bool settleBandsInView();
    /// Fits the scroll bar to a page `total` rows high.
    void fitScrollBar(int total);
    /// Scrolls a transcription that grew while edited so that its editing strip stays in view.
    void keepEditingStripsInView();
    /// Gives a transcription the room its ink needs at the page's width: measured once for each
    /// content and width (measuring draws every element of its first and last staff lines).
    void fitInkRoom(RiffSlot &slot, int width);
    /// Places the 22 controls of transcription slot `index`'s editing strip, whose top is
    /// `stripTop`, and shows them while the slot is in edit mode.
    void placeEditingStrip(int index, int stripTop, bool shown);

    Window1 &mWindow;
    bool mLayoutPending = false;
    bool mLayingOut = false;
    bool mLayoutAgain = false;
    /// Whose place the shared scroll bar holds now, and the other view's place meanwhile.
    bool mBarIsCollages = false;
    int mPageScrollValue = 0;
    int mCollageScrollValue = 0;
    /// The ink room each transcription of the open riff was given, with the content (its digest)
    /// and the width it was measured for.
    struct MeasuredInkRoom {
        QByteArray content;
        int width = -1;
        TranscriptionRoom room;
    };
    QHash<const RiffSlot *, MeasuredInkRoom> mInkRooms;
    /// Heights of the transcriptions being edited at the last pass.
    QHash<const RiffSlot *, int> mEditedHeights;
    QStringList mProgressionCategories;
    /// Read once per opened riff: opening a riff again shows its files afresh.
    QHash<QString, LinkedPanel> mLinkedPanels;
    const SongRiff *mPanelsRiff = nullptr;
    /// Lives as long as the controller; background work answers only while it does.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace lumicord
