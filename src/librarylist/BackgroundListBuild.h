#pragma once

#include "library/LibraryFolders.h"
#include "librarylist/LibraryList.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class QWidget;

namespace lumicord {

/// Work the library needs before it is read (the repair of what interrupted writes left):
/// `before` runs first on the worker, `duringReading` is handed each song and riff folder as the
/// reading lists it (from any of its threads), and `afterReading` runs on the GUI thread when the
/// reading is taken, before it is used (to report what the work found).
struct ReadPreparation {
    std::function<void()> before;
    LibraryList::FolderRepair duringReading;
    std::function<void()> afterReading;
};

/// The preparation and reading of the library at `folders` on a worker thread, under way from the
/// moment this is made. It needs no window: the program starts it before its window is built, and
/// a BackgroundListBuild puts it in place. Made and used on one thread (the GUI thread).
class LibraryReading : public QObject {
public:
    /// Starts the work; it runs on fileWorkThreads() threads.
    LibraryReading(const LibraryFolders &folders, ReadPreparation prepare);
    /// Waits for the work, whose reading is then dropped unless it was taken.
    ~LibraryReading() override;
    LibraryReading(const LibraryReading &) = delete;
    LibraryReading &operator=(const LibraryReading &) = delete;

    /// The folders being read.
    const LibraryFolders &folders() const { return mFolders; }
    /// Has `made` run by this object's event loop once the reading is made (at the next turn when
    /// it is made already).
    void whenMade(std::function<void()> made);
    /// Waits for the reading, runs the preparation's `afterReading` and hands the reading over.
    LibraryList::Reading take();

private:
    void arrived();

    const LibraryFolders mFolders;
    ReadPreparation mPreparation;
    LibraryList::Reading mReading; // written by the worker, read once it has ended
    std::function<void()> mWhenMade;
    bool mMade = false; // seen by this object's thread
    std::thread mWorker;
};

/// A reading of the library on a worker thread while the window goes on painting, handed to `done`
/// on the GUI thread once it is made. Meanwhile the window takes none of the user's input (clicks,
/// keys, shortcuts, drops): nothing may act on a list that is not there yet. Painting, moving and
/// resizing the window go on, and a busy cursor says why nothing answers.
class BackgroundListBuild : public QObject {
public:
    using Preparation = ReadPreparation;

    /// Waits for `reading` (under way already); `window` holds its input until `done` has run.
    BackgroundListBuild(QWidget &window, std::unique_ptr<LibraryReading> reading,
                        std::function<void(LibraryList::Reading)> done);
    /// Waits for the reading, which is then dropped unless finish() was called.
    ~BackgroundListBuild() override;
    BackgroundListBuild(const BackgroundListBuild &) = delete;
    BackgroundListBuild &operator=(const BackgroundListBuild &) = delete;

    /// True until the reading was handed over.
    bool running() const { return !mHandedOver; }
    /// Waits for the reading and hands it over now, when it was not yet.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handOver();

    QWidget &mWindow;
    std::function<void(LibraryList::Reading)> mDone;
    std::unique_ptr<LibraryReading> mReading;
    bool mHandedOver = false;
};

} // namespace lumicord
