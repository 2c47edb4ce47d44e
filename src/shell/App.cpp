#include "shell/App.h"

#include "library/FileTypes1.h"
#include "library/Preferences.h"
#include "platform/QuitSignals.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "services/ServicesController.h"
#include "shell/AboutBoxWindow.h"
#include "shell/AppVersion.h"
#include "shell/LibraryStorageController.h"
#include "shell/MenuBar1.h"
#include "shell/ShellPictures.h"
#include "shell/SystemVersion.h"
#include "shell/ToolbarPictures.h"
#include "shell/Window1.h"
#include "shell/WindowMenu.h"
#include "slots/SlotsController.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace lumicord {

namespace {

// Where error reports are to be sent, as the build sets it.
QString supportAddress()
{
    const QString address = QStringLiteral(LUMICORD_SUPPORT_ADDRESS);
    return address.isEmpty() ? QStringLiteral("the Lumicord developers") : address;
}

// Closes the dialog on top as its Cancel button would, and a menu that is open; true when there
// was one.
bool cancelOpenDialog()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // A progress dialog's Cancel is its close, which asks the work to stop; any other dialog's is
    // its rejection.
    auto *dialog = qobject_cast<QDialog *>(modal);
    if (dialog && !qobject_cast<QProgressDialog *>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

} // namespace

App::App(Ports ports)
    : mPorts(std::move(ports))
    , mPictures(qApp ? qApp->devicePixelRatio() : 1.0)
    , mReportContext{supportAddress(), GlobalFunctions::MacVersion() + GlobalFunctions::WindowsVersion(),
                     AppVersion::LongVersion()}
{
    addToolbarPictures(mPictures);
    addShellPictures(mPictures);
    addRiffPagePictures(mPictures);
    installTranscriptionPictures(mPictures);
    mPreviousHandler = setUnhandledExceptionHandler(
        [this](const UnhandledException &exception) { Event_UnhandledException(exception); });
}

App::~App()
{
    delete mAboutBox;
    // The picture chooser refers to this run's picture store: it must not outlive it.
    setTranscriptionIconChooser({});
    setUnhandledExceptionHandler(std::move(mPreviousHandler));
}

std::unique_ptr<LibraryReading> App::readLibraryAhead()
{
    return LibraryStorageController::readStoredLibraryAhead();
}

int App::run(std::unique_ptr<LibraryReading> readingAhead)
{
    // The library the preferences name is repaired and read on worker threads while the window is
    // built; the window's open event takes the reading up when it binds that library.
    mReadingAhead = readingAhead ? std::move(readingAhead) : readLibraryAhead();
    // Logging out, a closed terminal or Ctrl-C quit the way the Quit command does, so the open
    // riff and the preferences are saved and the metronome player is told to quit. Nobody is
    // there to answer a dialog then: each one open, and each one that comes up while the program
    // ends, goes as its Cancel would. The quit itself runs in the main loop, once no dialog's
    // loop is left below it, also when the signal came while start() was still under way.
    QuitSignals quitSignals;
    QTimer cancelDialogs;
    cancelDialogs.setInterval(50);
    bool quitting = false;
    bool inMainLoop = false;
    bool quitAsked = false;
    const auto endStep = [&] {
        if (cancelOpenDialog())
            return;
        if (inMainLoop && !quitAsked && QThread::currentThread()->loopLevel() == 1) {
            quitAsked = true;
            // Nobody can answer now: what cannot be saved goes to recovery files, unasked.
            if (mWindow)
                mWindow->state().SessionEnding = true;
            FileQuit();
        }
    };
    QObject::connect(&quitSignals, &QuitSignals::received, qApp, [&] {
        quitting = true;
        cancelDialogs.start();
        endStep();
    });
    QObject::connect(&cancelDialogs, &QTimer::timeout, qApp, endStep);
    // The desktop's session manager asks the program to save before the session ends (the
    // session may yet go on when another program refuses), and whatever ends the event loop
    // without the window's quit still leaves nothing typed unsaved.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [this] { SaveForSessionEnd(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { SaveForSessionEnd(); });
    // The window shows at once; a large library's list fills a moment later.
    start(true);
    QTimer::singleShot(0, qApp, [&] {
        inMainLoop = true;
        if (quitting)
            endStep();
    });
    const int code = QApplication::exec();
    Event_Close();
    return code;
}

void App::start(bool listInBackground)
{
    FileTypes1::Initialize();
    mWindow = std::make_unique<Window1>(Window1Services{mPorts, mDatabase, mRepointer, mPictures});
    QObject::connect(mWindow.get(), &Window1::quitRequested, qApp, [] { QCoreApplication::exit(0); });
    if (mReadingAhead)
        mWindow->setLibraryReadingUnderWay(std::move(mReadingAhead));
    AddMenuHandlers();
    Event_Open();
    mWindow->Event_Open(listInBackground);
    // The riff page is laid out for what is open (nothing yet): no keyword field over the hint.
    mWindow->riffPage().LayoutSlotControls();
    mWindow->show();
    if (const QString unread = Preferences::readProblemMessage(); !unread.isEmpty())
        mPorts.messageDialog->showMessage(unread);
}

void App::Event_Open()
{
    NamedStrings &prefs = Preferences::Prefs();
    bool userChoseElistOption = false;
    bool joinedeList = false;
    prefs.Get(QStringLiteral("UserChoseElistOption"), userChoseElistOption);
    prefs.Get(QStringLiteral("JoinedeList"), joinedeList);
    if (userChoseElistOption || joinedeList)
        return;
    // The offer counts as made only once the sign-up window was shown.
    if (mWindow && mWindow->services().ShowJoinMailingList())
        prefs.Set(QStringLiteral("UserChoseElistOption"), true);
}

void App::Event_Close()
{
    const FileResult saved = Preferences::savePrefs();
    if (saved)
        return;
    mPorts.sound->beep();
    mPorts.messageDialog->showMessage(saved.error);
}

bool App::Event_UnhandledException(const UnhandledException &exception)
{
    offerExceptionReport(mPorts, exception, mReportContext);
    return true;
}

bool App::EditPreferences()
{
    if (mWindow)
        mWindow->services().ShowPrefsWindow();
    return true;
}

AboutBoxWindow *App::aboutBox() const
{
    return mAboutBox;
}

void App::AddMenuHandlers()
{
    MenuBar1 &bar = mWindow->menuBar1();
    bar.bind(QStringLiteral("EditPreferences\u2026"), [this] { return EditPreferences(); });
    bar.bind(QStringLiteral("HelpAboutLumicord"), [this] { return HelpAboutLumicord(); });
    bar.bind(QStringLiteral("HelpUsersGuide"), [this] { return HelpUsersGuide(); });
    bar.bind(QStringLiteral("HelpWebsite"), [this] { return HelpWebsite(); });
    bar.bind(QStringLiteral("CheckForUpdate"), [this] { return CheckForUpdate(); });
    bar.bind(QStringLiteral("HelpJoineList\u2026"), [this] { return HelpJoineList(); });
    bar.bind(QStringLiteral("FileQuit"), [this] { return FileQuit(); });
}

bool App::HelpAboutLumicord()
{
    if (!mWindow)
        return true;
    // One About box at a time: a second request brings the open one back over the riff page.
    if (!mAboutBox) {
        mAboutBox = new AboutBoxWindow(mPictures);
        mWindow->windowMenu().Add(mAboutBox);
    }
    const QPoint at = aboutBoxPosition(mWindow->geometry(), mWindow->controlRect(QStringLiteral("SlotList")));
    mAboutBox->setGeometry(QRect(at, AboutBoxWindow::Size));
    bringWindowToFront(mAboutBox);
    return true;
}

bool App::HelpUsersGuide()
{
    ShowUserGuide();
    return true;
}

bool App::HelpWebsite()
{
    const QString site = QStringLiteral(LUMICORD_WEBSITE_URL);
    if (!site.isEmpty())
        mPorts.desktop->openUrl(QUrl(site));
    return true;
}

bool App::CheckForUpdate()
{
    if (mWindow)
        mWindow->services().UpdateCheck();
    return true;
}

bool App::HelpJoineList()
{
    if (mWindow)
        mWindow->services().ShowJoinMailingList(true);
    return true;
}

void App::SaveForSessionEnd()
{
    if (mWindow)
        mWindow->riffSlots().SaveForSessionEnd();
}

bool App::FileQuit()
{
    // The program ends when the main window has closed, which it refuses once and then does itself.
    if (mWindow)
        mWindow->close();
    else
        QCoreApplication::exit(0);
    return true;
}

void App::ShowUserGuide()
{
    const QString guide = userGuidePath(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(guide))
        mPorts.desktop->openFile(guide);
}

QString userGuidePath(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/../Resources/Lumicord User Guide.pdf"));
}

} // namespace lumicord
