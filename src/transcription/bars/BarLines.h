#pragma once

namespace lumicord {

struct RiffSlot;

// Automatic bar lines are elements of type "Bar Line" that only AddBarLines makes. The caller passes
// the slot being edited and does nothing while no slot is being edited.

/// Takes every automatic bar line out of the slot and closes the two columns each one took, so the
/// other elements stand where they stood before the lines were placed. The bar kinds the user places
/// stay. The slot's bar setting is not looked at.
void RemoveBarLines(RiffSlot &slot);

/// For a slot with automatic bar lines (TranscriptionBarSetting 0) places them anew: one after each
/// column at which the sum of column times meets the bar length exactly, and one after each "Repeat
/// Bar"; the user's bar kinds restart the count. Later elements move right to make room; the lines
/// come last in the list, in column order. A slot without a usable time signature gets lines after
/// its "Repeat Bar" signs only. Under manual bar lines nothing changes.
void AddBarLines(RiffSlot &slot);

} // namespace lumicord
