// Fuzz target: the text of an alias file.
#include "library/AliasFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto record = lumicord::parseAliasFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (record)
        (void)lumicord::aliasFileContents(*record);
    return 0;
}
