#pragma once

#include "platform/ports/SoundPort.h"

#include <map>
#include <memory>

class QSoundEffect;

namespace lumicord {

/// Sound effects played through Qt Multimedia; each sound is loaded on its first use and kept.
class QtSound final : public SoundPort {
public:
    QtSound();
    ~QtSound() override;

    void play(const QString &source) override;
    void beep() override;

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> mEffects;
};

} // namespace lumicord
