#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/DesktopPort.h"

#include <QHash>
#include <QList>

namespace lumicord {

/// Desktop requests that are only written down.
class FakeDesktop final : public DesktopPort, public JournalingFake {
public:
    enum class Kind { OpenUrl, OpenFile, RevealFile };

    /// One request: its kind and the URL (OpenUrl) or path it named.
    struct Request {
        Kind kind;
        QString target;
    };

    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    void revealFile(const QString &path) override;
    /// Answers the name set for `path` with setApplicationName; none otherwise.
    std::optional<QString> applicationNameFor(const QString &path) override;

    /// Makes openUrl and openFile answer `succeeds` from now on (true at first).
    void setOpenSucceeds(bool succeeds) { mOpenSucceeds = succeeds; }
    /// Makes applicationNameFor(path) answer `name`.
    void setApplicationName(const QString &path, const QString &name) { mApplications.insert(path, name); }
    /// Returns every request, oldest first.
    const QList<Request> &requests() const { return mRequests; }

private:
    QList<Request> mRequests;
    bool mOpenSucceeds = true;
    QHash<QString, QString> mApplications;
};

} // namespace lumicord
