/*
 * Turns what the window's controls hold into values and finished messages for the link.
 * StartupBurst counts through startupMessage() from 0 and stops at kStartupMessageCount, so the
 * switch and that constant must change together.
 */
#include "metronome/MetronomeSettings.h"

#include "metronome/MetronomeProtocol.h"
#include "metronome/TempoEntry.h"

namespace lumicord {

std::optional<int> clickSoundPitch(int index)
{
    // A combo box with nothing selected reports -1, which ends here as no pitch.
    if (index < 0 || index >= int(kClickSounds.size()))
        return std::nullopt;
    return kClickSounds[std::size_t(index)].pitch;
}

QStringList timeSignatures()
{
    return {QStringLiteral("4/4"), QStringLiteral("2/4"), QStringLiteral("3/4"), QStringLiteral("12/8"),
            QStringLiteral("5/8"), QStringLiteral("6/8"), QStringLiteral("7/8")};
}

int beatsPerMeasure(const QString &timeSignature)
{
    // A text without a slash is read whole, and one that begins with no number gives 0.
    return int(leadingDecimal(timeSignature.section(QLatin1Char('/'), 0, 0)));
}

QByteArray halfBeatsMessage(bool on)
{
    return MetronomeProtocol::message(MetronomeKey::ClickOnHalfBeats, on ? "Yes" : "No");
}

QByteArray startupMessage(int index, const MetronomeSettings &settings)
{
    using MetronomeProtocol::message;
    switch (index) {
    case 0:
        return message(MetronomeKey::BeatsPerMinute, settings.tempo);
    case 1:
        return message(MetronomeKey::Pitch, settings.pitch);
    case 2:
        return message(MetronomeKey::OneBeatVolume, settings.oneBeatVolume);
    case 3:
        return message(MetronomeKey::BeatVolume, settings.beatVolume);
    case 4:
        return message(MetronomeKey::HalfBeatVolume, settings.halfBeatVolume);
    case 5:
        return message(MetronomeKey::BeatsPerMeasure, beatsPerMeasure(settings.timeSignature));
    case 6:
        return halfBeatsMessage(settings.clickOnHalfBeats);
    // An index outside the burst gives an empty array, not a message.
    default:
        return {};
    }
}

} // namespace lumicord
