#pragma once

namespace lumicord {

struct RiffSlot;

/// The bar division pass: makes every note and rest of the slot end at or before the next bar line
/// or, with cutAtBeats, the next beat. It first takes out the automatic bar lines (RemoveBarLines),
/// then walks the columns from the left, adding up their times from the last bar kind the user
/// placed, and cuts each element that runs across the next boundary with the split table; the time
/// beyond is written behind it as tied notes or as rests (AppendNotesOfTime), in the same column
/// as the continuation of another chord note cut there. Left whole although they cross:
/// - when cutting at beats, a note longer than a beat that starts on a beat, is the longest of its
///   column and ends within its bar;
/// - a column holding a triplet that starts before the last beat of its bar and ends within the bar;
/// - an element whose time before the boundary has no row in the split table, or whose time beyond
///   it cannot be written in full, so that no time is ever lost.
/// A slot without a usable time signature only loses its automatic bar lines. Running the pass again
/// on its result changes nothing. Callers place the bar lines next (AddBarLines).
void CalculateBarDivisionsInTranscription(RiffSlot &slot, bool cutAtBeats);

} // namespace lumicord
