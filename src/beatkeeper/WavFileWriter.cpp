#include "beatkeeper/WavFileWriter.h"

#include <QtEndian>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumicord {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr int kHeaderBytes = 44;

void putLE32(char *at, quint32 value)
{
    qToLittleEndian(value, at);
}

void putLE16(char *at, quint16 value)
{
    qToLittleEndian(value, at);
}

QByteArray header(int sampleRate, qint64 dataBytes)
{
    QByteArray h(kHeaderBytes, '\0');
    char *p = h.data();
    const auto data = quint32(std::min<qint64>(dataBytes, 0xFFFFFFFFLL - 36));
    std::copy_n("RIFF", 4, p);
    putLE32(p + 4, 36 + data);
    std::copy_n("WAVEfmt ", 8, p + 8);
    putLE32(p + 16, 16);
    putLE16(p + 20, 1); // PCM
    putLE16(p + 22, kChannels);
    putLE32(p + 24, quint32(sampleRate));
    putLE32(p + 28, quint32(sampleRate * kChannels * kBytesPerSample));
    putLE16(p + 32, kChannels * kBytesPerSample);
    putLE16(p + 34, 8 * kBytesPerSample);
    std::copy_n("data", 4, p + 36);
    putLE32(p + 40, data);
    return h;
}

qint16 toPcm(float sample)
{
    return qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

WavFileWriter::WavFileWriter(const QString &path, int sampleRate)
    : mFile(path), mSampleRate(sampleRate)
{
}

bool WavFileWriter::open()
{
    return mFile.open(QIODevice::WriteOnly) && mFile.write(header(mSampleRate, 0)) == kHeaderBytes;
}

void WavFileWriter::write(const float *left, const float *right, int frames)
{
    std::vector<char> bytes(std::size_t(frames) * kChannels * kBytesPerSample);
    char *p = bytes.data();
    for (int i = 0; i < frames; ++i) {
        qToLittleEndian(toPcm(left[i]), p);
        qToLittleEndian(toPcm(right[i]), p + kBytesPerSample);
        p += kChannels * kBytesPerSample;
    }
    // One lost piece would shift every later click in the file: after a failed write the file
    // is given up rather than continued with a hole.
    if (mFailed)
        return;
    if (mFile.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        // The file's own error text is "Unknown error" here; the system's reason is what a user
        // can act on (a full disk, a folder that went away).
        const int reason = errno;
        mFailed = true;
        mError = reason != 0 ? qt_error_string(reason) : mFile.errorString();
        return;
    }
    mDataBytes += qint64(bytes.size());
}

bool WavFileWriter::finish()
{
    // The file buffers its writes: a full disk shows only when the buffer is flushed, so every
    // flush is checked before the header is put in and the file is put in place.
    if (mFailed || !mFile.flush() || !mFile.seek(0) || mFile.write(header(mSampleRate, mDataBytes)) != kHeaderBytes
        || !mFile.flush()) {
        if (!mFailed)
            mError = mFile.errorString();
        mFile.cancelWriting();
        return false;
    }
    return mFile.commit();
}

} // namespace lumicord
