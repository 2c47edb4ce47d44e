/*
 * Journals each menu as one line of item texts joined by "|", then returns the next queued choice
 * once it is known to fit the menu.
 */
#include "platform/fakes/FakePopupMenu.h"

namespace lumicord {

QStringList popupMenuTexts(const PopupMenuRequest &request)
{
    QStringList texts;
    for (const PopupMenuItem &item : request.items)
        texts.append(item.separator ? QStringLiteral("-") : item.text);
    return texts;
}

std::optional<int> FakePopupMenu::popUp(const PopupMenuRequest &request)
{
    mRequests.append(request);
    const QString items = popupMenuTexts(request).join(QLatin1Char('|'));
    note(QStringLiteral("menu: ") + items);
    const std::optional<int> index =
        mAnswers.take(QStringLiteral("FakePopupMenu"), QStringLiteral("a menu of %1").arg(items));
    // A dismissal is a queued empty optional and has no index to check.
    if (!index)
        return index;
    // The range test comes first because it guards the indexing: with three items, index 3 stops
    // at the size comparison.
    const bool choosable = *index >= 0 && *index < request.items.size() && !request.items[*index].separator
        && request.items[*index].enabled;
    if (!choosable)
        failUnscripted(QStringLiteral("FakePopupMenu was told to choose item %1 of %2, which cannot be chosen")
                           .arg(*index)
                           .arg(items));
    return index;
}

} // namespace lumicord
