/*
 * Builds the sentence shown for a failed capture from the part, the way it failed and the system's
 * own detail.
 */
#include "platform/ports/CapturePort.h"

namespace lumicord {

QString captureFailureText(CapturePart part, CaptureFailure failure, const QString &detail)
{
    // A full disk reads the same for each part, and `detail` is dropped.
    if (failure == CaptureFailure::DiskFull)
        return QStringLiteral("The disk is full (No space left on device).");
    QString what;
    switch (part) {
    case CapturePart::Microphone:
        what = failure == CaptureFailure::Opening ? QStringLiteral("The microphone could not be opened")
                                                  : QStringLiteral("The microphone stopped sending sound");
        break;
    case CapturePart::Camera:
        what = failure == CaptureFailure::Opening ? QStringLiteral("The camera could not be opened")
                                                  : QStringLiteral("The camera stopped sending pictures");
        break;
    case CapturePart::MovieFile:
        what = QStringLiteral("The movie file could not be written");
        break;
    case CapturePart::Other:
        what = QStringLiteral("The recording failed");
        break;
    }
    QString why = detail.trimmed();
    if (why.isEmpty())
        return what + QLatin1Char('.');
    // The full stop is added only when missing: "Connection refused" and "Connection refused."
    // both end the sentence with one. A blank detail never gets here, so no colon is left with
    // nothing after it.
    if (!why.endsWith(QLatin1Char('.')))
        why += QLatin1Char('.');
    return what + QStringLiteral(": ") + why;
}

} // namespace lumicord
