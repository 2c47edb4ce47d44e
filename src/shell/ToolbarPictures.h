#pragma once

#include <QString>
#include <QStringList>

namespace lumicord {

class PictureStore;

/// Adds the lower toolbar's pictures to the store: the faces of its fifteen buttons in every
/// state, the red flag shown on the flag button and the toolbar's background.
void addToolbarPictures(PictureStore &store);

/// Returns the names of every picture addToolbarPictures adds, in the order of the toolbar.
QStringList toolbarPictureNames();

} // namespace lumicord
