#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace lumicord {

struct TranscriptionObject;
struct TranscriptionBeamGroup;

/// One slot of the open riff: its kind, its band on the riff page, its files and the state of
/// its transcription editor. Paths are absolute; an empty path means none.
struct RiffSlot {
    QString Type;               ///< "Note", "Audio", "Video", "Transcription" or "LinkedFile"
    int Height = 0;             ///< pixels of the slot's band on the riff page
    QString NoteText;           ///< reserved
    int TranscriptionLineCount = 0;
    int TranscriptionClef = 0;  ///< 0 tablature, 1 treble, 2 bass
    int TranscriptionTimeSignatureUpper = 0;
    int TranscriptionTimeSignatureLower = 0;
    int TranscriptionKey = 0;   ///< 0 no key shown, 1 C major, 2-8 sharp keys, 9-15 flat keys
    int OriginalHeight = 0;     ///< reserved
    bool ContentBeingEdited = false; ///< reserved
    bool IsBeingEdited = false;
    bool IsCountingDownToRecord = false;
    QString RiffFile;           ///< the riff folder holding the slot's file
    QString textFieldRTF;       ///< a note's RTF between saves
    /// The transcription's elements in the order they were added (not column order). Shared
    /// pointers because beats and beam groups hold the same elements while they are drawn.
    QList<std::shared_ptr<TranscriptionObject>> TranscriptionItem;
    /// Set when the slot's transcription file exists but could not be read: the slot then shows
    /// defaults, and the file must not be replaced by them.
    bool transcriptionFileUnreadable = false;
    bool IsDraggingIcon = false;
    QImage dragIcon;
    int dragIconXOffset = 0;
    int dragIconYOffset = 0;
    int DisplayedTranscriptionToolPaletteNumber = 0;
    int dragIconX = 0;
    int dragIconY = 0;
    QString dragObjectType;
    int dragObjectFormerColumn = 0;
    /// While above 0, the slot keeps at least this many staff lines: an element picked up from the
    /// last staff line leaves it standing until the drop, so the staff under the mouse stays put.
    int dragStaffCount = 0;
    /// Room the layout pass adds above the first staff line and below the last one, so that the
    /// ink of notes and marks far above or below them stays on the slot's paper; never stored in a
    /// file. Kept as it is while an element is dragged, so the staffs stay put under the mouse.
    int inkRoomAbove = 0;
    int inkRoomBelow = 0;
    /// Room the layout pass adds between neighbouring staff lines beyond their usual distance, so
    /// that the ink of one never reaches the ink of the next: entry i lies between staff lines
    /// i + 1 and i + 2. Never stored in a file; kept while an element is dragged.
    QList<int> inkRoomBetween;
    /// Columns every staff line gives up, for the width the layout pass last fitted the slot to,
    /// so that the room made before columns with accidentals stays within the staff's end: the
    /// columns that no longer fit go on to the next staff line. Never stored in a file.
    int columnsGivenUp = 0;
    /// The beam groups of the last automatic beaming, then the groups of chords of large notes;
    /// never stored in a file. Replaced as a whole each time a standard-notation slot is grouped.
    QList<std::shared_ptr<TranscriptionBeamGroup>> BeamedNotes;
    int TranscriptionBarSetting = 0;      ///< 0 automatic bar lines, 1 manual
    int TranscriptionBeamSetting = 2;     ///< 0 none, 1 by beat, 2 by half-bar
    int TranscriptionBeatSplitSetting = 1; ///< 0 do not split, 1 split at beat
    QString SlotFile;           ///< the slot's file in the riff folder
    QString ExternalLinkedFile; ///< the outside file a linked-file slot points to
};

using RiffSlotPtr = std::shared_ptr<RiffSlot>;

} // namespace lumicord
