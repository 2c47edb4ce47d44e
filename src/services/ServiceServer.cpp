/*
 * Decides which server the program asks and turns a page path into a full address. The
 * replacement, when set, wins over the build's setting; the address check then refuses a base that
 * carries user info, a query or a fragment.
 */
#include "services/ServiceServer.h"

#include <QHostAddress>

namespace lumicord {

namespace {

std::optional<ServiceServer> &replacement()
{
    static std::optional<ServiceServer> server;
    return server;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

ServiceServer serviceServer()
{
    if (replacement())
        return *replacement();
    return ServiceServer{QStringLiteral(LUMICORD_SERVICES_ADDRESS), LUMICORD_SERVICES_LOOPBACK_HTTP};
}

void setServiceServer(std::optional<ServiceServer> server)
{
    replacement() = std::move(server);
}

std::optional<QUrl> serviceAddress(const ServiceServer &server, const QString &path)
{
    const QString base = server.base.trimmed();
    if (base.isEmpty())
        return std::nullopt;
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool plainLoopback = scheme == QLatin1String("http") && server.plainLoopbackAllowed && isLoopbackHost(url.host());
    if (!secure && !plainLoopback)
        return std::nullopt;
    QString folder = url.path();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    url.setPath(folder + path);
    return url;
}

} // namespace lumicord
