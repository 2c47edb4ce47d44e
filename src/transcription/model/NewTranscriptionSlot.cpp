/*
 * Fills a new slot with its starting clef, staff lines, key and time signature from preferences
 * and fixed values, appends it to the riff and writes its file.
 */
#include "transcription/model/NewTranscriptionSlot.h"

#include "library/MiscHelpers.h"
#include "library/NamedStrings.h"
#include "library/SongRiff.h"

namespace lumicord {

void setNewTranscriptionSlotDefaults(RiffSlot &slot, const NamedStrings &prefs)
{
    slot.Height = 160;
    slot.Type = QStringLiteral("Transcription");

    QString clef;
    prefs.Get(QStringLiteral("DefaultClef"), clef);
    slot.TranscriptionClef = clef.isEmpty() ? 1 : MiscHelpers::toInt32(MiscHelpers::Val(clef));

    if (slot.TranscriptionClef != 0) {
        slot.TranscriptionLineCount = 5;
    } else {
        // No upper bound here: drawing bounds what it draws (TranscriptionGrid::drawableLineCount).
        QString lines;
        prefs.Get(QStringLiteral("DefaultStaffLines"), lines);
        const double value = MiscHelpers::Val(lines);
        // Values below 4 fall back to 6 lines, so 3 gives 6, while 4 and 7 stay as they are.
        slot.TranscriptionLineCount = value < 4 ? 6 : MiscHelpers::toInt32(value);
    }

    slot.TranscriptionKey = 1;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
}

NewTranscriptionSlot CreateTranscriptionSlot(SongRiff &riff, const NamedStrings &prefs)
{
    auto slot = std::make_shared<RiffSlot>();
    // The slot must be in the riff before the write, which looks up its index there and otherwise
    // reports NotInRiff.
    riff.Slot.append(slot);
    setNewTranscriptionSlotDefaults(*slot, prefs);
    return {slot, TranscriptionToXML(riff, *slot)};
}

} // namespace lumicord
