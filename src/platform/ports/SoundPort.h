#pragma once

#include <QString>

namespace lumicord {

/// Short sound effects and the alert beep.
class SoundPort {
public:
    virtual ~SoundPort() = default;

    /// Starts playing a short WAV sound, a resource (":/sounds/Trash.wav") or a file path, and
    /// returns at once; a sound that cannot be played stays silent.
    virtual void play(const QString &source) = 0;
    /// Sounds the desktop's alert beep.
    virtual void beep() = 0;
};

} // namespace lumicord
