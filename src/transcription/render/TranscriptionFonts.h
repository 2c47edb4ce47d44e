#pragma once

#include <QFont>

namespace lumicord {

// The three faces of the transcription drawing, read from the program's font files so that text
// measures the same offscreen, on a desktop and on a printer page. Sizes are pixels.

/// Returns the face of the time-signature digits on the staff.
QFont timeSignatureFont(int pixelSize);
/// Returns the face of the triplet figures.
QFont tripletFont(int pixelSize);
/// Returns the bold face of the digits of the editing strip's controls.
QFont stripDigitFont(int pixelSize);

} // namespace lumicord
