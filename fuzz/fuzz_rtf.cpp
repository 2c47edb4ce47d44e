// Fuzz target: a note's RTF file, read into a document and written back out.
#include "slots/RichTextRtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Documents need a GUI application for their fonts; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const lumicord::RtfReadResult result =
        lumicord::readRtf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result.document)
        (void)lumicord::writeRtf(*result.document);
    return 0;
}
