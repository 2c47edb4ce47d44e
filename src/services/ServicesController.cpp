/*
 * Carries out the main window's menu commands for choice lists, preferences, the library folder
 * and the server requests. The contextual menus find the clicked cell's text in the selected riff,
 * then either open an entry field over the cell or hand the change to the choice-list methods.
 * Moving the library is a trial followed by a commit: nothing in use changes until the new folder
 * has passed. Update check and sign-up share one lazily made network client and one timeout, and
 * both give up early when no server address can be formed.
 */
#include "services/ServicesController.h"

#include "library/LibraryFolders.h"
#include "library/Preferences.h"
#include "librarylist/LibraryListController.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "services/ChoiceLists.h"
#include "services/JoinMailingList.h"
#include "services/PrefsWindow.h"
#include "services/ServiceRequest.h"
#include "services/ServiceServer.h"
#include "services/UpdateCheckWindow.h"
#include "shell/Canvas.h"
#include "shell/LibraryStorageController.h"
#include "shell/TextField.h"
#include "shell/Window1.h"
#include "shell/WindowMenu.h"
#include "shell/WindowPlacement.h"
#include "slots/SlotsController.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QStandardPaths>

#include <unistd.h>

namespace lumicord {

namespace {

// %1 takes a verb phrase, so "check for updates" ends the sentence as "it cannot check for
// updates."
const QString NoServer = QStringLiteral(
    "This copy of Lumicord was built without the address of the Lumicord server, so it cannot %1.");

// Runs the menu and answers with the text of the item chosen; empty when dismissed.
QString popUpChoiceMenu(Window1 &window, const QStringList &texts)
{
    PopupMenuRequest request;
    for (const QString &text : texts) {
        PopupMenuItem item;
        item.text = text;
        request.items.append(item);
    }
    request.globalPosition = window.ports().pointer->globalPosition();
    const std::optional<int> chosen = window.ports().popupMenu->popUp(request);
    // An index outside the list counts as a dismissal, so callers need to test only for an empty
    // text.
    if (!chosen || *chosen < 0 || *chosen >= texts.size())
        return {};
    return texts.at(*chosen);
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Why the folder cannot hold the library; empty when it can.
QString unusableLibraryFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return QStringLiteral("The folder \"%1\" cannot be found.").arg(QDir::toNativeSeparators(folder));
    // Creating entries in a directory takes both write and search permission, hence W_OK together
    // with X_OK.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Lumicord may not write in the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
    return {};
}

} // namespace

ServicesController::ServicesController(Window1 &window)
    : mWindow(window)
    , mTimeoutMs(ServiceRequest::DefaultTimeoutMs)
{
}

ServicesController::~ServicesController()
{
    // Both members are QPointers, null once their window is gone, so deleting them again does no
    // harm. The sign-up window's callback captures this controller, so the window must not outlive
    // it.
    delete mPrefsWindow;
    // A sign-up window still counting down to its close has no parent to take it along.
    delete mJoinWindow;
}

QNetworkAccessManager &ServicesController::network()
{
    // Made at the first request, so a session that sends nothing never creates a client.
    if (!mNetwork)
        mNetwork = std::make_unique<QNetworkAccessManager>();
    return *mNetwork;
}

void ServicesController::HandleCharacteristicMenuContextualClick(int row, int column)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    // Picks which string member of the riff the cell stands for; null means the cell has none, and
    // the click does nothing.
    QString SongRiff::*field = characteristicField(row, column);
    if (!riff || !field)
        return;
    // A copy, so the text offered for removal stays the same while the menu is open.
    const QString value = (*riff).*field;
    const QString chosen = popUpChoiceMenu(mWindow, choiceEditingMenu(value, false));
    if (chosen.isEmpty())
        return;
    if (sameText(chosen, AddChoiceItem())) {
        // The entry field is shared by all cells, so the state records which one it is open for.
        mWindow.state().CharacteristicRowBeingEdited = row;
        mWindow.state().CharacteristicColumnBeingEdited = column;
        TextField *entry = mWindow.controls().CharacteristicEntryField;
        // Columns are 158 wide and placed from the right edge; rows are 17 high and count from 1.
        // In a window 1000 wide, row 3, column 2 puts the field at x = 1000 - 708 + 316 = 608, y =
        // 34.
        const int left = mWindow.contentSize().width() - 708 + 158 * column;
        mWindow.setControlRect(entry, QRect(left, 17 * (row - 1), entry->width(), entry->height()));
        entry->show();
        entry->raise();
        entry->setFocus();
    } else if (sameText(chosen, RemoveChoiceItem(value))) {
        RemoveCharacteristicChoice(value, row, column);
    } else if (sameText(chosen, RestoreChoicesItem())) {
        RestoreCharacteristicChoicesToDefault(row, column);
    }
}

void ServicesController::HandleProgressionMenuContextualClick(int row, int column)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    QString SongRiff::*field = progressionField(row);
    if (!riff || !field)
        return;
    // One member holds a whole progression row, its cells joined by commas. Columns count from 1:
    // in "I,IV,V" column 2 is "IV", while column 4 lies past the end and gives an empty value
    // instead of an invalid access.
    const QStringList cells = ((*riff).*field).split(QLatin1Char(','));
    const QString value = column >= 1 && column <= cells.size() ? cells.at(column - 1) : QString();
    const QString chosen = popUpChoiceMenu(mWindow, choiceEditingMenu(value, true));
    if (chosen.isEmpty())
        return;
    if (sameText(chosen, AddChoiceItem())) {
        mWindow.state().CharacteristicRowBeingEdited = row;
        mWindow.state().CharacteristicColumnBeingEdited = column;
        TextField *entry = mWindow.controls().ProgressionEntryField;
        const QRect header = mWindow.controlRect(QStringLiteral("RiffHeader"));
        const int left = progressionEntryFieldLeft(header.left(), header.width(), column);
        // The left edge follows the riff header's position and width, while the top depends on the
        // row alone: row 1 gives 120, row 2 gives 140.
        mWindow.setControlRect(entry, QRect(left, 100 + 20 * row, entry->width(), entry->height()));
        entry->show();
        entry->raise();
        entry->setFocus();
    } else if (sameText(chosen, RemoveChoiceItem(value))) {
        RemoveProgressionChoice(value, row, column);
    } else if (sameText(chosen, RestoreChoicesItem())) {
        RestoreProgressionChoicesToDefault(row, column);
    }
}

PrefsWindow *ServicesController::prefsWindow() const
{
    return mPrefsWindow;
}

void ServicesController::ShowPrefsWindow()
{
    // The pointer clears itself when the window is destroyed, so each window made is added to the
    // window menu exactly once.
    if (!mPrefsWindow) {
        mPrefsWindow = new PrefsWindow(mWindow);
        mWindow.windowMenu().Add(mPrefsWindow);
    }
    bringWindowToFront(mPrefsWindow);
}

std::optional<QString> ServicesController::ChangeDataLocation()
{
    FileDialogRequest request;
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<QString> chosen = mWindow.ports().fileDialogs->chooseFolder(request);
    if (!chosen)
        return std::nullopt;
    // Cleaned so that it can be compared with the root reported below: "/music/lib/" becomes
    // "/music/lib".
    const QString folder = QDir::cleanPath(*chosen);
    const QString refusal = QStringLiteral("Lumicord cannot keep its library in this folder. It goes on using the "
                                           "library it has.");

    // Tested before anything is created, so a refusal here leaves the chosen folder untouched.
    if (const QString problem = unusableLibraryFolder(folder); !problem.isEmpty()) {
        mWindow.ports().messageDialog->showMessage(refusal, problem);
        return std::nullopt;
    }
    // The top folders are made by the library's own set-up, tried on the new folder alone before
    // the preferences name it; those it made are taken away again when it fails.
    QStringList missing;
    // Notes which top folders are absent before the set-up runs. On failure only these are
    // removed, so folders the user already had stay, even empty ones.
    for (const QLatin1StringView name : {LibraryFolders::CompletedSongsName, LibraryFolders::InProgressSongsName,
                                         LibraryFolders::UnusedRiffsName, LibraryFolders::AllRiffsName})
        if (!QFileInfo(QDir(folder).filePath(QString(name))).isDir())
            missing.append(QDir(folder).filePath(QString(name)));
    // The trial has its own settings object, so the stored preferences keep naming the old library
    // until it succeeds.
    NamedStrings trial;
    trial.Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(folder));
    const InitialFolders made = lumicord::CreateInitialFolders(trial);
    // Success under another root is also a refusal: the library would then not be in the folder
    // the user chose.
    if (!made || QDir::cleanPath(made.root) != folder) {
        for (const QString &created : missing)
            QDir().rmdir(created); // only an empty folder goes
        mWindow.ports().messageDialog->showMessage(refusal, made.message);
        return std::nullopt;
    }

    // The commit starts here, with no way back below. The preference is stored before the set-up
    // runs again, this time for the window itself.
    Preferences::Prefs().Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(folder));
    // The open riff closes without saving its slots: its files stay as they are.
    mWindow.riffPage().CloseOpenRiff();
    // The active song folder belongs to the library being left, so it is cleared before the list
    // is filled from the new one.
    mWindow.state().ActiveSongFolder.clear();
    mWindow.libraryStorage().CreateInitialFolders();
    mWindow.libraryStorage().SetupFolders();
    mWindow.libraryList().PopulateLibraryListbox();
    mWindow.ActivateProperToolbarButtons();
    // Taken from the window's state after the set-up, not from the local `folder`.
    return mWindow.state().ApplicationDocumentsFolder;
}

void ServicesController::ShowLibraryFolder()
{
    const QString root = mWindow.state().ApplicationDocumentsFolder;
    if (!root.isEmpty())
        mWindow.ports().desktop->revealFile(root);
}

void ServicesController::UpdateCheck()
{
    const ServiceServer server = serviceServer();
    // Without an address no dialog is opened; the user gets a message instead.
    const std::optional<QUrl> address = serviceAddress(server, UpdateCheckPath());
    if (!address) {
        mWindow.ports().messageDialog->showMessage(NoServer.arg(QStringLiteral("check for updates")));
        return;
    }
    // The dialog is a child of the main window, so it cannot outlive it. The download page comes
    // from the same server setting, and an empty URL stands in if it cannot be formed.
    auto *dialog = new UpdateCheckWindow(mWindow.pictures(), *mWindow.ports().desktop,
                                         serviceAddress(server, DownloadPagePath()).value_or(QUrl()), &mWindow);
    dialog->post(network(), *address, mTimeoutMs);
}

bool ServicesController::ShowJoinMailingList(bool sayWhyNot)
{
    // Only tests that an address can be formed; SendJoinRequest works it out again when the form
    // is sent.
    if (!serviceAddress(serviceServer(), SignUpPath())) {
        if (sayWhyNot)
            mWindow.ports().messageDialog->showMessage(NoServer.arg(QStringLiteral("sign you up for the eList")));
        return false;
    }
    // The window outlives its modal show while its sign-up is sent; it deletes itself on closing.
    auto *dialog = new JoinMailingList(mWindow.pictures(), *mWindow.ports().addressBook,
                                       [this](const QString &address) { SendJoinRequest(address); });
    // One still waiting to close from an earlier sign-up has nothing left to do.
    delete mJoinWindow;
    // Stored before the modal show, so the controller already holds the window while it is open.
    mJoinWindow = dialog;
    mWindow.ports().modalWindows->showModal(*dialog);
    return true;
}

void ServicesController::SendJoinRequest(const QString &text)
{
    const std::optional<QUrl> address = serviceAddress(serviceServer(), SignUpPath());
    if (!address)
        return;
    // The address is sent and forgotten: never written to a log or a file.
    auto *request = new ServiceRequest(network(), *address, {{QStringLiteral("Email"), text}}, mTimeoutMs, &network());
    // The request is owned by the network client, not by the window, so closing the window does
    // not cancel it. Page or error, the first report ends it, and the user is not told the result.
    // Deletion is deferred because the signal comes from within the request's own code.
    QObject::connect(request, &ServiceRequest::PageReceived, request, &QObject::deleteLater);
    QObject::connect(request, &ServiceRequest::Error, request, &QObject::deleteLater);
}

} // namespace lumicord
