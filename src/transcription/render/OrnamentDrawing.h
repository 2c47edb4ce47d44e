#pragma once

#include <QHash>
#include <QList>

#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct PlacedMarks;
struct TranscriptionObject;

/// Draws the marks beside one element whose grid point is (x, y): its dot, a tie from the previous
/// note, an accidental, an accent, a bend, a slide, a pick mark, a fermata, a vibrato or trill and a
/// staccato dot, in that order, each only when set. The column index of the paint answers which way
/// the column's stems point and whether an automatic bar line stands before it; the row-0 table,
/// staff number, line count and spacing place the marks that follow the staff. (x, y) is the point
/// after the room made for accidentals (`columnShift`, as StaffGeometry keeps it), over which a
/// tie is stretched back to its note. The marks that stack outward from the note (staccato,
/// accent, fermata, vibrato or trill, pick, bend, slide) stand where `placed` puts them, at their
/// usual places when it is null, and are left out with `leaveStackedOut` (to measure what the
/// rest inks). `tieLineStart`, for a note tied to one on an earlier staff line, is the x where the
/// music of this staff line begins: its tie is drawn from there.
void drawTranscriptionOrnamentation(TranscriptionCanvas &g, const PictureStore &pictures,
                                    const TranscriptionColumnIndex &columns, const TranscriptionObject &element, int x,
                                    int y, const QList<int> &rowZeroY, int staffNumber, bool standardNotation,
                                    int lineCount, int lineSpacing, const QHash<int, int> *columnShift = nullptr,
                                    const PlacedMarks *placed = nullptr, bool leaveStackedOut = false,
                                    std::optional<int> tieLineStart = std::nullopt);

} // namespace lumicord
