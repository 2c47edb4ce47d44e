#pragma once

#include <QString>

namespace lumicord {

class DesktopPort;

/// What the program asks of the desktop's file manager: show an item to the user, and (on the
/// old system) refresh its view of a file the program wrote. Every request is sent and forgotten;
/// a failure is silent and no request changes the item it names.
///
/// The file manager selects an item and comes to the front in one request, so each pair of
/// "select" and "activate" of the old system is one request to the desktop here, sent under the
/// same conditions.
class FinderRequests {
public:
    /// Sends the requests through `desktop`, which must outlive this object.
    explicit FinderRequests(DesktopPort &desktop);

    /// True: the desktop port always takes requests.
    bool FinderSupportsOSL() const { return true; }

    /// Does nothing: the desktop's file manager watches its folders itself.
    void UpdateItemInFinder(const QString &item);

    /// Shows the item selected in the file manager; nothing when the path is empty or the item
    /// does not exist.
    void ShowInFinder(const QString &item);

    /// Shows the item selected in the file manager; nothing when the path is empty. Whether the
    /// item exists is not asked (the desktop then shows the folder that would hold it).
    void ShowFile(const QString &item);

private:
    DesktopPort &mDesktop;
};

} // namespace lumicord
