#include "transcription/model/TranscriptionObject.h"

namespace lumicord {

namespace {

// Set once at start-up by the drawing code, read on the event-loop thread only.
TranscriptionIconChooser &iconChooser()
{
    static TranscriptionIconChooser chooser;
    return chooser;
}

} // namespace

void TranscriptionObject::setIconFromType(const RiffSlot &slot)
{
    if (const TranscriptionIconChooser &chooser = iconChooser())
        chooser(*this, slot);
}

void setTranscriptionIconChooser(TranscriptionIconChooser chooser)
{
    iconChooser() = std::move(chooser);
}

} // namespace lumicord
