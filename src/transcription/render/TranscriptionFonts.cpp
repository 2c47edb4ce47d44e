#include "transcription/render/TranscriptionFonts.h"

#include "shell/Fonts.h"

namespace lumicord {

namespace {

QFont loadedFont(const char *family, int pixelSize, bool bold)
{
    // The first text drawn makes the font files known; later calls find them loaded.
    static const int loaded = loadProgramFonts();
    Q_UNUSED(loaded);
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont timeSignatureFont(int pixelSize)
{
    return loadedFont("DejaVu Sans Mono", pixelSize, false);
}

QFont tripletFont(int pixelSize)
{
    return loadedFont("DejaVu Sans", pixelSize, false);
}

QFont stripDigitFont(int pixelSize)
{
    return loadedFont("DejaVu Sans", pixelSize, true);
}

} // namespace lumicord
