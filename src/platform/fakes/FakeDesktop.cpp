/*
 * Notes each request to open or reveal something in its own list and in the journal, and launches
 * nothing. Whether opening succeeds is one switch shared by URLs and files.
 */
#include "platform/fakes/FakeDesktop.h"

namespace lumicord {

bool FakeDesktop::openUrl(const QUrl &url)
{
    const QString target = url.toString();
    mRequests.append({Kind::OpenUrl, target});
    note(QStringLiteral("open url: ") + target);
    return mOpenSucceeds;
}

bool FakeDesktop::openFile(const QString &path)
{
    mRequests.append({Kind::OpenFile, path});
    note(QStringLiteral("open file: ") + path);
    return mOpenSucceeds;
}

void FakeDesktop::revealFile(const QString &path)
{
    mRequests.append({Kind::RevealFile, path});
    note(QStringLiteral("reveal: ") + path);
}

std::optional<QString> FakeDesktop::applicationNameFor(const QString &path)
{
    // A path with no name set gives none, which differs from a name set to empty.
    const auto found = mApplications.constFind(path);
    return found == mApplications.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace lumicord
