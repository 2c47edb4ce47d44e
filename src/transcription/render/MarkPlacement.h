#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace lumicord {

class PictureStore;
class TranscriptionColumnIndex;
struct TranscriptionObject;

// Where marks go when their usual places would put them onto one another. Each mark keeps its usual
// place unless its ink would touch something drawn for the same or the neighbouring note; then it
// moves the least way that leaves both readable, as an engraver would.

/// The box of the inked pixels of a picture drawn with its top-left corner at (0, 0), in the
/// picture's device-independent pixels; an empty box for a picture without ink.
QRect inkBounds(const QImage &picture);

/// One accidental as it is drawn beside its note.
struct PlacedAccidental {
    const TranscriptionObject *element = nullptr;
    QString picture; ///< "SharpImage", "FlatImage" or "NaturalImage"
    QPoint topLeft;  ///< where the picture's top-left corner goes
    QRect ink;       ///< the accidental's ink there
};

/// The accidentals of the elements standing in `column`, whose point has the x `x` on a staff whose
/// row 0 lies at `rowZeroY` with lines `lineSpacing` apart. Each stands at its usual place left of
/// its note unless it would touch an accidental or head of the chord; then it moves left, in
/// columns, taken from the top down and outermost first (highest, lowest, second highest, ...).
std::vector<PlacedAccidental> placeChordAccidentals(const PictureStore &pictures,
                                                    const TranscriptionColumnIndex &columns, int column, int x,
                                                    int rowZeroY, int lineSpacing);

/// The y of a row on a staff: the element point's y (truncated as the point routines truncate).
int rowY(int row, int rowZeroY, int lineSpacing);

} // namespace lumicord
