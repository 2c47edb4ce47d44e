#pragma once

#include <QFlags>
#include <QString>

namespace lumicord {

/// The sets of element kinds the grouping code sorts elements into. Kinds are matched by their
/// whole name without regard to letter case; dots and ties never change the set a kind is in.
enum class ElementKind : unsigned {
    /// 8th, 16th, 32nd, 8th triplet and 16th triplet notes, plain, X and slash: joined under beams.
    Beamable = 1u << 0,
    /// 16th, 16th triplet and 32nd notes: carry a second beam line.
    SixteenthLine = 1u << 1,
    /// 32nd notes (no triplet form): carry a third beam line.
    ThirtySecondLine = 1u << 2,
    /// Whole, half, quarter and quarter triplet notes, plain, X and slash: never beamed, but a chord
    /// of them draws one stem.
    LargeNote = 1u << 3,
    /// Triplet notes and rests of each value (not the X and slash forms): marked with a "3".
    QuarterTriplet = 1u << 4,
    EighthTriplet = 1u << 5,
    SixteenthTriplet = 1u << 6,
};
Q_DECLARE_FLAGS(ElementKinds, ElementKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(ElementKinds)

/// The sets the kind belongs to; none for a kind outside them (rests other than triplet rests, bar
/// kinds, frets, unknown names).
ElementKinds elementKinds(const QString &objectType);

/// True when the user does not choose the row of an element of this kind, so that it stands for its
/// whole column: "Whole Slash Note", and any other kind without "Note" in its name that has "Rest" or
/// "Bar" in it.
bool NoteTypeDoesNotHaveAUserDefinedRow(const QString &objectType);

} // namespace lumicord
