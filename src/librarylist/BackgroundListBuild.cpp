#include "librarylist/BackgroundListBuild.h"

#include "platform/ParallelWork.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lumicord {

LibraryReading::LibraryReading(const LibraryFolders &folders, ReadPreparation prepare)
    : mFolders(folders)
    , mPreparation(std::move(prepare))
{
    // The worker touches nothing but the library and its own results; the news that it is done
    // reaches this object's thread, and is dropped with this object when it goes first.
    mWorker = std::thread([this] {
        if (mPreparation.before)
            mPreparation.before();
        mReading = LibraryList::readLibrary(mFolders.ApplicationDocumentsFolder, fileWorkThreads(),
                                            mPreparation.duringReading);
        QMetaObject::invokeMethod(this, [this] { arrived(); }, Qt::QueuedConnection);
    });
}

LibraryReading::~LibraryReading()
{
    if (mWorker.joinable())
        mWorker.join();
}

void LibraryReading::arrived()
{
    mMade = true;
    if (mWhenMade)
        std::exchange(mWhenMade, {})();
}

void LibraryReading::whenMade(std::function<void()> made)
{
    if (mMade)
        QMetaObject::invokeMethod(this, std::move(made), Qt::QueuedConnection);
    else
        mWhenMade = std::move(made);
}

LibraryList::Reading LibraryReading::take()
{
    if (mWorker.joinable())
        mWorker.join();
    mWhenMade = {};
    if (mPreparation.afterReading)
        std::exchange(mPreparation.afterReading, {})();
    return std::move(mReading);
}

BackgroundListBuild::BackgroundListBuild(QWidget &window, std::unique_ptr<LibraryReading> reading,
                                         std::function<void(LibraryList::Reading)> done)
    : mWindow(window)
    , mDone(std::move(done))
    , mReading(std::move(reading))
{
    qApp->installEventFilter(this);
    mWindow.setCursor(Qt::BusyCursor);
    mReading->whenMade([this] { handOver(); });
}

BackgroundListBuild::~BackgroundListBuild() = default;

void BackgroundListBuild::finish()
{
    handOver();
}

void BackgroundListBuild::handOver()
{
    if (mHandedOver)
        return;
    mHandedOver = true;
    LibraryList::Reading reading = mReading->take();
    qApp->removeEventFilter(this);
    mWindow.unsetCursor();
    if (mDone)
        mDone(std::move(reading));
}

bool BackgroundListBuild::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    default:
        return false;
    }
    // Only the main window's input is held: a dialog over it (a warning at start-up) answers.
    if (const auto *widget = qobject_cast<const QWidget *>(watched))
        return widget->window() == &mWindow;
    // A command's shortcut goes to its action: held while the main window is the one in front.
    if (qobject_cast<const QAction *>(watched)) {
        const QWidget *active = QApplication::activeWindow();
        return !active || active == &mWindow;
    }
    return false;
}

} // namespace lumicord
