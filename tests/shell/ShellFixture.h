#pragma once

// A main window on fake ports, with its own riff database, rename journal and pictures, and a
// fresh preferences store read from the test's private home.

#include "library/PathRepointer.h"
#include "library/Preferences.h"
#include "library/SongRiffDatabase.h"
#include "platform/fakes/FakePorts.h"
#include "shell/PictureStore.h"
#include "shell/ShellPictures.h"
#include "shell/ToolbarPictures.h"
#include "shell/Window1.h"

#include <memory>

namespace lumicord::test {

/// Forgets the preferences held in memory, so that the next use reads the file again.
inline void forgetPreferences()
{
    Preferences::setPrefs(nullptr);
}

struct ShellFixture {
    ShellFixture()
    {
        addToolbarPictures(pictures);
        addShellPictures(pictures);
        window = std::make_unique<Window1>(Window1Services{fakes.ports, database, repointer, pictures});
    }

    Window1 &w() { return *window; }

    FakePorts fakes = makeFakePorts();
    SongRiffDatabase database;
    PathRepointer repointer;
    PictureStore pictures;
    std::unique_ptr<Window1> window;
};

} // namespace lumicord::test
