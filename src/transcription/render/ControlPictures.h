#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;

/// The editing strip along the bottom of a transcription slot in edit mode, in the coordinates of
/// the slot list: every picture of the strip is drawn with its top edge on the strip's top.
namespace EditingStrip {

inline constexpr int Height = 32;
/// The size of a setting picture, and of the empty picture drawn for a value without one.
inline constexpr int SettingPictureWidth = 55;
inline constexpr int SettingPictureHeight = 31;
/// From a setting picture's left edge to its pressed mark.
inline constexpr int PressedMarkOffset = 32;
inline constexpr int BarControlX = 257;
inline constexpr int BeamControlX = 316;
inline constexpr int BeatControlX = 375;
/// The tool palette: its left edge and the width of every bank picture.
inline constexpr int ToolPaletteX = 455;
inline constexpr int ToolPaletteWidth = 486;
inline constexpr int ToolPaletteCellWidth = 36;
inline constexpr int ToolPaletteCellPitch = 37;
/// The top of the 22-pixel buttons and cells below the strip's top.
inline constexpr int ButtonTop = 5;
inline constexpr int ButtonHeight = 22;

/// Returns cell `cell` (1 to 12) of a bank picture, in the picture's coordinates: 36 × 22 pixels at
/// x 22 + 37 × (cell − 1), 5 pixels below its top.
QRect toolPaletteCellRect(int cell);

} // namespace EditingStrip

/// What the drawing shows of a setting's invisible button.
struct SettingButtonState {
    bool enabled = true; ///< false: the setting is greyed out
    bool pressed = false; ///< true while the mouse is held down on it
};

/// Returns the picture name of the bar-line setting (0 automatic, 1 manual); none for other values.
std::optional<QString> barControlPictureName(int setting);
/// Returns the picture name of the beam setting (0 none, 1 by beat, 2 by half-bar); none otherwise.
std::optional<QString> beamControlPictureName(int setting);
/// Returns the picture name of the beat-split setting (0 do not split, 1 split); none otherwise.
std::optional<QString> beatControlPictureName(int setting);

/// Returns the empty 55 × 31 picture drawn for a setting value without a picture of its own.
QImage emptySettingPicture();

/// Draws the bar-line setting at x 257 of the strip: its picture, the disabled picture over it while
/// the button is disabled, and the pressed mark 32 pixels further right while it is held down.
void DrawTranscriptionBarControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                 SettingButtonState button);
/// Draws the beam setting at x 316 of the strip, as DrawTranscriptionBarControl does.
void DrawTranscriptionBeamControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                  SettingButtonState button);
/// Draws the beat-split setting at x 375 of the strip, as DrawTranscriptionBarControl does.
void DrawTranscriptionBeatControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                  SettingButtonState button);

} // namespace lumicord
