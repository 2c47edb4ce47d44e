/*
 * Answers the three file dialogs through one shared function, so queued answers are used in the
 * order the dialogs appear, whatever their kind.
 */
#include "platform/fakes/FakeFileDialogs.h"

namespace lumicord {

namespace {

QString kindName(FakeFileDialogs::Kind kind)
{
    switch (kind) {
    case FakeFileDialogs::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case FakeFileDialogs::Kind::SaveFile:
        return QStringLiteral("save-file dialog");
    case FakeFileDialogs::Kind::ChooseFolder:
        return QStringLiteral("folder dialog");
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind is left out.
    return QString();
}

} // namespace

std::optional<QString> FakeFileDialogs::openFile(const FileDialogRequest &request)
{
    return answer(Kind::OpenFile, request);
}

std::optional<QString> FakeFileDialogs::saveFile(const FileDialogRequest &request)
{
    return answer(Kind::SaveFile, request);
}

std::optional<QString> FakeFileDialogs::chooseFolder(const FileDialogRequest &request)
{
    return answer(Kind::ChooseFolder, request);
}

std::optional<QString> FakeFileDialogs::answer(Kind kind, const FileDialogRequest &request)
{
    // Noted before an answer is taken, so the dialog is on record even if none was queued.
    mRequests.append({kind, request});
    note(QStringLiteral("%1: %2").arg(kindName(kind), request.title));
    const QString article = kind == Kind::OpenFile ? QStringLiteral("an") : QStringLiteral("a");
    // The second text describes the dialog, such as: an open-file dialog "Import".
    return mAnswers.take(QStringLiteral("FakeFileDialogs"),
                         QStringLiteral("%1 %2 \"%3\"").arg(article, kindName(kind), request.title));
}

} // namespace lumicord
