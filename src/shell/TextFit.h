#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

namespace lumicord {

/// Breaks `text` into the lines it takes in `width` pixels in `font`: at spaces where it can,
/// inside a word that is wider than the line by itself. Line breaks in the text count as spaces.
QStringList wrappedLines(const QString &text, const QFont &font, int width);

/// Returns `text` as lines joined by '\n' that fit `box` in `font`: wrapped to its width, and
/// when more lines than the box holds remain, the last one that fits ends in an ellipsis.
QString textFittingBox(const QString &text, const QFont &font, const QSize &box);

/// Returns `font`, made smaller a point (or a pixel, for a font sized in pixels) at a time, down
/// to `smallestSize`, until `text` fits `box`: every word on one line of the box's width and
/// all the lines within its height. A text that does not fit even then keeps the smallest size
/// (and is cut by `textFittingBox`).
QFont fontFittingBox(QFont font, const QString &text, const QSize &box, int smallestSize);

} // namespace lumicord
