/*
 * Holds one NamedStrings store for the whole process, made from a file in the user's configuration
 * folder when Prefs() is first called. Saving and asking for the read problem only look at the
 * store, so neither makes one or raises for a missing configuration folder. Both go by the read
 * problem the store itself keeps.
 */
#include "library/Preferences.h"

#include "library/ExceptionHelpers.h"

#include <QDir>
#include <QStandardPaths>

namespace lumicord::Preferences {

namespace {

constexpr qsizetype MaximumFileNameLength = 255;

// Hands out the pointer itself by reference, so that Prefs() can fill it and setPrefs() replace
// it.
std::unique_ptr<NamedStrings> &store()
{
    static std::unique_ptr<NamedStrings> prefs;
    return prefs;
}

} // namespace

NamedStrings &Prefs()
{
    std::unique_ptr<NamedStrings> &prefs = store();
    // If PreferencesFile() raises, the pointer stays null and the next call tries again.
    if (!prefs)
        prefs = std::make_unique<NamedStrings>(PreferencesFile(QStringLiteral("Lumicord")).file);
    return *prefs;
}

PreferencesFileLocation PreferencesFile(const QString &name)
{
    PreferencesFileLocation location;
    if (name.isEmpty())
        location.message = QStringLiteral("Error - Preferences.File was called with an empty application name.");

    // Lengths are in UTF-16 code units: a name of up to 243 keeps " Preferences" (243 + 12 = 255),
    // 244 to 249 takes " Prefs", and a longer one stands alone, cut at 255.
    QString fileName = name + QStringLiteral(" Preferences");
    if (fileName.size() > MaximumFileNameLength)
        fileName = name + QStringLiteral(" Prefs");
    if (fileName.size() > MaximumFileNameLength)
        fileName = name;
    fileName.truncate(MaximumFileNameLength);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        ExceptionHelpers::RaiseException(QStringLiteral("This system has no folder for preferences."));
    location.file = QDir(folder).filePath(fileName);
    return location;
}

FileResult savePrefs()
{
    const std::unique_ptr<NamedStrings> &prefs = store();
    // A file that could not be read is left as it is; the user was told why at start.
    if (!prefs || !prefs->readProblem().isEmpty())
        return FileResult::success();
    // A fresh account may not have its configuration folder yet.
    const QString file = prefs->lastFileUsed();
    if (!file.isEmpty())
        QDir().mkpath(QFileInfo(file).absolutePath());
    return prefs->Save();
}

QString readProblemMessage()
{
    const std::unique_ptr<NamedStrings> &prefs = store();
    if (!prefs || prefs->readProblem().isEmpty())
        return QString();
    return QStringLiteral("Lumicord could not read its preferences. %1 Lumicord starts with its first settings and "
                          "the library in its own folder, and leaves the file as it is: nothing in it is written over. "
                          "Make the file readable again, then quit and start Lumicord again.")
        .arg(prefs->readProblem());
}

// The store held before is destroyed here, so references Prefs() gave out earlier must not be used
// afterwards.
void setPrefs(std::unique_ptr<NamedStrings> prefs)
{
    store() = std::move(prefs);
}

} // namespace lumicord::Preferences
