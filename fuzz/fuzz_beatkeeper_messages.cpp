// Fuzz target: the bytes beatkeeper receives from its socket, delivered in pieces as reads return
// them and applied to its state, and the text left without a carriage return when the peer goes quiet.
#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ComSocket.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class FixedClock final : public lumicord::ClickClock {
public:
    qint64 nowMicroseconds() const override { return 1'000'000; }
    void sleepMilliseconds(int) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The socket's timer for unterminated text needs an application.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how long each delivery is, so messages are split at every point.
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    FixedClock clock;
    lumicord::AppState state;
    state.Initialize(lumicord::AppState::defaultSettings());
    lumicord::ComSocket socket(state, clock);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        socket.ParseData(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    (void)state.settings();

    // What the socket does once the peer is quiet: the waiting text counts as a message.
    lumicord::MetronomeMessageReader reader;
    for (const lumicord::MetronomeMessage &message : reader.feed(bytes))
        state.apply(message, clock.nowMicroseconds());
    if (const auto last = reader.takeUnterminated())
        state.apply(*last, clock.nowMicroseconds());
    return 0;
}
