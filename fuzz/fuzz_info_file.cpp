// Fuzz target: a riff folder's info.txt, as the riff page and the list read it.
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lumicord::SongRiff riff;
    lumicord::readRiffInfoFileContents(riff, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // What was read must write back out again.
    (void)lumicord::riffInfoFileContents(riff);
    return 0;
}
