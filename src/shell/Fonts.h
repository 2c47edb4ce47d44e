#pragma once

#include <QFont>

namespace lumicord {

/// Makes the program's fonts known from their files, so that text has the same width on every
/// desktop and offscreen. Returns how many font files are loaded; a file loaded before is not
/// loaded again.
int loadProgramFonts();

/// Returns the interface font at `pixelSize` pixels.
QFont systemFont(int pixelSize);

/// Returns the condensed interface face at `pixelSize` pixels: for texts that must fit a fixed cell
/// (the riff header's values, the progression cells), where the wider interface face would cut them.
QFont condensedFont(int pixelSize);

/// The interface font's size where the design leaves it to the system.
inline constexpr int DefaultFontPixelSize = 13;

} // namespace lumicord
