#pragma once

#include <QString>

namespace lumicord {

/// Places of the riff header's drawing and of its click zones, in the header's coordinates.
namespace RiffHeaderGeometry {

/// Size of the picture with the header's fixed labels, drawn right-aligned at the top.
inline constexpr int HeaderTextWidth = 610;
inline constexpr int HeaderTextHeight = 92;
/// Width of the progression strip's 12 cells together.
inline constexpr int StripWidth = 818;
inline constexpr int CellPitch = 68;
/// Widest value text before it is cut short.
inline constexpr int ValueWidth = 64;
/// Left edge of the characteristic columns' values, from the header text's left edge.
inline constexpr int CharacteristicColumnX[4] = {54, 211, 370, 528};
/// Baselines of the characteristic rows.
inline constexpr int CharacteristicRowBaseline[4] = {12, 29, 46, 63};
/// Baselines of the chord (and of an unspecified chord), modifier and time-signature rows.
inline constexpr int ChordBaseline = 136;
inline constexpr int UnspecifiedChordBaseline = 133;
inline constexpr int ModifierBaseline = 153;
inline constexpr int TimeSignatureBaseline = 173;
/// Top of the progression background and of its fills.
inline constexpr int ProgressionBackgroundTop = 94;
inline constexpr int ProgressionFillTop = 113;

/// Left edge of the header text for a header `width` wide.
int headerTextLeft(int width);
/// Left edge of the progression background.
int progressionLeft(int width);
/// Left edge of the progression strip's first cell.
int stripLeft(int width);
/// Centre of progression cell `column` (1 to 12).
int cellCentre(int width, int column);

/// What a press in the header hits.
struct Hit {
    enum Kind { None, Date, Title, Characteristic, Progression };
    Kind kind = None;
    int row = 0;    ///< 1-based row of a characteristic or progression cell
    int column = 0; ///< 1-based column
    bool operator==(const Hit &) const = default;
};

/// The zone under (x, y) in a header `width` wide whose header text starts at `textLeft`. The date
/// and title are tested only with a riff open; `titleWidth` is the width of the whole riff name in
/// the title's type. Every bound is exclusive.
Hit hitTest(int width, int textLeft, bool riffOpen, int titleWidth, int x, int y);

} // namespace RiffHeaderGeometry
} // namespace lumicord
