#pragma once

#include <QString>

namespace lumicord {

/// What the main window's own key handling is to do with a key.
struct WindowKeyOutcome {
    bool cancelCapture = false;   ///< Escape while a capture runs: the capture slot goes
    bool playOrStopPreview = false; ///< space in the collage: the selected tile's preview
    int selectTile = -1;          ///< an arrow in the collage: the tile to select and open; -1 none
    bool handled = false;         ///< the key goes no further
};

/// What the key handling reads of the window.
struct WindowKeyInput {
    int slotNumberBeingRecordedTo = -1; ///< -1 when no capture runs
    bool collageVisible = false;
    int selectedTile = -1;              ///< -1 when no tile is selected
    int tileCount = 0;                  ///< tiles in the collage list
    int collageWidth = 0;               ///< the collage's width in pixels
};

/// Returns what a key does in the main window, the key given as one character (Escape 27, the
/// arrows left, right, up and down 28 to 31, the space bar " "). Escape cancels a capture; in the
/// collage the arrows move the selection to the neighbouring tile without wrapping, and the space
/// bar plays or stops the selected tile's preview.
WindowKeyOutcome windowKeyDown(const QString &key, const WindowKeyInput &input);

} // namespace lumicord
