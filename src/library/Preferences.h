#pragma once

#include "library/NamedStrings.h"

#include <QString>

#include <memory>

namespace lumicord::Preferences {

/// Where the preferences file of an application lies, and the message to show when the
/// name was unusable (empty otherwise).
struct PreferencesFileLocation {
    QString file;
    QString message;
};

/// The program's one preferences store; the first call reads the preferences file into it.
/// Raises a RuntimeException when this system has no folder for preferences.
NamedStrings &Prefs();

/// The preferences file for an application name: name + " Preferences" in the user's
/// configuration folder (" Prefs", or the name alone, when that is too long for a file name).
/// Raises a RuntimeException when this system has no folder for preferences.
PreferencesFileLocation PreferencesFile(const QString &name);

/// Writes the preferences to the file they were read from; returns the message to show when it
/// cannot be written. Does nothing when the store was never made, or when the file is there but
/// could not be read. Called once, when the program quits.
FileResult savePrefs();

/// What to tell the user when the preferences file is there but could not be read (it is then
/// never written); empty otherwise.
QString readProblemMessage();

/// Puts `store` in place of the one store, or forgets it when null so that the next Prefs()
/// reads the file again. For tests.
void setPrefs(std::unique_ptr<NamedStrings> store);

} // namespace lumicord::Preferences
