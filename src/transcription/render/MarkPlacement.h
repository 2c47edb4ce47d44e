#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct RiffSlot;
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
/// its note unless it would touch an accidental, head or ledger line of the chord; then it moves
/// left, in columns, taken from the top down and outermost first (highest, lowest, second highest,
/// ...). Accidentals whose inks do not overlap in height (a seventh or more apart, but for a sharp
/// or natural right above a flat) share a column.
std::vector<PlacedAccidental> placeChordAccidentals(const PictureStore &pictures,
                                                    const TranscriptionColumnIndex &columns, int column, int x,
                                                    int rowZeroY, int lineSpacing);

/// The y of a row on a staff: the element point's y (truncated as the point routines truncate).
int rowY(int row, int rowZeroY, int lineSpacing);

enum class StemSide { None, Up, Down };

/// Which side of the element its stem is drawn on: a beamed note's column decides; a note drawn
/// from its own picture has it down from the middle line up; whole notes, rests and other kinds
/// have none.
StemSide stemSide(const TranscriptionColumnIndex &columns, const TranscriptionObject &e);

/// The ink of the element as it is drawn at its point (x, y): its whole picture, or, for a note
/// whose stem its group draws, its head with the stem reaching `groupTip` (the far edge of what
/// the group draws at the stem's end; about four spaces from the head when not given).
QRect noteInk(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y, int lineSpacing,
              std::optional<int> groupTip = std::nullopt);

/// What the elements standing in `column` draw there, its point at x on a staff whose row 0 lies at
/// `rowZeroY`, as boxes a little larger than their ink: heads (shifted aside for a second), stems
/// about four spaces long, a lone note's flags, dots, ledger lines and the chord's accidentals.
std::vector<QRect> columnInk(const PictureStore &pictures, const TranscriptionColumnIndex &columns, int column, int x,
                             int rowZeroY, int lineSpacing);

/// What the paint of a standard staff needs to make room for accidentals.
struct RoomInput {
    const QList<int> *lineStartX = nullptr; ///< per staff line, as StaffGeometry keeps them
    const QList<int> *rowZeroY = nullptr;
    int lineSpacing = 0;
    int firstLineColumns = 0;
    int laterLineColumns = 0;
    /// Per staff line: the x of the last inked pixel of its clef, key and time signature.
    QList<int> headerRight;
    /// The far edge of what each group draws at its members' stem ends (beamedStemInk).
    const QHash<const TranscriptionObject *, int> *groupTips = nullptr;
    /// Draws the element at its point on a staff line (from 1) as the paint does: its head, stem
    /// and flag or its picture, and its ledger lines; dots, accidentals, ties and marks left out.
    std::function<void(TranscriptionCanvas &, const TranscriptionObject &, QPoint, int)> drawElement;
};

/// The room each column of `slot` needs before it, in pixels: a column whose ink (its accidentals,
/// heads, stems, flags, dots, rests, bar lines and ledger lines, measured as `input.drawElement`
/// draws them) would touch anything drawn before it on its staff line (the same of an earlier
/// column, after the room made for it, or the clef, key and time signature) moves right by the
/// least amount that leaves a clear pixel (a third of a space after a bar line, clef, key or time
/// signature). Columns that keep their grid x are not listed.
QHash<int, int> accidentalRoom(const PictureStore &pictures, const RiffSlot &slot,
                               const TranscriptionColumnIndex &columns, const RoomInput &input);

/// Where the marks that stack outward from a note are drawn: the top-left corner of each one's
/// picture, for those the element carries.
struct PlacedMarks {
    std::optional<QPoint> staccato;
    std::optional<QPoint> accent;
    std::optional<QPoint> fermata;
    std::optional<QPoint> ornament; ///< the vibrato or the trill
    std::optional<QPoint> pick;
    std::optional<QPoint> bend;
    std::optional<QPoint> slide;
};

/// The marks of each element of the staff lines placed so far.
using MarkPlaces = QHash<const TranscriptionObject *, PlacedMarks>;

/// The pictures an element's marks are drawn with (bends by amount and direction, the vibrato or
/// trill, the pick by stroke); an empty name for a mark the element does not carry.
struct MarkPictures {
    static QString staccato() { return QStringLiteral("StaccatoImage"); }
    static QString accent() { return QStringLiteral("AccentImage"); }
    static QString fermata() { return QStringLiteral("FermataImage"); }
    static QString ornament(const TranscriptionObject &e);
    static QString pick(const TranscriptionObject &e);
    static QString bend(const TranscriptionObject &e);
    static QString slide(const TranscriptionObject &e);
};

/// Where the element's marks stand at their usual places from its point (x, y) on a staff whose
/// row 0 lies at `rowZeroY`: the accent and staccato dot on the side of the head away from the
/// stem (`stemsDown` for the column), the fermata and the vibrato or trill above the note and, in
/// standard notation, above the staff, the pick below the staff or a low note, the bend beside the
/// head and the slide leading into it.
PlacedMarks usualMarkPlaces(const PictureStore &pictures, const TranscriptionObject &e, int x, int y, int rowZeroY,
                            bool standardNotation, int lineCount, int lineSpacing, bool stemsDown);

/// One element of a staff line whose marks are to be placed, at its point after the room made
/// for accidentals.
struct MarkedElement {
    const TranscriptionObject *element = nullptr;
    QPoint point;
    PlacedMarks usual;      ///< its marks' usual places
    bool stemsDown = false; ///< the column's stems point down: staccato and accent go above
    /// The y of the column's outermost head on the side of its staccato and accent.
    int outerHeadY = 0;
    /// The ink of the column's accidentals, which a slide into the note passes on their left.
    std::vector<QRect> accidentals;
};

/// Places the marks of one staff line's elements outward from `drawn` (the ink boxes of everything
/// else the staff line draws: heads, stems, flags, beams, ledger lines, accidentals, dots, ties,
/// rests, bar lines, triplet brackets, clef and signatures), in this order for all its columns:
/// staccato dots and accents on the head side, fermatas and then vibratos and trills above,
/// pick marks below, bends up or down, slides leftwards past the note's accidentals and then away
/// from the note. Each mark starts at its usual place (staccato and accent from the outermost head
/// of a chord) and moves out the least way that leaves a clear pixel around it; every mark placed
/// is ink the later ones clear.
MarkPlaces stackMarks(const PictureStore &pictures, const std::vector<MarkedElement> &elements,
                      std::vector<QRect> drawn);

} // namespace lumicord
