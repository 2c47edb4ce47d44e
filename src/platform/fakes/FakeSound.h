#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/SoundPort.h"

namespace lumicord {

/// Sounds that are only written down.
class FakeSound final : public SoundPort, public JournalingFake {
public:
    void play(const QString &source) override;
    void beep() override;

    /// Returns every sound played, oldest first; a beep shows as "beep".
    const QStringList &played() const { return mPlayed; }

private:
    QStringList mPlayed;
};

} // namespace lumicord
