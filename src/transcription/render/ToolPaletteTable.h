#pragma once

#include <QPoint>
#include <QString>

#include <optional>

namespace lumicord {

/// The banks of the tool palette of a transcription slot in edit mode: four banks of twelve cells
/// for each notation.
inline constexpr int ToolPaletteBankCount = 4;
inline constexpr int ToolPaletteCellCount = 12;

/// What one palette cell offers: the kind of element (or ornament) a drop inserts, and the picture
/// that follows the mouse with the offset from the mouse to its top-left corner.
struct ToolPaletteEntry {
    QString objectType;
    QString dragPicture;
    QPoint dragOffset;
};

/// Returns the entry of `cell` (1 to 12) of `bank` (0 to 3) for standard notation or tablature;
/// none outside those ranges.
std::optional<ToolPaletteEntry> toolPaletteEntry(bool standardNotation, int bank, int cell);

/// Returns the name of the picture of a whole bank (0 to 3) for the notation; none for another bank.
std::optional<QString> toolPalettePictureName(bool standardNotation, int bank);

} // namespace lumicord
