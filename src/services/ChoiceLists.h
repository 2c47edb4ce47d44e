#pragma once

#include <QString>

namespace lumicord {

/// The choices of the characteristic at header cell (row, column), each 1 to 4, joined by ",": the
/// user's list from the preferences, else the built-in one; empty outside the grid.
QString GetCharacteristicStringForRowAndColumn(int row, int column);
/// The choices of progression band `row` (1 chords, 2 chord variants, 3 time signatures), joined
/// by ","; the column is not used. Empty for another row.
QString GetProgressionStringForRowAndColumn(int row, int column);

/// Appends `text` to the choices of characteristic cell (row, column) and stores the list in the
/// preferences, unless the text is empty or already a choice (compared exactly).
void UpdateCharacteristicPreference(const QString &text, int row, int column);
/// The same for progression band `row`.
void UpdateProgressionPreference(const QString &text, int row);

} // namespace lumicord
