#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace lumicord {

class PictureStore;
struct RiffSlot;
struct TranscriptionObject;

/// The pictures and offsets an element of a transcription is drawn with. Only the fields that are
/// set are written to the element; the others keep what the element held.
struct ElementPictureChoice {
    std::optional<QString> icon;                ///< the full picture, with iconOffset
    QPoint iconOffset;                          ///< from the element's point to Icon's top-left corner
    std::optional<QString> headIcon;            ///< the picture drawn while only the head is drawn
    std::optional<int> headIconXOffset;         ///< HeadIcon's x offset when the stems point up
    std::optional<int> headIconInvertedXOffset; ///< HeadIcon's x offset when the stems point down
    std::optional<int> headIconYOffset;
    std::optional<QPoint> dragIconOffset;       ///< from the mouse to the dragged picture's corner
};

/// Returns the pictures of an element of kind `objectType` (compared without regard to case) on
/// `row`, in a slot of `lineCount` staff lines that is or is not standard notation; none for a kind
/// without pictures, and for a bar kind when the line count is not 4 to 7.
std::optional<ElementPictureChoice> elementPictureChoice(const QString &objectType, int row, int lineCount,
                                                         bool standardNotation);

/// Sets the element's pictures and offsets for the slot that holds it, or is about to, taking the
/// pictures from `pictures`; an element of a kind without pictures is left as it was.
void chooseElementPictures(TranscriptionObject &element, const RiffSlot &slot, const PictureStore &pictures);

/// Adds every transcription picture to `pictures` and makes TranscriptionObject::setIconFromType
/// choose from them. Called once per program (and per test program) before any element is made or
/// read; `pictures` must outlive every later setIconFromType.
void installTranscriptionPictures(PictureStore &pictures);

/// Returns the name of the flag drawn beside the stem of a one-column beam group whose first element
/// is of kind `objectType`, stems down when `inverted`; none for every kind but the plain 8th, 16th
/// and 32nd notes.
std::optional<QString> flagPictureName(const QString &objectType, bool inverted);

/// Returns the flag picture of a one-column beam group whose first element is `element`; a null
/// image when the group has no flag.
QImage getFlagPicForBeamedNote(const PictureStore &pictures, const TranscriptionObject &element, bool inverted);

/// Chooses the pictures of every bar, repeat and measure-repeat element of the slot again, after its
/// line count or clef changed; other elements keep theirs.
void ResetAllBarIcons(RiffSlot &slot);

/// After beam grouping was switched off: clears DrawHeadOnly on every element whose kind contains
/// "8", "16" or "32", so that those notes are drawn with their own stems and flags again.
void ResetAllBeamedIcons(RiffSlot &slot);

} // namespace lumicord
