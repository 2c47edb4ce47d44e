/*
 * Answers a choice dialog from the test's queue, after noting the request.
 */
#include "platform/fakes/FakeChoiceDialog.h"

namespace lumicord {

std::optional<int> FakeChoiceDialog::choose(const ChoiceDialogRequest &request)
{
    mRequests.append(request);
    note(QStringLiteral("choice: ") + request.prompt);
    const Answer answer = mAnswers.take(QStringLiteral("FakeChoiceDialog"), QStringLiteral("\"%1\"").arg(request.prompt));
    // An answer without an index is Escape and takes the request's escape choice, which may be
    // none. The range check covers both: with 3 choices, 0 to 2 pass and 3 fails.
    const std::optional<int> index = answer.index ? answer.index : request.escapeChoice;
    if (index && (*index < 0 || *index >= request.choices.size()))
        failUnscripted(QStringLiteral("FakeChoiceDialog was told to take choice %1 of %2 in \"%3\"")
                           .arg(*index)
                           .arg(request.choices.size())
                           .arg(request.prompt));
    return index;
}

} // namespace lumicord
