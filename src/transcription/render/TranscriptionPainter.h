#pragma once

#include "transcription/render/EditingStripDrawing.h"
#include "transcription/render/NotePositions.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
struct RiffSlot;
struct StaffGeometry;

/// How thick the outline of a slot's paper is drawn on screen, inside the paper's edge.
inline constexpr int FrameOutlineWidth = 6;

/// What a paint of a transcription slot needs besides the slot: where and how it is painted, and
/// the state of the slot's buttons, which the painting shows but never moves.
struct TranscriptionPaintOptions {
    int top = 0;           ///< the y at which the slot's band begins
    bool printing = false; ///< a printed page: no background, frame, buttons or editing strip
    /// The staff lines drawn, with their own elements, beams and marks (to measure what one staff
    /// line inks, or to print the staff lines a page holds); all by default.
    StaffLineRange staffLines;
    /// Stems keep their whole length however near the band's edge their beams reach, rather than
    /// being shortened to stay inside it: for measuring the ink the slot needs room for, which then
    /// holds them whole.
    bool wholeStems = false;
    QColor slotListBackground{0x7E, 0x7E, 0x7E};
    EditingStripButtons stripButtons;  ///< the strip's buttons while the slot is in edit mode
    QImage removeButtonPicture;        ///< the remove button's current picture, drawn on screen
    QImage editButtonPicture;          ///< the edit button's current picture, drawn on screen
    /// Highlights the drop target while an element is dragged over the slot, on the paint's
    /// geometry; the editing code supplies it.
    std::function<void(TranscriptionCanvas &g, const StaffGeometry &geometry)> drawDropTarget;
    /// The point the dragged picture's offsets count from, in the slot list's coordinates: the
    /// place the drag would land; the editing code supplies it. Without it, the pointer.
    std::function<QPoint()> dragPicturePoint;
};

/// Where the interface places the slot's widgets after a paint, in the slot list's coordinates.
struct TranscriptionPaintResult {
    int height = 0;      ///< the slot's Height, also written to the slot
    QRect removeButton;  ///< the remove button, 6 pixels in and 2 below the band's top
    QRect editButton;    ///< the edit button, on the band's left edge at the bottom of the staff box
    std::optional<EditingStripLayout> strip; ///< the strip's buttons, when the strip was painted
};

/// A transcription slot made ready to paint: grouped (the slot's beams regrouped for the width),
/// laid out and indexed by column once, for a printout that paints it page after page. The slot
/// must outlive it and stay unchanged meanwhile.
class PreparedTranscription {
public:
    PreparedTranscription(RiffSlot &slot, int width, int top);
    ~PreparedTranscription();
    PreparedTranscription(const PreparedTranscription &) = delete;
    PreparedTranscription &operator=(const PreparedTranscription &) = delete;

    /// Where the slot is drawn: the grid geometry with the room made before columns whose
    /// accidentals need more than the grid's space (StaffGeometry::columnShift), as every paint of
    /// it places its symbols; for ink extents and hit-testing of what is drawn.
    const StaffGeometry &geometry(const PictureStore &pictures) const;

    struct Parts;
    const Parts &parts() const { return *mParts; }

private:
    std::unique_ptr<Parts> mParts;
};

/// Paints one transcription slot into `g` from `options.top` down: frame, staff lines with clefs,
/// key and time signatures, every element on the grid with its ornaments and ledger lines, stems,
/// beams and flags, triplet marks, the drop highlight and dragged picture, the slot's button
/// pictures and, on screen in edit mode, the editing strip. Regroups the beams of a standard
/// notation slot first and sets the slot's Height; returns where the slot's widgets go.
TranscriptionPaintResult PaintTranscription(TranscriptionCanvas &g, const PictureStore &pictures, RiffSlot &slot,
                                            const TranscriptionPaintOptions &options);

/// The same paint of a prepared slot (made for `g`'s width and `options.top`), which is not
/// regrouped: each page of a printout costs what it shows, not the whole slot again.
TranscriptionPaintResult PaintTranscription(TranscriptionCanvas &g, const PictureStore &pictures,
                                            const PreparedTranscription &prepared,
                                            const TranscriptionPaintOptions &options);

} // namespace lumicord
