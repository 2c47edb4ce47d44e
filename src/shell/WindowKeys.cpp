/*
 * Maps one key and a snapshot of the window to an outcome, and leaves acting on it to the caller.
 */
#include "shell/WindowKeys.h"

#include "shell/ViewGeometry.h"

namespace lumicord {

WindowKeyOutcome windowKeyDown(const QString &key, const WindowKeyInput &in)
{
    WindowKeyOutcome out;
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    // Cancelling leaves handled false.
    if (code == 27 && in.slotNumberBeingRecordedTo != -1)
        out.cancelCapture = true;

    if (!in.collageVisible || in.selectedTile == -1)
        return out;
    const int h = in.selectedTile;
    if (key == QLatin1String(" ")) {
        out.playOrStopPreview = true;
        out.handled = true;
        return out;
    }
    const int cols = collageColumns(in.collageWidth);
    int t = -1;
    switch (code) {
    case 28: t = h - 1; break;
    case 29: t = h + 1; break;
    case 30: t = h - cols; break;
    case 31: t = h + cols; break;
    default: return out;
    }
    // Only the ends of the list stop a move: with 4 columns, right from tile 3 gives 4, while up
    // from 3 gives -1 and selects nothing.
    if (t < 0 || t >= in.tileCount)
        return out;
    out.selectTile = t;
    out.handled = true;
    return out;
}

} // namespace lumicord
