#include "shell/TextFit.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace lumicord {

namespace {

int fittingLineCount(const QFont &font, int height)
{
    return std::max(1, height / std::max(1, QFontMetrics(font).lineSpacing()));
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    QString flat = text;
    for (QChar &c : flat) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString textFittingBox(const QString &text, const QFont &font, const QSize &box)
{
    QStringList lines = wrappedLines(text, font, box.width());
    const int fitting = fittingLineCount(font, box.height());
    if (lines.size() > fitting) {
        // The rest of the text goes behind an ellipsis on the last line that fits.
        const QString last = lines.mid(fitting - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, fitting - 1);
        lines << QFontMetrics(font).elidedText(last + QChar(0x2026), Qt::ElideRight, box.width());
    }
    return lines.join(QLatin1Char('\n'));
}

QFont fontFittingBox(QFont font, const QString &text, const QSize &box, int smallestSize)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A font made by its pixel size shrinks by pixels, one made by points by points.
    const bool pixels = font.pointSize() <= 0;
    for (;;) {
        // A word fits when the line breaking itself keeps it on one line.
        bool fits = true;
        for (const QString &word : words)
            fits = fits && wrappedLines(word, font, box.width()).size() == 1;
        fits = fits && wrappedLines(text, font, box.width()).size() <= fittingLineCount(font, box.height());
        const int size = pixels ? font.pixelSize() : font.pointSize();
        if (fits || size <= smallestSize)
            return font;
        if (pixels)
            font.setPixelSize(size - 1);
        else
            font.setPointSize(size - 1);
    }
}

} // namespace lumicord
