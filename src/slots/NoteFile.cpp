#include "NoteFile.h"

#include "RichTextRtf.h"
#include "RtfCodePages.h"
#include "library/FolderItemHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace lumicord {

namespace {

// Plain-text notes came from imports (UTF-8) or from the classic program (Mac Roman).
QString plainTextOf(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = rtf::decode(bytes, rtf::MacRoman);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// At most `limit` bytes of an open file, in buffers the size of what the file holds: asking for
// the limit at once would set aside that much memory for every note, however small. The file's
// size is only the first guess; what it holds by the time it is read is what counts.
std::optional<QByteArray> readUpTo(QFile &in, qint64 limit)
{
    QByteArray bytes;
    qint64 want = std::clamp<qint64>(in.size() + 1, 1, limit);
    while (bytes.size() < limit) {
        const qsizetype at = bytes.size();
        const qint64 step = std::min<qint64>(want, limit - at);
        bytes.resize(at + step);
        const qint64 got = in.read(bytes.data() + at, step);
        if (got < 0)
            return std::nullopt;
        bytes.resize(at + got);
        if (got == 0)
            break;
        want = std::max<qint64>(want, 64 * 1024);
    }
    return bytes;
}

} // namespace

NoteFileState readNoteFile(const QString &file, QTextDocument &document)
{
    NoteFileState state;
    state.file = file;
    state.plainText = file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    document.clear();

    const QString shown = QDir::toNativeSeparators(file);
    // Only a plain file is opened: a pipe or device in the riff folder would never end.
    const QFileInfo info(file);
    QFile in(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        state.unreadable = true;
        state.messages << QStringLiteral("The note \"%1\" could not be read.").arg(shown);
        state.baseline = writeRtf(document);
        return state;
    }
    const RtfLimits limits;
    const std::optional<QByteArray> read = readUpTo(in, limits.maxInputBytes + 1);
    if (!read) {
        state.unreadable = true;
        state.messages << QStringLiteral("The note \"%1\" could not be read.").arg(shown);
        state.baseline = writeRtf(document);
        return state;
    }

    if (read->size() > limits.maxInputBytes) {
        // Not read at all: a part of it would be saved over the whole at the next save.
        state.tooLarge = true;
        state.messages << QStringLiteral("The note is too large to show: it has %1, and a note may have at most %2.")
                              .arg(rtfSizeText(std::max<qint64>(info.size(), read->size())),
                                   rtfSizeText(limits.maxInputBytes));
    } else if (state.plainText) {
        document.setPlainText(plainTextOf(*read));
    } else {
        state.messages = readRtfInto(document, *read, limits, &state.tooLarge);
    }
    if (state.tooLarge) {
        // The field says why it is empty; the file stays as it is.
        const QStringList reasons =
            state.messages.filter(QStringLiteral("too large to show"), Qt::CaseSensitive);
        state.messages = {reasons.value(0) + QStringLiteral(" It is kept as it is and is not shown.")};
        document.setPlainText(state.messages.constLast());
    }
    state.baseline = writeRtf(document);
    return state;
}

bool noteNeedsWriting(const QTextDocument &document, const NoteFileState &state)
{
    if (state.file.isEmpty())
        return true;
    if (state.tooLarge)
        return false;
    const bool changed = writeRtf(document) != state.baseline;
    if (state.unreadable)
        return changed;
    return state.plainText || changed;
}

QString noteFileName(int number)
{
    return QString::number(number) + QStringLiteral("-Note.rtf");
}

FileResult writeNoteFile(const QString &folder, int number, const QTextDocument &document)
{
    const QDir dir(folder);
    const FileResult written = FolderItemHelpers::writeWholeFile(dir.filePath(noteFileName(number)),
                                                                 writeRtf(document));
    if (!written)
        return written;
    const QString text = dir.filePath(QString::number(number) + QStringLiteral("-Note.txt"));
    const QFileInfo textInfo(text);
    if ((textInfo.exists() || textInfo.isSymLink()) && !QFile::remove(text))
        return FileResult::failure(QStringLiteral("The note was saved, but \"%1\" could not be removed.")
                                       .arg(QDir::toNativeSeparators(text)));
    return FileResult::success();
}

double estimatedNoteHeight(const QByteArray &bytes, bool plainText)
{
    const qsizetype breaks = plainText ? bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1)
                                       : bytes.count("\\par") + bytes.count("\\line");
    const qsizetype lines = std::max<qsizetype>(1, breaks);
    constexpr int LineHeight = 28; // the 24 px default text
    return std::min<double>(double(lines) * LineHeight + 8, 100000);
}

} // namespace lumicord
