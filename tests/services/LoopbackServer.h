/*
 * Requests are read and answered on the event loop, so a test has to let that loop run before it
 * looks at requests(). Bytes gather in one buffer per connection until a whole request is there;
 * it is then recorded and, unless the server is silent, answered with the status and body in force
 * at that moment. An answered connection is closed, so a client needs a new one for its next
 * request.
 */
#pragma once

// A small HTTP server on this machine for the tests of the update check and the sign-up: it
// keeps each request it receives and answers each with the same page, or with nothing at all.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        // Names match in any case and the first of repeated headers wins; a missing header and an
        // empty one both give an empty value.
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

class LoopbackServer : public QObject {
public:
    LoopbackServer()
    {
        if (!mServer.listen(QHostAddress::LocalHost))
            qFatal("the loopback server cannot listen");
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = mServer.nextPendingConnection())
                serve(socket);
        });
    }

    /// "http://127.0.0.1:<port>".
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    /// Answers every request with `status` and `body`.
    void answer(int status, const QByteArray &body)
    {
        mStatus = status;
        mBody = body;
        mSilent = false;
    }
    /// Takes the requests in and never answers.
    void staySilent() { mSilent = true; }
    const QList<ReceivedRequest> &requests() const { return mRequests; }

    /// A loopback address where nothing listens: connections are refused.
    static QString refusingBase()
    {
        // Listening without a port number lets the system pick a free one; closing the probe gives
        // it up again, which leaves a port with no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            ReceivedRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon < 0)
                    continue;
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
                if (line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            // With "POST /a HTTP/1.1" and "Content-Length: 3" as the whole head, end is 35, so 35
            // + 4 + 3 = 42 bytes must have come; the 4 are the line ends that close the head.
            // Until then nothing is recorded, and the next readyRead parses the buffer again from
            // its start.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            mRequests.append(request);
            // The request is recorded before this check, so tests can still read what a silent
            // server was sent; the connection stays open.
            if (mSilent)
                return;
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(mStatus) + " Answer\r\nContent-Type: text/plain\r\n"
                "Content-Length: " + QByteArray::number(mBody.size()) + "\r\nConnection: close\r\n\r\n" + mBody;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer mServer;
    QList<ReceivedRequest> mRequests;
    int mStatus = 200;
    QByteArray mBody;
    bool mSilent = false;
};
