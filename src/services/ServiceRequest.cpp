#include "services/ServiceRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace lumicord {

ServiceRequest::ServiceRequest(QNetworkAccessManager &network, const QUrl &address,
                               const QList<QPair<QString, QString>> &form, int timeoutMs, QObject *parent)
    : QObject(parent)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // A redirect may lead to another secure address, never from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    // Certificate checks stay on: no SSL error is ever ignored.
    mReply = network.post(request, encodeForm(form));
    connect(mReply, &QNetworkReply::readyRead, this, &ServiceRequest::readSome);
    connect(mReply, &QNetworkReply::finished, this, &ServiceRequest::finish);
}

ServiceRequest::~ServiceRequest()
{
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

QByteArray ServiceRequest::encodeForm(const QList<QPair<QString, QString>> &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

void ServiceRequest::readSome()
{
    if (mFinished || !mReply)
        return;
    mPage += mReply->read(MaximumPageBytes - mPage.size());
    if (mPage.size() < MaximumPageBytes)
        return;
    // Enough to show and compare: a page that goes on is not waited for.
    reportPage();
}

void ServiceRequest::reportPage()
{
    mFinished = true;
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString content = QString::fromUtf8(mPage);
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    emit PageReceived(status, content);
}

void ServiceRequest::finish()
{
    if (mFinished || !mReply)
        return;
    const QNetworkReply::NetworkError error = mReply->error();
    const QVariant status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the transport's (refused, timed out, TLS); from 200 on the server answered.
    const bool answered = status.isValid() && status.toInt() > 0
        && (error == QNetworkReply::NoError || int(error) >= int(QNetworkReply::ContentAccessDenied));
    if (answered) {
        mPage += mReply->read(MaximumPageBytes - mPage.size());
        reportPage();
        return;
    }
    mFinished = true;
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    emit Error(int(error));
}

} // namespace lumicord
