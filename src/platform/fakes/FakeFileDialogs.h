#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/FileDialogPort.h"

namespace lumicord {

/// File and folder dialogs answered from one queue shared by the three kinds.
class FakeFileDialogs final : public FileDialogPort, public JournalingFake {
public:
    enum class Kind { OpenFile, SaveFile, ChooseFolder };

    /// A dialog that was shown, with its kind.
    struct Shown {
        Kind kind;
        FileDialogRequest request;
    };

    /// Queues the path the user picks in the next dialog.
    void pick(const QString &path) { mAnswers.push(path); }
    /// Queues Cancel for the next dialog.
    void cancel() { mAnswers.push(std::nullopt); }

    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const FileDialogRequest &request) override;

    /// Returns every dialog shown, oldest first.
    const QList<Shown> &requests() const { return mRequests; }
    /// Returns how many queued answers are still unused.
    qsizetype pendingAnswers() const { return mAnswers.size(); }

private:
    std::optional<QString> answer(Kind kind, const FileDialogRequest &request);

    AnswerQueue<std::optional<QString>> mAnswers;
    QList<Shown> mRequests;
};

} // namespace lumicord
