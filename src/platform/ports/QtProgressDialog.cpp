#include "platform/ports/QtProgressDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace lumicord {

void QtProgressDialog::runInBackground(const QString &text, BackgroundProgress &progress, bool cancellable,
                                       const std::function<void()> &work)
{
    std::atomic<bool> finished{false};
    QProgressDialog dialog(text, cancellable ? QStringLiteral("Cancel") : QString(), 0, 1000,
                           QApplication::activeWindow());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    if (!cancellable)
        dialog.setCancelButton(nullptr);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        const qint64 total = progress.total.load();
        dialog.setValue(total > 0 ? int(std::min<qint64>(999, progress.done.load() * 1000 / total)) : 0);
    });
    // Cancel only asks the work to stop: the dialog goes once the work has cleaned up and ended.
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        progress.cancelled = true;
        dialog.setLabelText(QStringLiteral("Cancelling\u2026"));
    });
    std::thread worker([&] {
        work();
        finished = true;
        // Ends the wait at once rather than at the next poll.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start();
    dialog.setValue(0);
    loop.exec();
    worker.join();
}

} // namespace lumicord
