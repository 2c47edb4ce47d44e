#pragma once

#include "library/LibraryDisk.h"
#include "library/LibraryStorage.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "search/SearchController.h"
#include "shell/LibraryStorageController.h"
#include "shell/Window1.h"

namespace lumicord {

/// One library operation's tools: the disk behind the window's writer, and the list, the riff
/// database and the search result it keeps in step.
struct LibraryOperation {
    explicit LibraryOperation(Window1 &window)
        : disk(window.state(), window.repointer(), &window.libraryStorage().libraryWriter())
        , storage{window.libraryList().list(), disk, window.database(), &window.search().RiffsMeetingCriteria()}
    {
    }
    LibraryDisk disk;
    LibraryStorage storage;
};

} // namespace lumicord
