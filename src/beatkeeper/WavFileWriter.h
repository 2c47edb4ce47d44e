#pragma once

#include <QSaveFile>
#include <QString>

namespace lumicord {

/// Writes two-channel 16-bit PCM audio to a WAV file. The file appears, complete, when finish()
/// succeeds; until then it is written under a temporary name.
class WavFileWriter {
public:
    WavFileWriter(const QString &path, int sampleRate);

    /// Opens the file for writing; false, with errorString(), when it cannot be made.
    bool open();
    /// Appends frames, each sample clipped to the 16-bit range; after a failed write nothing more
    /// is written and finish() fails.
    void write(const float *left, const float *right, int frames);
    /// Completes the header and puts the file in place; false when it could not be written.
    bool finish();

    /// Why the last operation failed.
    QString errorString() const { return mError.isEmpty() ? mFile.errorString() : mError; }

private:
    QSaveFile mFile;
    const int mSampleRate;
    qint64 mDataBytes = 0;
    bool mFailed = false;
    QString mError;
};

} // namespace lumicord
