/*
 * Computes where the header's parts lie for a given width and which of them a point falls in. The
 * painter and the click handling both use these functions, so a moved drawing needs its zone in
 * hitTest moved too. hitTest tries date and title first, then the characteristic grid, then the
 * progression strip.
 */
#include "riffpage/RiffHeaderGeometry.h"

namespace lumicord::RiffHeaderGeometry {

int headerTextLeft(int width)
{
    return width - HeaderTextWidth;
}

int stripLeft(int width)
{
    // Half of the spare width, fraction dropped toward zero as a floating-point quotient would be.
    return static_cast<int>((width - StripWidth) / 2.0);
}

int progressionLeft(int width)
{
    // The 57 is taken off before the fraction is dropped, which matters below zero: width 901
    // gives -15, not stripLeft's 41 less 57.
    return static_cast<int>((width - StripWidth) / 2.0 - 57);
}

int cellCentre(int width, int column)
{
    // 91 is the 57 back to the strip's first cell plus half a cell, 34.
    return progressionLeft(width) + 91 + CellPitch * (column - 1);
}

Hit hitTest(int width, int textLeft, bool riffOpen, int titleWidth, int x, int y)
{
    if (riffOpen) {
        if (160 < x && x < 178 && 60 < y && y < 78)
            return {Hit::Date, 0, 0};
        if (21 < x && x < 21 + titleWidth && 21 < y && y < 46)
            return {Hit::Title, 0, 0};
    }

    const int g = textLeft;
    const int columnLeft[4] = {g + 51, g + 208, g + 366, g + 524};
    const int columnRight[4] = {g + 126, g + 284, g + 442, width};
    int column = 0;
    for (int c = 0; c < 4; ++c)
        if (columnLeft[c] < x && x < columnRight[c])
            column = c + 1;
    int row = 0;
    // Row 1 takes y 0 to 15 and row 2 takes 17 to 32; y 16 between them belongs to no row.
    for (int r = 1; r <= 4; ++r)
        if (17 * (r - 1) - 1 < y && y < 17 * (r - 1) + 16)
            row = r;
    if (row && column)
        return {Hit::Characteristic, row, column};

    const int s = stripLeft(width);
    column = 0;
    for (int k = 1; k <= 12; ++k)
        if (s + CellPitch * (k - 1) < x && x < s + CellPitch * k)
            column = k;
    row = 0;
    if (118 < y && y < 140)
        row = 1;
    else if (142 < y && y < 158)
        row = 2;
    else if (160 < y && y < 180)
        row = 3;
    if (row && column)
        return {Hit::Progression, row, column};
    return {};
}

} // namespace lumicord::RiffHeaderGeometry
