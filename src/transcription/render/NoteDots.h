#pragma once

#include <QPoint>
#include <QRect>

namespace lumicord {

class TranscriptionColumnIndex;
struct TranscriptionObject;

/// The side of a note's or rest's dot, in pixels.
inline constexpr int NoteDotSize = 4;

/// The ink of a note's head as it is drawn at its point (x, y): the bare head where a group draws
/// the stem (moved aside for a second), or the head within the note's own picture; the whole
/// picture of a note without a separate head (a whole note, a whole slash).
QRect noteHeadInk(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y);

/// Where the dot of the dotted element `e`, drawn at its point (x, y), has its top-left corner.
/// A rest carries it beside its glyph. The dots of a column's notes stand in one column right of
/// its rightmost head (a head shifted right of the stem for a second included), each in a space of
/// its own: a note in a space takes its space, a note on a line the space above, or the space below
/// where another note's dot holds that one, so that a chord has one dot per note. A lone
/// up-stemmed note's dot that would meet its flag stands right of the flag.
QPoint noteDotTopLeft(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y,
                      int lineSpacing);

} // namespace lumicord
