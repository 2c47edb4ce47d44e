#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace lumicord {

/// One HTML form posted to the maker's server over HTTPS, certificates checked, never redirected
/// to plain HTTP, given up after a time limit. It reports the server's page whenever an HTTP
/// status came back (also 404 or 500, with their bodies), and an error only when no answer came.
class ServiceRequest : public QObject {
    Q_OBJECT
public:
    /// How long the transfer may stand still before it is given up.
    static constexpr int DefaultTimeoutMs = 30000;
    /// The most of a page that is read; the rest is not waited for.
    static constexpr qsizetype MaximumPageBytes = 64 * 1024;

    /// Posts `form` (field names and values) to `address` at once.
    ServiceRequest(QNetworkAccessManager &network, const QUrl &address, const QList<QPair<QString, QString>> &form,
                   int timeoutMs = DefaultTimeoutMs, QObject *parent = nullptr);
    ~ServiceRequest() override;

    /// Returns the form in the URL-encoded form encoding: name=value pairs joined by "&".
    static QByteArray encodeForm(const QList<QPair<QString, QString>> &form);

    /// True once the page or the error has been reported.
    bool isFinished() const { return mFinished; }

signals:
    /// The server answered with `status` and the page `content` (UTF-8 text).
    void PageReceived(int status, const QString &content);
    /// No answer came: the connection failed, was refused, or stood still too long.
    void Error(int code);

private:
    void readSome();
    void finish();
    void reportPage();

    QPointer<QNetworkReply> mReply;
    QByteArray mPage;
    bool mFinished = false;
};

} // namespace lumicord
