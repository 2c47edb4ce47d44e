#include "librarylist/BackgroundListBuild.h"

#include "platform/ParallelWork.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lumicord {

BackgroundListBuild::BackgroundListBuild(QWidget &window, const QString &root, Preparation prepare,
                                         std::function<void(LibraryList::Reading)> done)
    : mWindow(window)
    , mDone(std::move(done))
{
    qApp->installEventFilter(this);
    mWindow.setCursor(Qt::BusyCursor);
    // The worker touches nothing but the library and its own results; the hand-over runs on this
    // object's thread, and is dropped with this object when it goes first.
    mPreparation = std::move(prepare);
    mWorker = std::thread([this, root] {
        if (mPreparation.before)
            mPreparation.before();
        mReading = LibraryList::readLibrary(root, fileWorkThreads(), mPreparation.duringReading);
        QMetaObject::invokeMethod(this, [this] { handOver(); }, Qt::QueuedConnection);
    });
}

BackgroundListBuild::~BackgroundListBuild()
{
    if (mWorker.joinable())
        mWorker.join();
}

void BackgroundListBuild::finish()
{
    handOver();
}

void BackgroundListBuild::handOver()
{
    if (mHandedOver)
        return;
    if (mWorker.joinable())
        mWorker.join();
    mHandedOver = true;
    qApp->removeEventFilter(this);
    mWindow.unsetCursor();
    if (mPreparation.afterReading)
        mPreparation.afterReading();
    if (mDone)
        mDone(std::move(mReading));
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
