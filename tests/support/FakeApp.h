#pragma once

#include "library/Preferences.h"
#include "platform/fakes/FakePorts.h"
#include "shell/App.h"

namespace lumicord::test {

/// The application on fake ports, for tests that start it as the program does.
struct FakeApp {
    FakeApp()
        : fakes(makeFakePorts())
        , app(std::move(fakes.ports))
    {
    }
    FakePorts fakes;
    App app;
};

/// The preferences file the application reads and writes.
inline QString preferencesFile()
{
    return Preferences::PreferencesFile(QStringLiteral("Lumicord")).file;
}

} // namespace lumicord::test
