#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <memory>
#include <utility>
#include <vector>

namespace lumicord {

class PictureStore;
struct RiffSlot;

/// The rows a staff line's ink covers, from `top` down to `bottom` (not included).
struct InkSpan {
    int top = 0;
    int bottom = 0;
    bool operator==(const InkSpan &) const = default;
};

/// The pixels of a picture at least `leastAlpha` opaque, in the image's own pixels; an empty
/// rectangle where none is.
QRect shownPixels(const QImage &picture, int leastAlpha);

/// The part of a picture that shows (any pixel not wholly transparent), in the picture's own
/// pixels at a device pixel ratio of 1; an empty rectangle for a blank or null picture.
QRectF pictureInk(const QImage &picture);

/// The ink of a picture as boxes of its shown pixels (at least a quarter opaque) per band of
/// `band` rows, in the picture's device-independent pixels from its top-left corner, whole pixels:
/// the shape of a flag or a slanted head rather than its bounds, for placing a symbol beside it.
/// Never null.
std::shared_ptr<const std::vector<QRect>> pictureInkBands(const QImage &picture, int band);

/// What each staff line of the slot inks when it is painted `width` pixels wide from y `top`, one
/// entry per staff line from the first: the union of its staff lines, clef and signatures and of
/// every element with its marks, ledger lines, stems, flags, beams, ties and triplet marks, as the
/// printed paint draws them, unclipped, in whole pixels.
QList<InkSpan> transcriptionStaffLineInk(const PictureStore &pictures, const RiffSlot &slot, int width, int top = 0);

/// The white paper of a transcription slot's band on screen, inside the outline of its frame.
QRect transcriptionPaperRect(int width, int top, int height);

/// The white kept on each side of a staff line's ink: a printed page keeps it around its staff
/// lines, and neighbouring staff lines keep it twice between their inks.
inline constexpr int StaffLineClearance = 4;

/// The room a slot needs at one width, as its layout pass gives it (RiffSlot's fields of the
/// same names).
struct TranscriptionRoom {
    int above = 0;           ///< inkRoomAbove
    int below = 0;           ///< inkRoomBelow
    QList<int> between;      ///< inkRoomBetween: empty where no staff lines need more than usual
    int columnsGivenUp = 0;  ///< columnsGivenUp
};

/// The room the slot needs at this width so that everything its staff lines ink lies on its
/// paper, the ink of neighbouring staff lines stands apart, and nothing reaches past the staff's
/// right end that fewer columns per staff line would bring back (see RiffSlot::columnsGivenUp).
/// The slot is painted once for its ink, and once more for each step of fewer columns.
TranscriptionRoom transcriptionInkRoom(const PictureStore &pictures, const RiffSlot &slot, int width);

/// Gives the slot this room. Returns true when the room changed.
bool applyTranscriptionRoom(RiffSlot &slot, const TranscriptionRoom &room);

/// Gives the slot the room it needs at this width; leaves it as it is while an element is
/// dragged. Returns true when the room changed.
bool fitTranscriptionInkRoom(const PictureStore &pictures, RiffSlot &slot, int width);

} // namespace lumicord
