/*
 * Writes each sound to its own list and to the journal, which prefixes sources with "play: ".
 */
#include "platform/fakes/FakeSound.h"

namespace lumicord {

void FakeSound::play(const QString &source)
{
    mPlayed.append(source);
    note(QStringLiteral("play: ") + source);
}

void FakeSound::beep()
{
    mPlayed.append(QStringLiteral("beep"));
    note(QStringLiteral("beep"));
}

} // namespace lumicord
