// Fuzz target: a transcription slot's XML file, and everything done with a transcription once it is
// read: written back, its bars divided (at bar lines and at beats) with their bar lines placed,
// its beams grouped, its staffs laid out, and painted on screen and for a printed page.
#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int SlotListWidth = 944;

const lumicord::PictureStore &pictures()
{
    static lumicord::PictureStore *store = [] {
        auto *made = new lumicord::PictureStore;
        lumicord::installTranscriptionPictures(*made);
        return made;
    }();
    return *store;
}

// The slot the document describes (its elements its own); false when the document is not read.
bool parsed(const QByteArray &document, lumicord::RiffSlot &slot)
{
    return lumicord::readTranscriptionXml(document, slot).outcome == lumicord::TranscriptionReadResult::Outcome::Read;
}

void paint(lumicord::RiffSlot &slot, bool printing)
{
    // The slot list paints into a window of its own height; what lies below is clipped, as there.
    QImage image(SlotListWidth, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    lumicord::PainterCanvas canvas(painter, SlotListWidth);
    lumicord::TranscriptionPaintOptions options;
    options.printing = printing;
    (void)lumicord::PaintTranscription(canvas, pictures(), slot, options);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Painting needs a GUI application for its fonts; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: at exit, Qt's font cache may be gone before a static application would be.
    new QGuiApplication(*argc, *argv);
    (void)pictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    lumicord::RiffSlot shown;
    if (!parsed(document, shown))
        return 0;
    (void)lumicord::transcriptionXml(shown);

    // As read: laid out and painted before any edit.
    (void)lumicord::transcriptionStaffGeometry(shown, SlotListWidth, 0);
    paint(shown, false);
    if (shown.TranscriptionTimeSignatureUpper <= 0 || shown.TranscriptionTimeSignatureLower <= 0)
        return 0;

    // After an edit: the bars divided at bar lines or at beats, then grouped into beams and
    // painted. Dividing a divided slot again changes nothing.
    for (const bool cutAtBeats : {false, true}) {
        lumicord::RiffSlot edited;
        parsed(document, edited);
        lumicord::CalculateBarDivisionsInTranscription(edited, cutAtBeats);
        lumicord::AddBarLines(edited);
        const QByteArray once = lumicord::transcriptionXml(edited);
        lumicord::CalculateBarDivisionsInTranscription(edited, cutAtBeats);
        lumicord::AddBarLines(edited);
        if (lumicord::transcriptionXml(edited) != once)
            std::abort();
        lumicord::AutoBeamNotationNotes(edited, SlotListWidth);
        paint(edited, false);
        paint(edited, true);
    }
    return 0;
}
