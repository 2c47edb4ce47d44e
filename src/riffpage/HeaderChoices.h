#pragma once

#include "platform/ports/PopupMenuPort.h"

#include <QString>

namespace lumicord {

struct SongRiff;

/// The pop-up menu of a header cell: one item per ","-separated choice, in list order, checked
/// when it equals `value` (ignoring case for a characteristic, exactly for a progression cell).
QList<PopupMenuItem> headerChoiceItems(const QString &choices, const QString &value, Qt::CaseSensitivity cs);

/// Writes choice `text` into progression cell (row, column) of `riff`: a chord resets its cell's
/// modifier ("Unspecified" with an unspecified chord, else "None"), and a "None" chord ends the
/// progression there, making every later cell of the three bands "None". Only cells that exist
/// are written.
void applyProgressionChoice(SongRiff &riff, int row, int column, const QString &text);

/// Removes from text the characters a choice may not hold: ",", '"', ";", TAB, CR and LF.
QString filterChoiceText(const QString &text);

} // namespace lumicord
