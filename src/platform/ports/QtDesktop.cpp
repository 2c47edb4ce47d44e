#include "platform/ports/QtDesktop.h"

#include "platform/DesktopApplications.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace lumicord {

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kFileManagerInterface = QStringLiteral("org.freedesktop.FileManager1");

// A file manager that is started on demand needs a moment; one that never answers must not
// leave the request hanging, so the fallback follows after this long at most.
constexpr int kFileManagerTimeoutMs = 5000;

// The absolute path without "." or ".." parts and without a trailing "/", so that a folder
// given as "Export/" counts as the entry "Export" of its parent.
QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList fileManagerItemUris(const QStringList &paths)
{
    QStringList uris;
    for (const QString &path : paths)
        uris.append(QString::fromLatin1(QUrl::fromLocalFile(cleanAbsolutePath(path)).toEncoded()));
    return uris;
}

QDBusMessage fileManagerShowItemsCall(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerInterface,
                                                       QStringLiteral("ShowItems"));
    // The second argument is the startup notification id; we have none to hand on.
    call << fileManagerItemUris({path}) << QString();
    return call;
}

QUrl revealFallbackUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(cleanAbsolutePath(path)).path());
}

QtDesktop::QtDesktop()
    : mOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

QtDesktop::QtDesktop(const QDBusConnection &bus, UrlOpener opener)
    : mBus(bus)
    , mOpener(std::move(opener))
{
}

bool QtDesktop::openUrl(const QUrl &url)
{
    return mOpener(url);
}

bool QtDesktop::openFile(const QString &path)
{
    return mOpener(QUrl::fromLocalFile(cleanAbsolutePath(path)));
}

void QtDesktop::revealFile(const QString &path)
{
    const QUrl fallback = revealFallbackUrl(path);
    const QDBusConnection bus = mBus ? *mBus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        mOpener(fallback);
        return;
    }
    // Asked without waiting: the answer, or its absence, arrives through the event loop, so a
    // slow or missing file manager never freezes the window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(fileManagerShowItemsCall(path), kFileManagerTimeoutMs),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [opener = mOpener, fallback](QDBusPendingCallWatcher *finished) {
                         if (finished->isError())
                             opener(fallback);
                         finished->deleteLater();
                     });
}

std::optional<QString> QtDesktop::applicationNameFor(const QString &path)
{
    return defaultApplicationName(cleanAbsolutePath(path), DesktopApplicationDirs::fromEnvironment());
}

} // namespace lumicord
