#pragma once

#include <QString>
#include <QStringList>

namespace lumicord {

/// The choices of the characteristic at header cell (row, column), each 1 to 4, joined by ",": the
/// user's list from the preferences, else the built-in one; empty outside the grid.
QString GetCharacteristicStringForRowAndColumn(int row, int column);
/// The choices of progression band `row` (1 chords, 2 chord variants, 3 time signatures), joined
/// by ","; the column is not used. Empty for another row.
QString GetProgressionStringForRowAndColumn(int row, int column);

/// The preference key of characteristic cell (row, column); empty outside the grid.
QString characteristicChoicesKey(int row, int column);
/// The preference key of progression band `row`; empty for another row.
QString progressionChoicesKey(int row);

/// Appends `text` to the choices of characteristic cell (row, column) and stores the list in the
/// preferences, unless the text is empty or already a choice (compared exactly).
void UpdateCharacteristicPreference(const QString &text, int row, int column);
/// The same for progression band `row`.
void UpdateProgressionPreference(const QString &text, int row);
/// Removes the first choice exactly equal to `value` from cell (row, column)'s list and stores the
/// rest; stores nothing when the value is empty or not a choice.
void RemoveCharacteristicChoice(const QString &value, int row, int column);
/// The same for progression band `row`; the column is not used.
void RemoveProgressionChoice(const QString &value, int row, int column);
/// Forgets the user's list of cell (row, column), so that the built-in one is offered again.
void RestoreCharacteristicChoicesToDefault(int row, int column);
/// The same for progression band `row`; the column is not used.
void RestoreProgressionChoicesToDefault(int row, int column);

/// The items of a cell's contextual menu: "Add…", "Remove <value>" unless the value is
/// "Unspecified" (or, in a progression cell, "None"), and "Restore default choices".
QStringList choiceEditingMenu(const QString &value, bool progression);
inline QString AddChoiceItem() { return QStringLiteral("Add\u2026"); }
inline QString RemoveChoiceItem(const QString &value) { return QStringLiteral("Remove ") + value; }
inline QString RestoreChoicesItem() { return QStringLiteral("Restore default choices"); }

} // namespace lumicord
