#pragma once

#include "beatkeeper/ClickEngine.h"

#include <QThread>

namespace lumicord {

/// The click thread: runs the click loop apart from the event loop that reads the socket.
class myThread : public QThread {
    Q_OBJECT
public:
    explicit myThread(ClickEngine &engine, QObject *parent = nullptr);

    /// Why the click loop ended; meaningful once the thread has finished.
    ClickEngine::Ending ending() const { return mEnding; }

protected:
    void run() override;

private:
    ClickEngine &mEngine;
    ClickEngine::Ending mEnding = ClickEngine::Ending::QuitMessage;
};

} // namespace lumicord
