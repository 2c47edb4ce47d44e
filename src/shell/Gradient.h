#pragma once

#include <QRgb>

class QPainter;

namespace lumicord::GlobalFunctions {

/// Paints lines `top` to `top` + `height` across the whole width of `g`'s device, their colour
/// running from `startColor` to `endColor` in the bottom line, then paints the top line again in
/// `edgeColor`, which stays the pen's colour. A negative height paints the edge line alone.
void gradient(QPainter &g, int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor);

} // namespace lumicord::GlobalFunctions
