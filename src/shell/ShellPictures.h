#pragma once

namespace lumicord {

class PictureStore;

/// Adds the application icon and the pictures of the per-slot buttons (record, stop, edit, retake,
/// remove, open and show a linked file, move up and down) to the store.
void addShellPictures(PictureStore &store);

} // namespace lumicord
