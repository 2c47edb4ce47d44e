#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

namespace lumicord {

/// Turns the signals that ask a program to end (SIGTERM from the session at logout, SIGHUP when
/// its terminal goes, SIGINT from Ctrl-C) into `received` on the event loop, so that the program
/// can quit the way its Quit command does instead of dying with unsaved work. The handler only
/// writes the signal's number into a pipe; the event loop reads it. One instance at a time; the
/// earlier handlers come back when it goes.
class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    /// The signals handled, in the order they are installed.
    static constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

    /// Whether the handlers are in place; when they are not, the signals keep their earlier action.
    bool isActive() const { return mNotifier != nullptr; }
    /// While not listening, the signals are kept and `received` comes once listening again.
    void setListening(bool listening);

signals:
    /// One or more of the signals arrived since the last time; `signalNumber` is the latest.
    void received(int signalNumber);

private:
    void drain();

    int mReadEnd = -1;
    QSocketNotifier *mNotifier = nullptr;
    struct sigaction mPrevious[std::size(Handled)] = {};
};

} // namespace lumicord
