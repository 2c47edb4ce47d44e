#pragma once

#include <QQueue>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace lumicord {

/// Thrown when a fake is asked something its test queued no answer for, or is given an answer
/// the real dialog could not give. The message names the fake and the request.
class UnscriptedRequest : public std::logic_error {
public:
    explicit UnscriptedRequest(const QString &message);
};

/// Throws UnscriptedRequest with `message`, after printing it so that it shows in the test log
/// even when the code under test swallows the exception.
[[noreturn]] void failUnscripted(const QString &message);

/// One line per request made of any fake that shares it, in the order they came, so that a
/// test can check the order across ports ("beep" before "choice: ...").
class FakeJournal {
public:
    /// Appends one line.
    void add(const QString &line) { mLines.append(line); }
    /// Returns every line, oldest first.
    const QStringList &lines() const { return mLines; }
    /// Forgets every line.
    void clear() { mLines.clear(); }

private:
    QStringList mLines;
};

/// Base of the fakes: writes to a shared journal when one is attached.
class JournalingFake {
public:
    /// Attaches the journal this fake writes a line to for each request.
    void setJournal(std::shared_ptr<FakeJournal> journal) { mJournal = std::move(journal); }

protected:
    ~JournalingFake() = default;
    void note(const QString &line) const
    {
        if (mJournal)
            mJournal->add(line);
    }

private:
    std::shared_ptr<FakeJournal> mJournal;
};

/// The answers a test queued for a fake, given out in order.
template <typename Answer>
class AnswerQueue {
public:
    /// Queues an answer behind the others.
    void push(Answer answer) { mAnswers.enqueue(std::move(answer)); }
    /// Returns how many answers are still queued.
    qsizetype size() const { return mAnswers.size(); }
    /// Returns the next answer; fails with a message naming `fake` and `request` when none is left.
    Answer take(const QString &fake, const QString &request)
    {
        if (mAnswers.isEmpty())
            failUnscripted(QStringLiteral("%1 was asked %2 but no answer was queued").arg(fake, request));
        return mAnswers.dequeue();
    }

private:
    QQueue<Answer> mAnswers;
};

} // namespace lumicord
