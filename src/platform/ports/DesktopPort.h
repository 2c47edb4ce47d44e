#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace lumicord {

/// Requests to the desktop: open a web address or a file, show a file in the file manager.
class DesktopPort {
public:
    virtual ~DesktopPort() = default;

    /// Opens a web address in the default browser; returns false when nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;
    /// Opens a file or folder with the application the desktop assigns to it; returns false
    /// when nothing could open it.
    virtual bool openFile(const QString &path) = 0;
    /// Shows the file or folder selected in the desktop's file manager, or when no file manager
    /// answers, opens the folder that holds it. Returns at once; failures are silent.
    virtual void revealFile(const QString &path) = 0;
    /// Returns the name of the application the desktop would open the file with; none when it
    /// knows none. Opens nothing.
    virtual std::optional<QString> applicationNameFor(const QString &path) = 0;
};

} // namespace lumicord
