// Fuzz target: item references (kept in riff records and alias lists) and the preferences' file
// references, both Base64 of a UTF-8 path.
#include "library/ItemReference.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // References are read from UTF-8 files; Latin-1 covers every byte value as well.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &reference : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        if (const auto path = lumicord::decodeItemReference(reference, QStringLiteral("/home/user/Lumicord Library")))
            (void)lumicord::encodeItemReference(*path, QStringLiteral("/home/user/Lumicord Library"));
        (void)lumicord::decodeFileReference(reference);
    }
    return 0;
}
