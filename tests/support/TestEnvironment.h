#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace lumicord::test {

/// A private HOME for one test process: XDG folders inside it, QStandardPaths in test mode,
/// so no test reads or writes the real user's files. Created before the application object.
class TestEnvironment {
public:
    TestEnvironment();

    /// The temporary home folder.
    QString home() const { return mHome.path(); }

private:
    QTemporaryDir mHome;
};

/// A fresh, empty library folder that is removed when the fixture goes.
class TempLibrary {
public:
    TempLibrary();

    /// Absolute path of the (empty, existing) library root.
    QString root() const { return mRoot; }
    /// Absolute path of `relative` inside the root.
    QString path(const QString &relative) const;
    /// Creates a folder (and its parents) inside the root; returns its absolute path.
    QString makeFolder(const QString &relative) const;
    /// Writes `bytes` to a file inside the root, creating parent folders; returns its path.
    QString writeFile(const QString &relative, const QByteArray &bytes = {}) const;

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QString mRoot;
};

/// An entry whose name is given as raw bytes (possibly not valid UTF-8), made in `folder` and
/// removed again when the fixture goes: QDir cannot see such a name, so a temporary folder that
/// still held it could not be removed.
class RawNamedEntry {
public:
    RawNamedEntry(const QString &folder, const QByteArray &name, bool isFolder);
    ~RawNamedEntry();
    RawNamedEntry(const RawNamedEntry &) = delete;
    RawNamedEntry &operator=(const RawNamedEntry &) = delete;

private:
    QByteArray mPath;
    bool mFolder;
};

} // namespace lumicord::test
