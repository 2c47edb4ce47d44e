// Fuzz target: a plain-text note file ("<n>-Note.txt"), read into a note as the riff page does, and
// the height estimated for it from its beginning before it is read (also as if it were RTF).
#include "slots/NoteFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString &noteFile()
{
    static QString path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Documents need a GUI application for their fonts; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: at exit, Qt's font cache may be gone before a static application would be.
    new QGuiApplication(*argc, *argv);
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    noteFile() = QDir(folder.path()).filePath(QStringLiteral("1-Note.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QFile file(noteFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    QTextDocument document;
    const lumicord::NoteFileState state = lumicord::readNoteFile(noteFile(), document);
    if (state.unreadable || !state.plainText || !lumicord::noteNeedsWriting(document, state))
        std::abort();
    for (const bool plain : {true, false}) {
        const double height = lumicord::estimatedNoteHeight(bytes, plain);
        if (!(height > 0 && height <= 100000))
            std::abort();
    }
    return 0;
}
