/*
 * Draws the riff header and builds the pictures it is made of. The tables behind
 * characteristicField and progressionField tie a header cell to a riff field, and the click
 * handling uses the same functions, so what is drawn and what is edited stay the same field.
 * Painting also fills empty values of the riff in memory with "Unspecified"; saving is left to
 * others. Pictures are looked up by name, so addRiffPagePictures has to run on the store before
 * the header is painted.
 */
#include "riffpage/RiffHeaderPainter.h"

#include "library/SongRiff.h"
#include "riffpage/RiffHeaderGeometry.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"

#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace lumicord {

namespace {

using namespace RiffHeaderGeometry;

// Both a stored value and the text shown. HeaderChoices.cpp spells the same word itself, so the
// two must change together.
const QString Unspecified = QStringLiteral("Unspecified");

struct CellName {
    const char *name;
    QString SongRiff::*field;
};

// Row by row, as the header shows them.
const std::array<std::array<CellName, 4>, 4> &grid()
{
    // The order is the layout: the outer index picks a baseline from CharacteristicRowBaseline,
    // the inner one a place from CharacteristicColumnX. Moving an entry moves its label, its value
    // and its menu together.
    static const std::array<std::array<CellName, 4>, 4> cells{{
        {{{"Genre", &SongRiff::Genre}, {"Tempo", &SongRiff::Tempo}, {"Technique", &SongRiff::Technique},
          {"Dynamics", &SongRiff::Dynamics}}},
        {{{"Key", &SongRiff::Key}, {"ScaleDirection", &SongRiff::ScaleDirection}, {"Tuning", &SongRiff::Tuning},
          {"NoteTypes", &SongRiff::NoteTypes}}},
        {{{"Scale", &SongRiff::Scale}, {"Complexity", &SongRiff::Complexity}, {"Capo", &SongRiff::Capo},
          {"Mood", &SongRiff::Mood}}},
        {{{"Mode", &SongRiff::Mode}, {"Smoothness", &SongRiff::Smoothness}, {"Length", &SongRiff::Length},
          {"TonalCharacter", &SongRiff::TonalCharacter}}},
    }};
    return cells;
}

QString twelveUnspecified()
{
    QStringList cells;
    for (int i = 0; i < 12; ++i)
        cells << Unspecified;
    return cells.join(QLatin1Char(','));
}

// Draws a value cut to the widest a cell allows, and its pop-up marker after it.
void drawValue(QPainter &g, const QImage &marker, const QString &text, int x, int baseline, int width)
{
    const QFontMetrics metrics(g.font());
    g.drawText(QPoint(x, baseline), metrics.elidedText(text, Qt::ElideRight, ValueWidth));
    // The marker is 5 pixels high, so it stands on the baseline, 2 pixels after the text. `width`
    // must be measured in the font now set on the painter, or the marker drifts from the text.
    g.drawImage(QPoint(x + width + 2, baseline - 5), marker);
}

int cappedWidth(const QFont &font, const QString &text)
{
    // Matches the cut drawValue makes: a text 90 pixels wide counts as 64, so its marker follows
    // the shortened text.
    return std::min(QFontMetrics(font).horizontalAdvance(text), ValueWidth);
}

QFont chordFont()
{
    return condensedFont(18);
}


} // namespace

QString SongRiff::*characteristicField(int row, int column)
{
    // Outside the 4 x 4 grid the result is a null member pointer, which a caller must test before
    // applying it to a riff.
    if (row < 1 || row > 4 || column < 1 || column > 4)
        return nullptr;
    return grid()[row - 1][column - 1].field;
}

QString characteristicName(int row, int column)
{
    if (row < 1 || row > 4 || column < 1 || column > 4)
        return {};
    return QString::fromLatin1(grid()[row - 1][column - 1].name);
}

QString SongRiff::*progressionField(int row)
{
    switch (row) {
    case 1: return &SongRiff::ProgressionString;
    case 2: return &SongRiff::ProgressionModifierString;
    case 3: return &SongRiff::ProgressionTimeSignatureString;
    default: return nullptr;
    }
}

QString GetDisplayDateStringFromDate(const std::optional<QDate> &date)
{
    // Checked first because an invalid date has month 0, which would index the month list at -1.
    if (!date || !date->isValid())
        return {};
    static const QStringList months = QStringLiteral(
        "January,February,March,April,May,June,July,August,September,October,November,December").split(',');
    return QStringLiteral("%1 %2, %3").arg(months.at(date->month() - 1)).arg(date->day()).arg(date->year());
}

QFont progressionCellFont(QFont font, const QString &text, int markerWidth)
{
    // The two 2s are the gap before the marker and one spare pixel on each side. With the 9-pixel
    // marker, 68 - 2 - 2 - 9 leaves 55 for the text.
    const int room = CellPitch - 2 - 2 - markerWidth;
    // The header shows the same few texts in many cells and on every paint, and each size tried
    // is a font to load: the size found is kept for the font, the text and the room.
    static QHash<QString, int> fitted;
    // The key holds the font as passed in, before any shrinking, so the same text at 18 and at 12
    // pixels gets separate entries. The table has no lock: calls belong on one thread.
    const QString key = font.key() + QLatin1Char('\n') + text + QLatin1Char('\n') + QString::number(room);
    if (const auto found = fitted.constFind(key); found != fitted.constEnd()) {
        font.setPixelSize(*found);
        return font;
    }
    // Works in pixel sizes, so the font must have been set in pixels; one set in points reports -1
    // and would not shrink.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    fitted.insert(key, font.pixelSize());
    return font;
}

QFont headerTitleFont()
{
    return systemFont(32);
}

QFont headerValueFont()
{
    return condensedFont(12);
}

void fillUnspecifiedHeaderValues(SongRiff &riff, bool characteristics, bool progressions)
{
    if (characteristics)
        for (const auto &row : grid())
            for (const CellName &cell : row)
                if ((riff.*cell.field).isEmpty())
                    riff.*cell.field = Unspecified;
    // Only a wholly empty band is filled. A band with too few cells, or with blank ones, stays as
    // it is in the riff, and paintRiffHeader shows "Unspecified" for those cells.
    if (progressions)
        for (int band = 1; band <= 3; ++band)
            if ((riff.*progressionField(band)).isEmpty())
                riff.*progressionField(band) = twelveUnspecified();
}

void PaintStartupMessage(QPainter &g, int width)
{
    g.setPen(Qt::white);
    const auto centred = [&](const QString &text, int pixels, int baseline) {
        g.setFont(systemFont(pixels));
        const int textWidth = QFontMetrics(g.font()).horizontalAdvance(text);
        // Halves are kept until the end: a text 301 wide in a width of 1000 starts at 349.5, drawn
        // at 349.
        g.drawText(QPoint(static_cast<int>(width / 2.0 - textWidth / 2.0), baseline), text);
    };
    centred(QStringLiteral("To Begin"), 36, 60);
    centred(QStringLiteral("Create a new riff using the + button in the bottom left corner"), 24, 110);
}

void paintUnopenedRiffHeader(QPainter &g, const PictureStore &pictures, int width, int height, const QString &name,
                             const QString &reason)
{
    g.fillRect(QRect(0, 0, width, height), QColor(0x2B, 0x2B, 0x2B));
    g.drawImage(QPoint(0, 0), pictures.picture(QStringLiteral("HeaderImageSlate")));
    g.setPen(Qt::white);
    g.setFont(headerTitleFont());
    // Keeps 21 pixels free on both sides; the floor at 0 covers a header narrower than 42.
    const int textWidth = std::max(0, width - 2 * 21);
    g.drawText(QPoint(21, 46), QFontMetrics(g.font()).elidedText(name, Qt::ElideRight, textWidth));
    g.setFont(systemFont(18));
    g.drawText(QRect(21, 62, textWidth, std::max(0, height - 62 - 8)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               reason);
}

bool paintRiffHeader(QPainter &g, SongRiff *riff, const PictureStore &pictures, int width, int height,
                     bool newRiffsCanBeMade)
{
    g.fillRect(QRect(0, 0, width, height), QColor(0x2B, 0x2B, 0x2B));
    g.drawImage(QPoint(0, 0), pictures.picture(QStringLiteral("HeaderImageSlate")));
    if (!riff) {
        if (newRiffsCanBeMade)
            PaintStartupMessage(g, width);
        return false;
    }
    // A linked file shown alone has no riff folder: it gets the bare slate, and false tells the
    // caller that no keyword field shows.
    if (riff->SongRiffFolder.isEmpty())
        return false;

    const int textLeft = headerTextLeft(width);
    g.drawImage(QPoint(textLeft, 0), pictures.picture(QStringLiteral("HeaderTextImage")));

    const int left = progressionLeft(width);
    const QImage background = pictures.picture(QStringLiteral("ProgressionBackgroundImage"));
    const QImage leftFill = pictures.picture(QStringLiteral("ProgressionImageLeftFill"));
    const QImage rightFill = pictures.picture(QStringLiteral("ProgressionImageRightFill"));
    g.drawImage(QPoint(left, ProgressionBackgroundTop), background);
    // One column of the fill picture is stretched sideways to the strip's edge. At width 1000 the
    // strip starts at 34, so this covers x 2 to 33; the right fill runs from 964 to the end.
    g.drawImage(QRect(2, ProgressionFillTop, left - 2, leftFill.height()), leftFill, QRect(0, 0, 1, leftFill.height()));
    const int rightStart = left + background.width();
    g.drawImage(QRect(rightStart, ProgressionFillTop, width - rightStart, rightFill.height()), rightFill,
                QRect(0, 0, 1, rightFill.height()));

    // Must come before the splits below, so that an empty band is split into twelve cells. The
    // characteristics are filled later, as each is drawn.
    fillUnspecifiedHeaderValues(*riff, false, true);
    const QImage marker = pictures.picture(QStringLiteral("PopupMenuIconImage"));
    const QStringList chords = riff->ProgressionString.split(QLatin1Char(','));
    const QStringList modifiers = riff->ProgressionModifierString.split(QLatin1Char(','));
    const QStringList times = riff->ProgressionTimeSignatureString.split(QLatin1Char(','));
    const auto cellText = [](const QStringList &cells, int i) {
        // A band with fewer than 12 cells reads as "Unspecified" past its end instead of being
        // indexed out of range.
        QString text = i < cells.size() ? cells.at(i) : QString();
        if (text.isEmpty())
            text = Unspecified;
        return text;
    };
    const auto drawCell = [&](QString text, int centre, int baseline) {
        // A "None" cell shows no text but keeps its marker, centred in the cell, so it can still
        // be seen as a menu.
        if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
            text.clear();
        // Starts from the font now on the painter and leaves the fitted one there, so the caller
        // sets the font before each cell.
        g.setFont(progressionCellFont(g.font(), text, marker.width()));
        const int w = cappedWidth(g.font(), text);
        // Centres text and marker as one: with centre 125, a text 40 wide and the 9-pixel marker,
        // x is 125 - 20 - 4.5, cut to 100.
        const int x = static_cast<int>(centre - w / 2.0 - marker.width() / 2.0);
        drawValue(g, marker, text, x, baseline, w);
    };
    g.setPen(Qt::white);
    for (int i = 0; i < 12; ++i) {
        const int centre = cellCentre(width, i + 1);
        const QString chord = cellText(chords, i);
        const bool unspecified = chord.compare(Unspecified, Qt::CaseInsensitive) == 0;
        // An unspecified chord takes the small value font and a baseline 3 pixels higher than that
        // of a real chord.
        g.setFont(unspecified ? headerValueFont() : chordFont());
        drawCell(chord, centre, unspecified ? UnspecifiedChordBaseline : ChordBaseline);
        g.setFont(headerValueFont());
        drawCell(cellText(modifiers, i), centre, ModifierBaseline);
        g.setFont(headerValueFont()); // a modifier shrunk to fit leaves its size behind
        drawCell(cellText(times, i), centre, TimeSignatureBaseline);
    }

    g.setFont(headerTitleFont());
    // The name is cut where the label picture begins: at width 1000 that is 390, which leaves 369
    // pixels.
    g.drawText(QPoint(21, 46), QFontMetrics(g.font()).elidedText(riff->Name, Qt::ElideRight, std::max(0, textLeft - 21)));
    g.setFont(systemFont(DefaultFontPixelSize));
    g.drawText(QPoint(23, 74), GetDisplayDateStringFromDate(riff->CreationDate));
    // hitTest's date zone is laid over this icon with fixed numbers; move both together.
    g.drawImage(QPoint(160, 60), pictures.picture(QStringLiteral("calendar")));

    g.setFont(headerValueFont());
    for (int column = 1; column <= 4; ++column) {
        for (int row = 1; row <= 4; ++row) {
            // A reference, so the "Unspecified" set below lands in the riff itself. Row and column
            // stay within 1 to 4, so the field pointer is not null.
            QString &value = riff->*characteristicField(row, column);
            if (value.isEmpty())
                value = Unspecified;
            drawValue(g, marker, value, textLeft + CharacteristicColumnX[column - 1],
                      CharacteristicRowBaseline[row - 1], cappedWidth(g.font(), value));
        }
    }
    return true;
}

// The header's pictures are ours: a dark slate, the grid's and the strip's labels, the marker and
// the calendar.
void addRiffPagePictures(PictureStore &store)
{
    // The names given here are the ones the paint functions ask for. The slate is 1717 wide and
    // drawn unscaled; a wider header shows its plain fill beyond that.
    store.addPicture(QStringLiteral("HeaderImageSlate"), QSize(2000 - 283, 182), [](QPainter &p, QSize size) {
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, QColor(0x4A, 0x4D, 0x52));
        fill.setColorAt(1, QColor(0x26, 0x28, 0x2B));
        p.fillRect(QRect(QPoint(0, 0), size), fill);
        p.setPen(QColor(0x1A, 0x1A, 0x1A));
        p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    });
    store.addPicture(QStringLiteral("HeaderTextImage"), QSize(HeaderTextWidth, HeaderTextHeight),
                     [](QPainter &p, QSize) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QColor(0xB8, 0xBC, 0xC2));
        QFont font = systemFont(10);
        font.setBold(true);
        p.setFont(font);
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                // Shortened for drawing only: characteristicName keeps returning the full name to
                // other callers.
                const QString label = characteristicName(row, column)
                                          .replace(QLatin1String("ScaleDirection"), QLatin1String("Direction"))
                                          .replace(QLatin1String("NoteTypes"), QLatin1String("Notes"))
                                          .replace(QLatin1String("TonalCharacter"), QLatin1String("Tone"))
                                          .replace(QLatin1String("Smoothness"), QLatin1String("Smooth"))
                                          .replace(QLatin1String("Complexity"), QLatin1String("Complex"));
                // Labels end 4 pixels before their values, so column 1's end at 50 and its values
                // start at 54.
                const int right = CharacteristicColumnX[column - 1] - 4;
                const int w = QFontMetrics(font).horizontalAdvance(label);
                p.drawText(QPoint(right - w, CharacteristicRowBaseline[row - 1]), label);
            }
        }
        p.drawText(QPoint(10, 81), QStringLiteral("Keywords"));
    });
    store.addPicture(QStringLiteral("ProgressionBackgroundImage"), QSize(StripWidth + 2 * 57 - 2, 88),
                     [](QPainter &p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, QColor(0x3A, 0x3D, 0x42));
        fill.setColorAt(1, QColor(0x1E, 0x20, 0x23));
        // The top 19 rows hold only the caption. The gradient starts at 94 + 19 = 113 in the
        // header, level with the side fills, and its 69 rows equal their height.
        p.fillRect(QRect(0, 19, size.width(), size.height() - 19), fill);
        p.setPen(QColor(0x5A, 0x5E, 0x64));
        // Thirteen lines bound twelve cells. The first, at 57, falls on stripLeft in the header,
        // so the lines stand on the cell bounds that hitTest excludes.
        for (int k = 0; k <= 12; ++k)
            p.drawLine(57 + CellPitch * k, 22, 57 + CellPitch * k, size.height() - 4);
        p.drawLine(0, 19, size.width(), 19);
        p.setPen(QColor(0xB8, 0xBC, 0xC2));
        QFont font = systemFont(9);
        font.setBold(true);
        p.setFont(font);
        // Header baselines less the strip's top at 94: the chord caption at 42 lines up with
        // chords drawn at 136. A change to the baseline constants has to be repeated here.
        p.drawText(QPoint(4, 136 - 94), QStringLiteral("Chord"));
        p.drawText(QPoint(4, 153 - 94), QStringLiteral("Type"));
        p.drawText(QPoint(4, 173 - 94), QStringLiteral("Time"));
        p.setFont(systemFont(10));
        p.drawText(QPoint(4, 12), QStringLiteral("Progression"));
    });
    const auto fill = [](QPainter &p, QSize size) {
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, QColor(0x3A, 0x3D, 0x42));
        fill.setColorAt(1, QColor(0x1E, 0x20, 0x23));
        p.fillRect(QRect(QPoint(0, 0), size), fill);
    };
    store.addPicture(QStringLiteral("ProgressionImageLeftFill"), QSize(4, 69), fill);
    store.addPicture(QStringLiteral("ProgressionImageRightFill"), QSize(4, 69), fill);
    // The size matters elsewhere: the width reduces the room for a cell's text, and drawValue
    // counts on the height of 5.
    store.addPicture(QStringLiteral("PopupMenuIconImage"), QSize(9, 5), [](QPainter &p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0xD4, 0xDA));
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width() / 2.0, size.height())}));
    });
    store.addPicture(QStringLiteral("calendar"), QSize(16, 16), [](QPainter &p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        // Half-pixel edges let the one-pixel outline cover whole pixels instead of being smeared
        // over two by antialiasing.
        const QRectF page(1.5, 2.5, size.width() - 3.0, size.height() - 4.0);
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(Qt::white);
        p.drawRoundedRect(page, 2, 2);
        p.fillRect(QRectF(2, 3, size.width() - 4.0, 4), QColor(0xC8, 0x2A, 0x2A));
        p.setPen(QColor(0x60, 0x60, 0x60));
        // At 16 x 16 this gives dots at x 4, 7 and 10 on rows 9 and 12, inside the page's outline.
        for (int x = 4; x < size.width() - 3; x += 3)
            for (int y = 9; y < size.height() - 2; y += 3)
                p.drawPoint(x, y);
    });
}

} // namespace lumicord
