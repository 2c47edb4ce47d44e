#pragma once

#include <memory>
#include <vector>

namespace lumicord {

/// The rendered sound of one click, two channels, from its first sample to the end of its ring.
struct ClickSound {
    std::vector<float> left;
    std::vector<float> right;

    /// Length in frames.
    std::size_t frames() const { return left.size(); }
};

/// Where click sounds come from: one sound per note number and velocity.
class ClickSoundSource {
public:
    virtual ~ClickSoundSource() = default;

    /// The sound of `pitch` struck at `velocity`; null when it makes no sound.
    virtual std::shared_ptr<const ClickSound> sound(int pitch, int velocity) = 0;
};

} // namespace lumicord
