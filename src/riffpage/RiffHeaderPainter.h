#pragma once

#include <QDate>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QPainter;

namespace lumicord {

class PictureStore;
struct SongRiff;

/// The 16 characteristics by header cell: [row - 1][column - 1] is the riff's field.
QString SongRiff::*characteristicField(int row, int column);
/// The name of the characteristic at a header cell ("Genre"), empty outside the grid.
QString characteristicName(int row, int column);
/// The progression string of band `row` (1 chords, 2 modifiers, 3 time signatures).
QString SongRiff::*progressionField(int row);

/// "March 5, 2009": English month names whatever the locale; empty for no date.
QString GetDisplayDateStringFromDate(const std::optional<QDate> &date);

/// The header's fonts: the title, the values and the big chord type.
QFont headerTitleFont();
QFont headerValueFont();
/// The font for `text` in a progression cell: `font` when the text, its gap and the marker fit
/// between the cell's lines with a pixel to spare on each side, else the largest smaller size that
/// lets them (down to 9 pixels, below which the text is shortened instead).
QFont progressionCellFont(QFont font, const QString &text, int markerWidth);

/// Gives every empty characteristic of the riff "Unspecified" and every empty progression string
/// twelve "Unspecified" cells.
void fillUnspecifiedHeaderValues(SongRiff &riff, bool characteristics, bool progressions);

/// Draws the riff header `width` x `height` for `riff` (none: the start-up message, which invites a
/// new riff, only when `newRiffsCanBeMade`). Empty values are written back into the riff as
/// "Unspecified". Returns true when the keyword field shows.
bool paintRiffHeader(QPainter &g, SongRiff *riff, const PictureStore &pictures, int width, int height,
                     bool newRiffsCanBeMade = true);

/// Draws the riff header `width` x `height` for a riff that could not be opened: its name and
/// why, in place of its values.
void paintUnopenedRiffHeader(QPainter &g, const PictureStore &pictures, int width, int height, const QString &name,
                             const QString &reason);

/// Writes the two-line hint shown while no riff is open, centred on `width`.
void PaintStartupMessage(QPainter &g, int width);

/// Adds the riff page's pictures (header slate, labels, progression strip, markers, calendar).
void addRiffPagePictures(PictureStore &store);

} // namespace lumicord
