#pragma once

#include "librarylist/LibraryList.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class QWidget;

namespace lumicord {

/// A reading of the library made on a worker thread while the window goes on painting, handed to
/// `done` on the GUI thread once it is made. Meanwhile the window takes none of the user's input
/// (clicks, keys, shortcuts, drops): nothing may act on a list that is not there yet. Painting,
/// moving and resizing the window go on, and a busy cursor says why nothing answers.
class BackgroundListBuild : public QObject {
public:
    /// Work the library needs before it is read (the repair of what interrupted writes left):
    /// `before` runs first on the worker, `duringReading` is handed each song and riff folder as the
    /// reading lists it (from any of its threads), and `afterReading` runs on the GUI thread at the
    /// hand-over, before the reading is handed on (to report what the work found).
    struct Preparation {
        std::function<void()> before;
        LibraryList::FolderRepair duringReading;
        std::function<void()> afterReading;
    };

    /// Starts reading the library at `root`, after `prepare` when there is one; `window` holds its
    /// input until `done` has run. The repair and the reading work on fileWorkThreads() threads.
    BackgroundListBuild(QWidget &window, const QString &root, Preparation prepare,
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
    LibraryList::Reading mReading;       // written by the worker, read once it has ended
    Preparation mPreparation;
    std::thread mWorker;
    bool mHandedOver = false;
};

} // namespace lumicord
