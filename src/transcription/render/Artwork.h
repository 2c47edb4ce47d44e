#pragma once

#include "shell/PictureStore.h"
#include "transcription/render/Engraving.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// The artwork of the transcription pictures, shared by the files that draw them.
namespace lumicord::Artwork {

/// One picture: its name, its size in pixels, the point of it that sits on the element's point (or
/// the point the drawing places, where the picture follows something else), and how it is drawn.
struct Picture {
    QString name;
    QSize size;
    std::optional<QPoint> anchor;
    PictureStore::Drawer draw;
};

/// The colour of everything printed on the staff.
inline const QColor Ink(0, 0, 0);
/// The staff space of the drawn staff, in pixels.
inline constexpr double Space = 12;

/// Fills `path` in `color` with antialiasing.
void fill(QPainter &p, const QPainterPath &path, const QColor &color = Ink);

/// The kinds of note head a small note is drawn with.
enum class HeadKind { Black, Half, Whole, X, HalfX, Slash, HalfSlash, WholeSlash };

/// Draws a note the size of staff space `space` with its head centred at `head`: its head, its stem
/// (none for whole notes) and `flagCount` flags, stem up or down.
void drawSmallNote(QPainter &p, HeadKind head, int flagCount, QPointF headCentre, double space, bool stemUp = true);

/// Draws `count` notes (2 or more) of `space` under `beamCount` beams, the first head centred at
/// `firstHead`, `step` pixels apart.
void drawBeamedNotes(QPainter &p, int count, int beamCount, QPointF firstHead, double step, double space);

/// Draws a bold figure or word centred on `centre`, `pixelSize` high, in `color`.
void drawLabel(QPainter &p, const QString &label, QPointF centre, double pixelSize, const QColor &color = Ink,
               Engraving::Face face = Engraving::Face::SansBold);

/// The spacing of the staff lines of a slot with `lineCount` lines, standard notation or not.
int staffSpacing(int lineCount, bool standardNotation);

/// The pictures of elements, flags, ornaments and clefs.
QList<Picture> elementPictures();
/// The pictures of the editing strip: setting controls, their overlays and the palette banks.
QList<Picture> stripPictures();

} // namespace lumicord::Artwork
