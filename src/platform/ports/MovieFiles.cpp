/*
 * Judges from the bytes on disk whether a movie or sound file has the structure it should.
 * isQuickTimeFile looks only at the type of the first box. The two completeness checks go through
 * readPlainFile, which lends them an open descriptor and the file's size for one call. They then
 * walk the file from header to header with readAt, skipping the media data, and decide once the
 * walk has reached the end.
 */
#include "platform/ports/CapturePort.h"

#include <QFile>
#include <QList>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

// Takes the most significant byte first: 00 00 01 02 with a count of 4 gives 258. A count above 8
// would push the leading bytes out of the result.
quint64 bigEndian(const unsigned char *bytes, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// pread may deliver less than asked, so it is repeated until the buffer is full. End of file and
// errors both give false, and the buffer may then be partly filled.
bool readAt(int fd, unsigned char *into, size_t count, off_t at)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, into + done, count - done, at + off_t(done));
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Answers `read` for a plain, non-empty file, opened without waiting on a pipe or following a
// link; false for anything else.
template <typename Read>
bool readPlainFile(const QString &file, Read read)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    // The size comes from the open descriptor, so it describes the file being read even if the
    // path is replaced meanwhile.
    const bool answer = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && read(fd, quint64(st.st_size));
    ::close(fd);
    return answer;
}

} // namespace

bool isQuickTimeFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray head = f.read(8);
    if (head.size() < 8)
        return false;
    static const QList<QByteArray> firstBoxes{"ftyp", "moov", "mdat", "wide", "free", "skip"};
    return firstBoxes.contains(head.mid(4, 4));
}

bool quickTimeFileIsComplete(const QString &file)
{
    return readPlainFile(file, [](int fd, quint64 size) {
        bool hasIndex = false;
        // Ends only when a box finishes exactly at the file's end. The length check below keeps
        // `at` from passing `size`, so `size - at` cannot wrap.
        for (quint64 at = 0; at != size;) {
            unsigned char header[16];
            if (size - at < 8 || !readAt(fd, header, 8, off_t(at)))
                return false;
            quint64 length = bigEndian(header, 4);
            quint64 headerLength = 8;
            if (length == 1) {
                // A 64-bit length follows the type.
                if (size - at < 16 || !readAt(fd, header + 8, 8, off_t(at + 8)))
                    return false;
                length = bigEndian(header + 8, 8);
                headerLength = 16;
            } else if (length == 0) {
                length = size - at; // the last box runs to the end of the file
            }
            // Compared with the bytes left, since `at + length` could overflow with a 64-bit
            // length. At 40 in a 100-byte file, a length of 80 exceeds the remaining 60.
            if (length < headerLength || length > size - at)
                return false; // a box cut short: the recording ended before the file was finished
            if (std::memcmp(header + 4, "moov", 4) == 0)
                hasIndex = true;
            at += length;
        }
        return hasIndex;
    });
}

bool isWholePcmAiff(const QString &file)
{
    return readPlainFile(file, [](int fd, quint64 size) {
        unsigned char header[26];
        // The FORM length leaves out its own 8-byte header, so a 1000-byte file must state 992.
        if (size < 12 || !readAt(fd, header, 12, 0) || std::memcmp(header, "FORM", 4) != 0
            || std::memcmp(header + 8, "AIFF", 4) != 0 || bigEndian(header + 4, 4) + 8 != size)
            return false;
        quint64 soundBytes = 0;
        quint64 sampleBytes = 0;
        bool sound = false;
        bool common = false;
        for (quint64 at = 12; at < size;) {
            if (size - at < 8 || !readAt(fd, header, 8, off_t(at)))
                return false;
            const quint64 length = bigEndian(header + 4, 4);
            // Chunks start at even offsets: a length of 5 takes up 6 bytes.
            const quint64 padded = length + (length & 1);
            // The last chunk may leave out its pad byte.
            if (padded > size - at - 8 && length != size - at - 8)
                return false;
            if (std::memcmp(header, "COMM", 4) == 0 && length >= 18 && !common) {
                if (!readAt(fd, header + 8, 18, off_t(at + 8)))
                    return false;
                const quint64 channels = bigEndian(header + 8, 2);
                const quint64 frames = bigEndian(header + 10, 4);
                const quint64 bits = bigEndian(header + 14, 2);
                // The rate is an 80-bit float: sign and exponent, then a mantissa with its leading 1.
                const quint64 exponent = bigEndian(header + 16, 2);
                const quint64 mantissa = bigEndian(header + 18, 8);
                // Removes the exponent's bias and the mantissa's 63 fraction bits. For 44100 Hz
                // the exponent is 16398, so the shift is -48 and the mantissa's top 16 bits are
                // the rate.
                const int shift = int(exponent) - 16383 - 63;
                const double rate =
                    (mantissa >> 63) && exponent < 0x8000 && shift > -64 && shift < 0 ? double(mantissa >> -shift) : 0;
                common = channels >= 1 && channels <= 8 && frames > 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                    && rate >= 1000 && rate <= 384000;
                sampleBytes = frames * channels * (bits / 8);
            } else if (std::memcmp(header, "SSND", 4) == 0 && length >= 8 && !sound) {
                unsigned char offset[4];
                if (!readAt(fd, offset, 4, off_t(at + 8)))
                    return false;
                sound = true;
                // The 8 bytes after the header and the stated offset are not samples. The
                // comparison keeps the unsigned subtraction from wrapping when the offset is too
                // large.
                soundBytes = length - 8 >= bigEndian(offset, 4) ? length - 8 - bigEndian(offset, 4) : 0;
            }
            // May step one past `size` when the last pad byte is absent, hence the loop's `<`.
            at += 8 + padded;
        }
        // Surplus sound data is accepted: 100 stereo frames of 16 bits need at least 400 bytes.
        return common && sound && soundBytes >= sampleBytes;
    });
}

} // namespace lumicord
