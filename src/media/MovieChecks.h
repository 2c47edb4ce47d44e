#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>

namespace lumicord {

/// Whether files open as movies, asked away from the GUI thread (reading a file's streams can
/// take a while) and remembered per file while its device, inode, size and modification time stay.
class MovieChecks : public QObject {
    Q_OBJECT
public:
    /// Answers whether `file` opens as a movie; runs on a worker thread.
    using Probe = std::function<bool(const QString &file)>;

    explicit MovieChecks(Probe probe, QObject *parent = nullptr);
    /// Waits for the checks still running; their answers go nowhere.
    ~MovieChecks() override;

    /// The answer known now without reading the file: false for a missing, empty or special file,
    /// the remembered answer for a file unchanged since it was checked, else none.
    std::optional<bool> known(const QString &file) const;
    /// Calls `done` with whether `file` opens as a movie: at once when the answer is known, else
    /// on the GUI thread once the file was read, and not at all when `context` is gone by then.
    void check(const QString &file, QObject *context, std::function<void(bool opens)> done);
    /// Waits until no check runs and every answer has been handed out (tests).
    void waitForChecks();

private:
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const Identity &) const = default;
    };
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };
    /// The file's identity, or none with the answer false when it cannot hold a movie.
    static std::optional<Identity> identify(const QString &file);
    /// Reads `file` on a worker thread; the answer comes back through answered.
    void read(const QString &file, const Identity &identity);
    void answered(const QString &file, const Identity &identity, bool opens);

    Probe mProbe;
    QThreadPool mPool;
    QHash<QString, std::pair<Identity, bool>> mKnown;
    QHash<QString, QList<Waiter>> mWaiting;
};

} // namespace lumicord
