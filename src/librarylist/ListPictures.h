#pragma once

namespace lumicord {

class PictureStore;

/// Adds the library list's pictures to the store: the row pictures of top folders, songs and riffs
/// ("FolderImage", "SongIconImage", "CloudIconImage"), the active song's mark ("targetImage") and
/// the eight flags ("FlagRedImage" ... "FlagWhiteImage").
void addListPictures(PictureStore &store);

} // namespace lumicord
