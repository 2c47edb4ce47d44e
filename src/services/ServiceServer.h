#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace lumicord {

/// The maker's web server that answers the update check and the mailing-list sign-up.
struct ServiceServer {
    QString base;                      ///< "https://host[:port][/folder]"; empty when the build names none
    bool plainLoopbackAllowed = false; ///< plain HTTP to this machine, for tests only
};

/// Returns the server this program asks: the build's setting, unless a test put another in place.
ServiceServer serviceServer();
/// Puts `server` in place of the build's setting, or the build's setting back when none. For tests.
void setServiceServer(std::optional<ServiceServer> server);

/// Returns the address of `path` ("/page.php") on the server; none when the server names no host,
/// or is not an HTTPS address (plain HTTP passes only for a loopback host, and only when allowed).
std::optional<QUrl> serviceAddress(const ServiceServer &server, const QString &path);

/// The pages of the server.
inline QString UpdateCheckPath() { return QStringLiteral("/lumicordlatestversion.php"); }
inline QString DownloadPagePath() { return QStringLiteral("/library.html"); }
inline QString SignUpPath() { return QStringLiteral("/lumicordelistregistrationform.php"); }

} // namespace lumicord
