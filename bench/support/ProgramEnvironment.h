#pragma once

// The folders and settings a benchmark's child process runs the program in, as a user's own:
// private configuration, data, cache and runtime folders, a preferences file naming the library
// and the main window 1600 x 1000, and the offscreen platform with a screen larger than that
// window (on the offscreen platform's own small screen the program would stop at its warning that
// the screen is too small).

#include "library/LibraryFolders.h"
#include "library/NamedStrings.h"
#include "platform/GuardedApplication.h"
#include "platform/ports/QtPorts.h"
#include "shell/App.h"
#include "shell/Fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRect>

#include <functional>
#include <memory>

namespace lumicord::bench {

class ProgramEnvironment {
public:
    /// Makes the folders under `folder` for a library whose top folder is `libraryRoot`.
    ProgramEnvironment(const QString &folder, const QString &libraryRoot)
        : mDir(folder)
    {
        mConfig = mDir.filePath(QStringLiteral("config"));
        QDir().mkpath(mConfig);
        NamedStrings prefs;
        prefs.Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(libraryRoot));
        prefs.Set(QStringLiteral("UserChoseElistOption"), true);
        prefs.SetWindowPos(QStringLiteral("MainWindow"), QRect(0, 0, 1600, 1000));
        if (!prefs.Save(QDir(mConfig).filePath(QStringLiteral("Lumicord Preferences"))))
            qFatal("cannot write the preferences");
        for (const char *name : {"home", "data", "cache", "runtime"})
            QDir().mkpath(mDir.filePath(QString::fromLatin1(name)));
        QFile::setPermissions(mDir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile screen(mDir.filePath(QStringLiteral("screen.json")));
        if (!screen.open(QIODevice::WriteOnly)
            || screen.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1200,
                                "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
                < 0)
            qFatal("cannot write the screen's description");
        mPlatform = QStringLiteral("offscreen:configfile=") + screen.fileName();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), mPlatform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), mConfig);
        env.insert(QStringLiteral("HOME"), mDir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), mDir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), mDir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), mDir.filePath(QStringLiteral("runtime")));
        return env;
    }

private:
    QDir mDir;
    QString mConfig;
    QString mPlatform;
};

/// True for the paint of the library list's viewport while the list shows rows.
inline bool isPaintOfListWithRows(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !watched->parent())
        return false;
    const auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
    return view && view->objectName() == QLatin1String("LibraryListbox") && view->model()
        && view->model()->rowCount() > 0;
}

/// Runs the program as its main function does, in the child process, with an event filter on
/// the whole application that `watcher` makes for the program once it is made.
inline int runWatchedProgram(int argc, char **argv, const std::function<std::unique_ptr<QObject>(App &)> &watcher)
{
    GuardedApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumicord"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<LibraryReading> libraryReading = App::readLibraryAhead();
    loadProgramFonts();
    QApplication::setFont(systemFont(DefaultFontPixelSize));
    App app(makeQtPorts());
    const std::unique_ptr<QObject> watch = watcher(app);
    application.installEventFilter(watch.get());
    return app.run(std::move(libraryReading));
}

} // namespace lumicord::bench
