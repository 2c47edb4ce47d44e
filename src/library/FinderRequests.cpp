/*
 * Passes requests to show an item on to the desktop port; ShowInFinder checks first that the item
 * exists, while ShowFile turns away only an empty path.
 */
#include "library/FinderRequests.h"

#include "platform/FileItems.h"
#include "platform/ports/DesktopPort.h"

namespace lumicord {

FinderRequests::FinderRequests(DesktopPort &desktop)
    : mDesktop(desktop)
{
}

void FinderRequests::UpdateItemInFinder(const QString &item)
{
    Q_UNUSED(item);
}

void FinderRequests::ShowInFinder(const QString &item)
{
    if (item.isEmpty() || !FileItems::exists(item))
        return;
    mDesktop.revealFile(item);
}

void FinderRequests::ShowFile(const QString &item)
{
    if (item.isEmpty())
        return;
    mDesktop.revealFile(item);
}

} // namespace lumicord
