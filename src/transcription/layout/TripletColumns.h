#pragma once

#include <QStringList>

namespace lumicord {

struct RiffSlot;

/// The slot's triplet marks in column order, as text: "4,6,8" for three neighbouring element
/// columns holding triplet notes or rests of one value (one bracket with a "3"), "18" for a triplet
/// column outside such a run (a "3" of its own). Runs are taken from the left, quarter triplets
/// first, and only when the run's first column lies more than five columns before the last used
/// column. Empty when the slot has no triplet note or rest (the X and slash forms do not count).
QStringList GetTripletColumnLists(const RiffSlot &slot);

} // namespace lumicord
