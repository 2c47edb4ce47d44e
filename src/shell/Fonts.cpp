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
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
    };
    int loaded = 0;
    for (const QString &file : files)
        loaded += QFontDatabase::addApplicationFont(file) >= 0;
    return loaded;
}

QFont systemFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace lumicord
