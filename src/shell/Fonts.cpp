#include "shell/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace lumicord {

int loadProgramFonts()
{
    static const QStringList files{
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
    };
    // Each file is added once: adding a font again makes every font be looked up afresh, which
    // the first text drawn after it (a riff's page) would pay for.
    static QList<bool> added(files.size(), false);
    int loaded = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!added[i])
            added[i] = QFontDatabase::addApplicationFont(files.at(i)) >= 0;
        loaded += added[i];
    }
    return loaded;
}

QFont systemFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

QFont condensedFont(int pixelSize)
{
    // DejaVu Sans Condensed is a face of the DejaVu Sans family, chosen by its width.
    QFont font = systemFont(pixelSize);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

} // namespace lumicord
