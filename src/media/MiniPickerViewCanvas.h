#pragma once

#include "shell/Canvas.h"

namespace lumicord {

/// The collage view's canvas: the tiles of the collage list, one per riff.
class MiniPickerViewCanvas : public Canvas {
    Q_OBJECT
public:
    using Canvas::Canvas;

    int SelectedItem = -1;          ///< the selected tile's index in the collage list; -1 for none
    int IndexToLoadMovieInto = -1;  ///< the tile whose preview player waits for a movie; -1 for none
};

} // namespace lumicord
