#include "platform/ports/CapturePort.h"

#include <QFile>
#include <QList>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

quint64 bigEndian(const unsigned char *bytes, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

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
    // Only a plain file is opened, without waiting on a pipe or following a link.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool complete = false;
    bool hasIndex = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const quint64 size = quint64(st.st_size);
        quint64 at = 0;
        for (;;) {
            if (at == size) {
                complete = hasIndex;
                break;
            }
            unsigned char header[16];
            if (size - at < 8 || !readAt(fd, header, 8, off_t(at)))
                break;
            quint64 length = bigEndian(header, 4);
            quint64 headerLength = 8;
            if (length == 1) {
                // A 64-bit length follows the type.
                if (size - at < 16 || !readAt(fd, header + 8, 8, off_t(at + 8)))
                    break;
                length = bigEndian(header + 8, 8);
                headerLength = 16;
            } else if (length == 0) {
                length = size - at; // the last box runs to the end of the file
            }
            if (length < headerLength || length > size - at)
                break; // a box cut short: the recording ended before the file was finished
            if (std::memcmp(header + 4, "moov", 4) == 0)
                hasIndex = true;
            at += length;
        }
    }
    ::close(fd);
    return complete;
}

} // namespace lumicord
