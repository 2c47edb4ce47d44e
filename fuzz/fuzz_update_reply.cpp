// Fuzz target: the update-check server's reply, as the dialog turns it into its texts.
#include "services/UpdateCheckReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reply arrives as bytes and is read as UTF-8 text, as the update check does.
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const lumicord::UpdateCheckOutcome outcome = lumicord::updateCheckOutcome(200, reply, lumicord::ownVersionNumber());
    // Only the reply's beginning is shown, however long it is.
    if (outcome.bigText.size() > 200)
        std::abort();
    (void)lumicord::versionNumber(reply);
    return 0;
}
