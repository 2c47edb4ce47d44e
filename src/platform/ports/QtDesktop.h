#pragma once

#include "platform/ports/DesktopPort.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumicord {

/// Desktop requests through the desktop's URL handlers and, to show a file, the file manager's
/// D-Bus service. Never runs a command line.
class QtDesktop final : public DesktopPort {
public:
    /// Opens a URL; returns false when nothing could open it.
    using UrlOpener = std::function<bool(const QUrl &)>;

    /// Uses the session bus and the desktop's URL handlers.
    QtDesktop();
    /// Uses `bus` to reach the file manager and `opener` for every URL (tests pass their own).
    QtDesktop(const QDBusConnection &bus, UrlOpener opener);

    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    void revealFile(const QString &path) override;
    /// Asks the desktop's default applications (mimeapps.list and desktop entries).
    std::optional<QString> applicationNameFor(const QString &path) override;

private:
    std::optional<QDBusConnection> mBus; ///< none: the session bus, looked up when first needed
    UrlOpener mOpener;
};

/// Returns the file URIs the file manager's ShowItems call takes for `paths`, each made absolute.
QStringList fileManagerItemUris(const QStringList &paths);

/// Returns the D-Bus call that asks the desktop's file manager to show `path` selected.
QDBusMessage fileManagerShowItemsCall(const QString &path);

/// Returns what is opened instead when no file manager answers: the folder that holds `path`.
QUrl revealFallbackUrl(const QString &path);

} // namespace lumicord
