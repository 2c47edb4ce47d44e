#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// The shapes of the transcription artwork, built as painter paths in pixels. Sizes are given in
// staff spaces (`space`, the distance between two staff lines) where a shape follows the staff, so
// that the palette and the setting pictures can draw the same shapes smaller.
namespace lumicord::Engraving {

/// One piece of a stroke of changing width: a cubic curve (a straight line when the control points
/// lie on its ends) whose width runs from `startWidth` to `endWidth`.
struct StrokePiece {
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
    double startWidth;
    double endWidth;
};

/// A straight piece from `a` to `b`.
StrokePiece line(QPointF a, QPointF b, double startWidth, double endWidth);

/// Returns the filled area of a pen of changing width drawn along the pieces, with round joints.
QPainterPath variableStroke(const std::vector<StrokePiece> &pieces);

enum class Head { Black, Half, Whole };
/// Returns a note head filling `box`: an oval rising to the right, the same for every kind; a half
/// note's hole is a thinner, steeper oval, a whole note's a rounder one leaning the other way.
QPainterPath noteHead(Head kind, const QRectF &box);

/// Returns an X note head filling `box`, its strokes `stroke` pixels wide.
QPainterPath xHead(const QRectF &box, double stroke);

/// Returns the head of a half X note: a cross inside a ring filling `box`, both `stroke` pixels wide.
QPainterPath circledXHead(const QRectF &box, double stroke);

/// Returns a rhythm slash filling `box`: a thick slanted bar with level ends, hollow for half and
/// whole notes.
QPainterPath slashHead(const QRectF &box, bool hollow);

/// Returns `count` flags (1 to 3) of a stem whose tip is at `tip`, on the stem's right side; they
/// hang down from the tip of an up stem and rise from the end of a down stem. When `maxReach` is
/// above 0 and the flags would reach farther from the tip, they are pressed together to reach that
/// far: a down stem's flags lie over its head and must stop short of it.
QPainterPath flags(QPointF tip, double space, int count, bool stemUp, double maxReach = 0);

/// Returns a quarter rest with the top-left corner of its box at `topLeft`.
QPainterPath quarterRest(QPointF topLeft, double space);
/// Returns an 8th, 16th or 32nd rest (1 to 3 flags) with the top-left corner of its box at `topLeft`.
QPainterPath flaggedRest(QPointF topLeft, double space, int flagCount);
/// Returns the height of a flagged rest of that many flags.
double flaggedRestHeight(double space, int flagCount);

/// Returns the accidentals centred on the height `y` of their note, their right edge at `right`.
QPainterPath sharp(double right, double y, double space);
QPainterPath flat(double right, double y, double space);
QPainterPath natural(double right, double y, double space);

/// Returns the G clef in a box whose lines lie `space` apart, the G line at `gLine`, the clef's left
/// edge at `left`.
QPainterPath trebleClef(double left, double gLine, double space);
/// Returns the F clef with its dots, the F line at `fLine`.
QPainterPath bassClef(double left, double fLine, double space);

/// Returns a tie reaching from `from` to `to`, arching up (over the notes) or down.
QPainterPath tie(QPointF from, QPointF to, bool over, double height, double thickness);

/// Returns a fermata, its arch and dot filling `box`.
QPainterPath fermata(const QRectF &box);
/// Returns an accent wedge opening to the left in `box`.
QPainterPath accent(const QRectF &box, double thickness);
/// Returns a wavy line starting at `left` on its middle height, `length` long.
QPainterPath wavyLine(QPointF left, double length, double amplitude, double wavelength, double thickness);
/// Returns the down-stroke (an open box) and up-stroke (a V) pick marks in `box`.
QPainterPath downPick(const QRectF &box, double thickness);
QPainterPath upPick(const QRectF &box, double thickness);
/// Returns a curved arrow from `from` to `to` that leaves `from` in the direction of `bend`, with
/// its head at `to`.
QPainterPath curvedArrow(QPointF from, QPointF bend, QPointF to, double thickness, double headSize);

/// The typefaces of the artwork, read from their files.
enum class Face { SansBold, SerifBold, SerifBoldItalic, NarrowBold };

/// Returns `text` as a path in `face` at `pixelSize`, the left end of its baseline at `baselineLeft`;
/// an empty path when the font file cannot be read.
QPainterPath text(Face face, double pixelSize, const QString &text, QPointF baselineLeft);

/// Returns a fraction such as 1/4 in bold figures `digitSize` pixels in size, the numerator high on
/// the left, the denominator low on the right and a slash between, its bounds' top-left corner at
/// `topLeft`: read at small sizes where a fraction character's figures are too small.
QPainterPath fraction(int numerator, int denominator, QPointF topLeft, double digitSize);

/// Returns `path` moved so that the middle of its bounds lies at `centre`.
QPainterPath centred(const QPainterPath &path, QPointF centre);

} // namespace lumicord::Engraving
