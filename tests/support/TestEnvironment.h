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

} // namespace lumicord::test
