// Fuzz target: a transcription slot's XML file.
#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lumicord::RiffSlot slot;
    const auto result =
        lumicord::readTranscriptionXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), slot);
    if (result.outcome == lumicord::TranscriptionReadResult::Outcome::Read)
        (void)lumicord::transcriptionXml(slot);
    return 0;
}
