#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace lumicord {

struct RiffSlot;

/// One element of a transcription (note, rest, bar line, repeat, tablature fret) placed on the
/// slot's grid of columns (time) and rows (pitch or string), with its ornaments and its pictures.
///
/// A new element is all zero, false and empty; whoever creates it sets objectType, Row and Column
/// and then calls setIconFromType. Column and Row come as stored, also from a damaged file: code that
/// draws, counts or exports them checks them with TranscriptionGrid first.
struct TranscriptionObject {
    QImage Icon;                  ///< full picture: head with stem and flag, rest, bar line, fret digits
    int Row = 0;                  ///< vertical place on the grid
    int Column = 0;               ///< horizontal place on the grid; elements of one column sound together
    int iconXOffset = 0;          ///< from the anchor point to the left edge of Icon
    int iconYOffset = 0;          ///< from the anchor point to the top edge of Icon
    QString objectType;           ///< the kind, such as "Quarter Note" or "Fret 12"
    bool IsSharp = false;
    bool IsFlat = false;
    bool IsNatural = false;
    bool IsTiedToPrevious = false; ///< tied to the element on the same row two columns to the left
    bool IsAccented = false;
    bool IsDotted = false;         ///< the note time is 1.5 times the plain value
    bool DrawHeadOnly = false;     ///< only HeadIcon is drawn: the beam group draws stem and beam
    QImage HeadIcon;               ///< head-only picture used while DrawHeadOnly is set
    int dragIconXOffset = 0;
    int dragIconYOffset = 0;
    int headIconXOffset = 0;         ///< HeadIcon's x offset when the column's stems point up
    int headIconYOffset = 0;
    int headIconInvertedXOffset = 0; ///< HeadIcon's x offset when the column's stems point down
    int Bend = 0;         ///< 0 none, 1-3 up a quarter, half, full; 4-6 down a quarter, half, full
    int SlideIn = 0;      ///< 0 none, 1 from below, 2 from above
    int PickDirection = 0; ///< 0 none, 1 down pick, 2 up pick
    bool hasFermata = false;
    int vibratoType = 0;  ///< 0 none, 1 vibrato, 2 trill
    bool isStaccato = false;

    /// Sets the pictures and offsets from the kind, the row and the slot's clef and line count,
    /// through the chooser the drawing code installed; does nothing while none is installed.
    void setIconFromType(const RiffSlot &slot);
};

using TranscriptionObjectPtr = std::shared_ptr<TranscriptionObject>;

/// Picks an element's pictures and offsets for the slot that holds it.
using TranscriptionIconChooser = std::function<void(TranscriptionObject &element, const RiffSlot &slot)>;

/// Installs the chooser every setIconFromType calls, once per program before any element is made;
/// an empty chooser makes setIconFromType do nothing.
void setTranscriptionIconChooser(TranscriptionIconChooser chooser);

} // namespace lumicord
