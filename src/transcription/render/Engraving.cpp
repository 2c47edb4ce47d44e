/*
 * Builds the outlines of musical symbols as QPainterPaths meant to be filled. Shapes are either
 * laid out in staff spaces around an anchor point and scaled by the space, or fitted to a given
 * box, with y growing downward. Curved strokes are lists of StrokePiece cubics with a width at
 * each end; variableStroke turns them into polygons, and united merges overlapping parts into one
 * outline. The functions depend on their arguments alone, apart from text, which keeps the bytes
 * of the font files it has read.
 */
#include "transcription/render/Engraving.h"

#include <QFile>
#include <QHash>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace lumicord::Engraving {

namespace {

// The shoelace sum. With y pointing down, a positive result means the corners run clockwise on the
// screen. The modulo supplies the closing edge, so the first corner need not be repeated at the
// end.
double signedArea(const QPolygonF &polygon)
{
    double area = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % polygon.size());
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

// Every part of a stroke turns the same way, so that overlapping parts add up instead of cancelling
// each other under the winding rule.
void addTurningOneWay(QPainterPath &path, QPolygonF polygon)
{
    // The polygon is a copy, so reversing it leaves the caller's corners as they were.
    if (signedArea(polygon) < 0)
        std::reverse(polygon.begin(), polygon.end());
    path.addPolygon(polygon);
    // addPolygon leaves its subpath open, so it is closed explicitly.
    path.closeSubpath();
}

// A 20-sided polygon, so that strokes consist of straight edges alone. Its edges lie at most about
// 1.2 percent of the radius inside the true circle.
QPolygonF disc(QPointF centre, double radius)
{
    constexpr int Corners = 20;
    QPolygonF polygon;
    for (int i = 0; i < Corners; ++i) {
        const double a = 2 * M_PI * i / Corners;
        polygon << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    return polygon;
}

// The Bernstein form of the cubic: t = 0 gives the start, t = 1 the end.
QPointF bezierPoint(const StrokePiece &p, double t)
{
    const double u = 1 - t;
    return u * u * u * p.start + 3 * u * u * t * p.control1 + 3 * u * t * t * p.control2 + t * t * t * p.end;
}

// The derivative vanishes at an end whose control point coincides with it. The chord then stands
// in, because variableStroke divides by this vector's length. A piece must therefore not also have
// its start and end at the same point.
QPointF bezierTangent(const StrokePiece &p, double t)
{
    const double u = 1 - t;
    const QPointF d = 3 * u * u * (p.control1 - p.start) + 6 * u * t * (p.control2 - p.control1)
        + 3 * t * t * (p.end - p.control2);
    if (std::hypot(d.x(), d.y()) > 1e-9)
        return d;
    return p.end - p.start;
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Centred on the origin. Qt's positive rotation runs clockwise on the screen, so the sign is
// turned to make a positive tilt raise the right-hand side.
QPainterPath tiltedEllipse(double rx, double ry, double tilt)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QPointF(0, 0), rx, ry);
    QTransform turn;
    turn.rotate(-tilt);
    return turn.map(ellipse);
}

// The calls take effect on a point in reverse order: the centre of `from` moves to the origin, is
// scaled there and moves to the centre of `to`. The axes scale separately, so proportions may
// change, and `from` must have a width and a height.
QTransform fitting(const QRectF &from, const QRectF &to)
{
    QTransform t;
    t.translate(to.center().x(), to.center().y());
    t.scale(to.width() / from.width(), to.height() / from.height());
    t.translate(-from.center().x(), -from.center().y());
    return t;
}

// A path given in staff spaces from `origin`, with y mirrored when `flip` is set.
QTransform inSpaces(QPointF origin, double space, bool flip = false)
{
    // A point is scaled first and shifted afterwards. With a space of 10 and flip set, (1, 2)
    // lands 10 to the right of the origin and 20 above it.
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.scale(space, flip ? -space : space);
    return t;
}

QPainterPath polygonPath(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    path.closeSubpath();
    return path;
}

// A bar between two x positions, `thickness` high, rising by `rise` from left to right.
QPainterPath slantedBar(double left, double right, double centreY, double thickness, double rise)
{
    // The thickness is measured vertically, not across the slant. With a rise of 4 the left end is
    // centred 2 below centreY and the right end 2 above it.
    const double h = thickness / 2;
    const double r = rise / 2;
    return polygonPath({{left, centreY + r - h}, {right, centreY - r - h}, {right, centreY - r + h},
                        {left, centreY + r + h}});
}

// Takes the four edges, not a position and a size.
QPainterPath rect(double left, double top, double right, double bottom)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return path;
}

// Winding fill makes overlapping parts that turn the same way add up; the default odd-even rule
// would leave holes where they cross. Simplifying then removes the inner edges, so the result can
// be filled or combined further.
QPainterPath united(std::initializer_list<QPainterPath> parts)
{
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    for (const QPainterPath &part : parts)
        all.addPath(part);
    return all.simplified();
}

// Splits a cubic curve in two at its middle.
std::pair<StrokePiece, StrokePiece> halves(const StrokePiece &p)
{
    // De Casteljau's construction at t = 0.5: repeated midpoints give both sets of control points,
    // and the shared `mid` joins the halves without a gap. Both halves carry the whole curve's two
    // widths, so a caller that wants a taper has to set them anew, as tie does.
    const QPointF ab = (p.start + p.control1) / 2;
    const QPointF bc = (p.control1 + p.control2) / 2;
    const QPointF cd = (p.control2 + p.end) / 2;
    const QPointF abc = (ab + bc) / 2;
    const QPointF bcd = (bc + cd) / 2;
    const QPointF mid = (abc + bcd) / 2;
    return {{p.start, ab, abc, mid, p.startWidth, p.endWidth}, {mid, bcd, cd, p.end, p.startWidth, p.endWidth}};
}

// The fonts are expected at these fixed paths. When one cannot be opened, text gives an empty path
// instead of falling back to another font.
QString fontFile(Face face)
{
    switch (face) {
    case Face::SansBold:
        return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    case Face::SerifBold:
        return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    case Face::SerifBoldItalic:
        return QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf");
    case Face::NarrowBold:
        return QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");
    }
    return {};
}

} // namespace

// With the control points at the thirds, the curve parameter advances evenly along the line, so
// the width changes linearly with distance: from 0 to 9 the controls lie at 3 and 6.
StrokePiece line(QPointF a, QPointF b, double startWidth, double endWidth)
{
    return {a, a + (b - a) / 3, a + (b - a) * 2 / 3, b, startWidth, endWidth};
}

// Each piece becomes a ribbon with a disc at either end. The discs round off the stroke and fill
// the wedge that would open where two pieces meet at an angle, so neighbouring pieces need a
// common end point but not a common direction or width.
QPainterPath variableStroke(const std::vector<StrokePiece> &pieces)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const StrokePiece &piece : pieces) {
        // The length of the control polygon, which is never shorter than the curve and is cheap to
        // compute.
        const double span = length(piece.control1 - piece.start) + length(piece.control2 - piece.control1)
            + length(piece.end - piece.control2);
        // About two samples per unit of length, within limits: a span of 30 gives 60 steps, a span
        // of 3 is raised to 8, and one of 300 is cut to 400.
        const int steps = std::clamp(int(span * 2), 8, 400);
        // One ribbon per piece, out along one edge and back along the other: as many corners as
        // the quads between neighbouring samples would have, without their shared edges, which
        // the simplification below would otherwise have to find and remove one by one.
        QPolygonF ribbon(2 * (steps + 1));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const QPointF at = bezierPoint(piece, t);
            const QPointF d = bezierTangent(piece, t);
            // The tangent turned by a quarter and brought to length one. Both sides are offset
            // equally, so it does not matter which way it points.
            const QPointF normal = QPointF(-d.y(), d.x()) / length(d);
            // The width follows the curve parameter, not the distance travelled along the curve.
            const double half = (piece.startWidth + (piece.endWidth - piece.startWidth) * t) / 2;
            ribbon[i] = at + normal * half;
            // The second edge is filled from the back so that the corners run round the ribbon.
            // With 8 steps there are 18 corners: sample 0 takes slots 0 and 17, and sample 8 takes
            // the adjacent slots 8 and 9.
            ribbon[2 * (steps + 1) - 1 - i] = at - normal * half;
        }
        addTurningOneWay(path, ribbon);
        addTurningOneWay(path, disc(piece.start, piece.startWidth / 2));
        addTurningOneWay(path, disc(piece.end, piece.endWidth / 2));
    }
    return path.simplified();
}

QPainterPath noteHead(Head kind, const QRectF &box)
{
    // One outline for every head, so that black, half and whole notes stand the same size; the
    // holes leave a rim thick enough to stay black at the smallest size. The shapes are built large:
    // cutting the hole turns curves into straight pieces, which must stay shorter than a pixel.
    constexpr double Large = 100;
    const QPainterPath outer = tiltedEllipse(Large, 0.7 * Large, 20);
    // Measured on the outer shape alone and applied after the hole is cut, so the outer edge fills
    // the box for all three kinds.
    const QTransform fit = fitting(outer.boundingRect(), box);
    switch (kind) {
    case Head::Black:
        return fit.map(outer);
    case Head::Half:
        return fit.map(outer.subtracted(tiltedEllipse(0.66 * Large, 0.27 * Large, 32)));
    // The whole note's hole leans against the tilt of the head, while the half note's is a narrow
    // slit leaning the same way as the head.
    case Head::Whole:
        return fit.map(outer.subtracted(tiltedEllipse(0.5 * Large, 0.34 * Large, -50)));
    }
    return {};
}

// The strokes follow the box's diagonals, so their ends would stick out at the corners.
// Intersecting them with the box cuts them off along its sides.
QPainterPath xHead(const QRectF &box, double stroke)
{
    QPainterPath cross;
    cross.moveTo(box.topLeft());
    cross.lineTo(box.bottomRight());
    cross.moveTo(box.topRight());
    cross.lineTo(box.bottomLeft());
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath inside;
    inside.addRect(box);
    return stroker.createStroke(cross).intersected(inside);
}

QPainterPath circledXHead(const QRectF &box, double stroke)
{
    QPainterPath ring;
    // Drawn in by half the stroke, so that the ring's outer edge touches the box instead of
    // passing it.
    ring.addEllipse(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    // Both insets derive from the width: a box 20 wide keeps the cross 4 away from the sides and
    // 3.2 away from the top and bottom.
    const double inset = box.width() * 0.2;
    return united({stroker.createStroke(ring), xHead(box.adjusted(inset, inset * 0.8, -inset, -inset * 0.8), stroke)});
}

QPainterPath slashHead(const QRectF &box, bool hollow)
{
    const double foot = box.width() * 0.5; // the width of the level ends
    // The x of the slanted left edge at height y. For a box 10 wide with a foot of 5, it is 0 from
    // the left at the bottom, 2.5 halfway up and 5 at the top.
    const auto leftEdge = [&](double y) { return box.left() + (box.width() - foot) * (box.bottom() - y) / box.height(); };
    QPainterPath outer = polygonPath({{box.left(), box.bottom()},
                                      {box.left() + foot, box.bottom()},
                                      {box.right(), box.top()},
                                      {box.right() - foot, box.top()}});
    if (!hollow)
        return outer;
    const double inset = box.height() * 0.2;
    // The rim takes 34 percent of the foot on either side and leaves 32 percent for the hole: a
    // foot of 5 splits into 1.7, 1.6 and 1.7. The hole's corners use leftEdge too, so its sides
    // stay parallel to the outer ones.
    const double side = foot * 0.34;
    const double low = box.bottom() - inset;
    const double high = box.top() + inset;
    const QPainterPath hole = polygonPath({{leftEdge(low) + side, low},
                                           {leftEdge(low) + foot - side, low},
                                           {leftEdge(high) + foot - side, high},
                                           {leftEdge(high) + side, high}});
    return outer.subtracted(hole);
}

QPainterPath flags(QPointF tip, double space, int count, bool stemUp, double maxReach)
{
    // Counts outside the range are drawn as the nearest supported number, so 0 still gives one
    // flag.
    count = std::clamp(count, 1, 3);
    // The last flag in staff spaces from the stem's tip, hanging down on the stem's right side: it
    // leaves the stem thick, swells out and ends in a thin tail.
    QPainterPath last;
    // The outline starts and ends at x = 0, so closing it runs straight along the stem.
    last.moveTo(0, 0);
    last.cubicTo(0.02, 0.55, 0.38, 0.86, 0.68, 1.2);
    last.cubicTo(1.02, 1.58, 1.13, 2.1, 1.0, 2.6);
    last.cubicTo(0.94, 2.86, 0.84, 3.04, 0.7, 3.22);
    last.lineTo(0.65, 3.18);
    last.cubicTo(0.8, 2.82, 0.86, 2.36, 0.7, 2.02);
    last.cubicTo(0.54, 1.68, 0.26, 1.36, 0, 1.02);
    last.closeSubpath();
    // The flags above it are shorter and end where the next one begins.
    QPainterPath upper;
    upper.moveTo(0, 0);
    upper.cubicTo(0.02, 0.5, 0.4, 0.78, 0.7, 1.08);
    upper.cubicTo(0.98, 1.36, 1.08, 1.72, 1.0, 2.02);
    upper.lineTo(0.95, 2.0);
    upper.cubicTo(0.9, 1.76, 0.7, 1.5, 0.45, 1.3);
    upper.cubicTo(0.3, 1.18, 0.12, 1.04, 0, 0.98);
    upper.closeSubpath();
    // Distances between flags in staff spaces. More flags sit closer together and squeeze the last
    // one by `stretch`, which keeps the group from growing by a full flag each time.
    double gap = count == 3 ? 0.8 : 0.88;
    const double stretch = count == 1 ? 1.0 : count == 2 ? 0.9 : 0.82;
    // Pressed flags first move closer together, then flatten: their curl stays a flag's.
    const double lastHeight = 3.22 * stretch;
    if (maxReach > 0 && count > 1) {
        // How far the group would hang beyond the limit, in spaces. Three flags need 2 * 0.8 +
        // 2.64 = 4.24; with room for 4, the excess of 0.24 is shared by two gaps, which shrink to
        // 0.68. A gap does not go below 0.6. A maxReach of zero or less means no limit.
        const double excess = (count - 1) * gap + lastHeight - maxReach / space;
        if (excess > 0)
            gap = std::max(0.6, gap - excess / (count - 1));
    }
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    for (int i = 0; i < count - 1; ++i)
        all.addPath(upper.translated(0, i * gap));
    QTransform place;
    place.translate(0, (count - 1) * gap);
    place.scale(1, stretch);
    all.addPath(place.map(last));
    const double reach = all.boundingRect().bottom() * space;
    QTransform pressed;
    // Takes up what closer gaps could not. With room for 3 spaces, three flags still reach 1.2 +
    // 2.64 = 3.84, so the height is scaled by 0.78. The scaling is anchored at the tip, which
    // keeps the flags attached to the stem's end.
    if (maxReach > 0 && reach > maxReach)
        pressed.scale(1, maxReach / reach);
    // Pressing happens in staff spaces, before the move to the tip. A downward stem mirrors the
    // flags vertically alone, so they stay on the stem's right side.
    return inSpaces(tip, space, !stemUp).map(pressed.map(all.simplified()));
}

// Three straight strokes zigzag down and a tapering curve forms the hook. The widths jump at the
// corners, for example from 0.42 to 0.46 of a space, and the discs of variableStroke cover the
// steps.
QPainterPath quarterRest(QPointF topLeft, double space)
{
    const auto at = [&](double x, double y) { return topLeft + QPointF(x, y) * space; };
    const double s = space;
    return variableStroke({
        line(at(0.3, 0.08), at(0.86, 0.8), 0.12 * s, 0.42 * s),
        line(at(0.86, 0.8), at(0.36, 1.38), 0.46 * s, 0.4 * s),
        line(at(0.36, 1.38), at(0.92, 2.0), 0.18 * s, 0.3 * s),
        {at(0.92, 2.0), at(0.5, 1.8), at(0.1, 2.14), at(0.64, 2.72), 0.3 * s, 0.12 * s},
    });
}

// Must agree with the clamping and the `bottom` value in flaggedRest. Two flags at a space of 10
// give 29.5, measured to the end of the stem's centre line; its round end reaches 0.08 of a space
// further.
double flaggedRestHeight(double space, int flagCount)
{
    return (std::clamp(flagCount, 1, 3) + 0.95) * space;
}

QPainterPath flaggedRest(QPointF topLeft, double space, int flagCount)
{
    const int n = std::clamp(flagCount, 1, 3);
    const double s = space;
    const double slope = 0.26; // the stem leans: this much left per space down
    // Every extra flag shifts the top to the right by as much as the longer stem leans back, so
    // the foot lands at about x = 0.54 for one, two or three flags.
    const double stemTopX = 1.02 + slope * (n - 1);
    const double bottom = n + 0.95;
    const auto stemX = [&](double y) { return stemTopX - slope * (y - 0.1); };
    const auto at = [&](double x, double y) { return topLeft + QPointF(x, y) * s; };
    std::vector<StrokePiece> pieces{line(at(stemTopX, 0.1), at(stemX(bottom), bottom), 0.16 * s, 0.16 * s)};
    QPainterPath blobs;
    blobs.setFillRule(Qt::WindingFill);
    for (int i = 0; i < n; ++i) {
        // The flags hang one space apart, the first from the top of the stem. Their blobs are
        // placed relative to stemX(y), so they follow the lean.
        const double y = 0.1 + i;
        const double blobX = stemX(y) - 0.72;
        blobs.addEllipse(at(blobX, y + 0.26), 0.3 * s, 0.28 * s);
        // The hook starts inside the blob and ends on the stem's centre line, so the three shapes
        // overlap and merge into one.
        pieces.push_back({at(blobX + 0.1, y + 0.48), at(blobX + 0.38, y + 0.58), at(stemX(y) - 0.25, y + 0.36),
                          at(stemX(y), y), 0.15 * s, 0.19 * s});
    }
    return united({variableStroke(pieces), blobs});
}

// `right` is the symbol's right edge and `y` the height of the note it belongs to. The left
// upright sits 0.2 of a space lower than the right one, in keeping with the rise of the two bars.
QPainterPath sharp(double right, double y, double space)
{
    const double s = space;
    const double left = right - 0.92 * s;
    // The uprights keep a width of at least 1.2, which takes over once the space falls below about
    // 10.9; otherwise they would fade at small sizes.
    const double v = std::max(1.2, 0.11 * s);
    const double inset = 0.2 * s;
    const double leftX = left + inset;
    const double rightX = right - inset - v;
    return united({
        rect(leftX, y - 1.12 * s, leftX + v, y + 1.32 * s),
        rect(rightX, y - 1.32 * s, rightX + v, y + 1.12 * s),
        slantedBar(left, right, y - 0.42 * s, 0.34 * s, 0.26 * s),
        slantedBar(left, right, y + 0.42 * s, 0.34 * s, 0.26 * s),
    });
}

QPainterPath flat(double right, double y, double space)
{
    const double s = space;
    const double v = std::max(1.2, 0.12 * s);
    const double stem = right - 0.8 * s;
    // The bowl starts and ends on the middle of the stem, so its round ends sink into the stem and
    // leave no gap.
    const double x = stem + v / 2;
    return united({
        rect(stem, y - 1.78 * s, stem + v, y + 0.58 * s),
        variableStroke({
            {QPointF(x, y - 0.05 * s), QPointF(x + 0.35 * s, y - 0.5 * s), QPointF(right + 0.02 * s, y - 0.42 * s),
             QPointF(right - 0.16 * s, y + 0.06 * s), 0.08 * s, 0.3 * s},
            {QPointF(right - 0.16 * s, y + 0.06 * s), QPointF(right - 0.3 * s, y + 0.32 * s),
             QPointF(x + 0.3 * s, y + 0.5 * s), QPointF(x, y + 0.56 * s), 0.3 * s, 0.1 * s},
        }),
    });
}

// The left upright reaches up and the right one down, each 1.36 spaces from `y`, and each stops at
// 0.56 on its other side, just past the thick bar it meets there.
QPainterPath natural(double right, double y, double space)
{
    const double s = space;
    const double v = std::max(1.2, 0.11 * s);
    const double left = right - 0.62 * s;
    return united({
        rect(left, y - 1.36 * s, left + v, y + 0.56 * s),
        rect(right - v, y - 0.56 * s, right, y + 1.36 * s),
        slantedBar(left, right, y - 0.36 * s, 0.3 * s, 0.18 * s),
        slantedBar(left, right, y + 0.4 * s, 0.3 * s, 0.18 * s),
    });
}

// Anchored at the left edge and the G line. The pieces form one continuous stroke: each starts at
// the point and with the width at which the one before it ended, so changing one end means
// changing its neighbour too. The ball is laid over the tail's end.
QPainterPath trebleClef(double left, double gLine, double space)
{
    const QPointF o(left, gLine);
    const auto at = [&](double x, double y) { return o + QPointF(x, y) * space; };
    const double s = space;
    QPainterPath ball;
    ball.addEllipse(at(1.12, 2.36), 0.3 * s, 0.3 * s);
    return united({
        variableStroke({
            {at(1.95, -0.3), at(1.85, -0.8), at(1.0, -0.82), at(0.84, -0.1), 0.12 * s, 0.4 * s},
            {at(0.84, -0.1), at(0.66, 0.62), at(1.32, 1.12), at(1.95, 1.08), 0.4 * s, 0.15 * s},
            {at(1.95, 1.08), at(2.78, 1.02), at(3.15, 0.18), at(2.86, -0.54), 0.15 * s, 0.5 * s},
            {at(2.86, -0.54), at(2.56, -1.26), at(1.55, -1.4), at(1.1, -2.0), 0.5 * s, 0.17 * s},
            {at(1.1, -2.0), at(0.62, -2.64), at(1.24, -3.54), at(1.76, -3.98), 0.17 * s, 0.32 * s},
            {at(1.76, -3.98), at(2.06, -4.26), at(2.22, -4.6), at(2.04, -4.7), 0.32 * s, 0.13 * s},
            {at(2.04, -4.7), at(1.84, -4.8), at(1.44, -4.24), at(1.44, -3.44), 0.13 * s, 0.2 * s},
            line(at(1.44, -3.44), at(1.86, 1.78), 0.2 * s, 0.22 * s),
            {at(1.86, 1.78), at(1.96, 2.48), at(1.52, 2.8), at(1.06, 2.64), 0.22 * s, 0.22 * s},
        }),
        ball,
    });
}

// Anchored at the left edge and the F line. The large dot sits on that line under the start of the
// curve, and the two small ones lie half a space above and below it.
QPainterPath bassClef(double left, double fLine, double space)
{
    const QPointF o(left, fLine);
    const auto at = [&](double x, double y) { return o + QPointF(x, y) * space; };
    const double s = space;
    QPainterPath dots;
    dots.addEllipse(at(0.34, 0.0), 0.34 * s, 0.34 * s);
    dots.addEllipse(at(2.92, -0.5), 0.17 * s, 0.17 * s);
    dots.addEllipse(at(2.92, 0.5), 0.17 * s, 0.17 * s);
    return united({
        variableStroke({
            {at(0.2, -0.18), at(0.4, -0.95), at(1.5, -1.2), at(2.06, -0.76), 0.12 * s, 0.22 * s},
            {at(2.06, -0.76), at(2.56, -0.36), at(2.56, 0.46), at(2.2, 0.96), 0.22 * s, 0.48 * s},
            {at(2.2, 0.96), at(1.8, 1.5), at(1.0, 2.0), at(0.12, 2.34), 0.48 * s, 0.08 * s},
        }),
        dots,
    });
}

QPainterPath tie(QPointF from, QPointF to, bool over, double height, double thickness)
{
    // A cubic whose two control points are lifted equally rises three quarters of that in the
    // middle, so the lift is four thirds of the wanted height: a height of 6 puts the controls at
    // 8 and the curve's top at 6.
    const double lift = (over ? -height : height) * 4 / 3;
    const QPointF c1 = from + (to - from) * 0.22 + QPointF(0, lift);
    const QPointF c2 = from + (to - from) * 0.78 + QPointF(0, lift);
    // The widths passed in are placeholders. The curve is split so that it can swell to its full
    // thickness at the middle and thin out again, as one piece has just a start and an end width.
    const auto [first, second] = halves({from, c1, c2, to, 0, 0});
    // A tie thinner than 0.7 keeps one thickness throughout instead of growing towards its ends.
    const double end = std::min(0.7, thickness);
    return variableStroke({{first.start, first.control1, first.control2, first.end, end, thickness},
                           {second.start, second.control1, second.control2, second.end, thickness, end}});
}

QPainterPath fermata(const QRectF &box)
{
    const double t = box.height() * 0.2;
    const double base = box.bottom() - 0.6;
    const QPointF left(box.left() + 0.6, base);
    const QPointF right(box.right() - 0.6, base);
    // Lowered by half the stroke's thickness, so that the arc's upper edge touches the top of the
    // box.
    const QPointF top(box.center().x(), box.top() + t / 2);
    // Length of the level handles on both sides of the top. Being level, they let the two halves
    // of the arc join without a corner.
    const double reach = box.width() * 0.28;
    QPainterPath dot;
    const double r = box.height() * 0.17;
    dot.addEllipse(QPointF(box.center().x(), box.bottom() - r), r, r);
    return united({
        variableStroke({{left, left + QPointF(0, -box.height() * 0.6), top - QPointF(reach, 0), top, 0.6, t},
                        {top, top + QPointF(reach, 0), right + QPointF(0, -box.height() * 0.6), right, t, 0.6}}),
        dot,
    });
}

// The wedge opens to the left and points right. The mitred join keeps its tip sharp, and the flat
// caps cut the open ends off square.
QPainterPath accent(const QRectF &box, double thickness)
{
    QPainterPath wedge;
    wedge.moveTo(box.left() + thickness / 2, box.top() + thickness / 2);
    wedge.lineTo(box.right() - thickness / 2, box.center().y());
    wedge.lineTo(box.left() + thickness / 2, box.bottom() - thickness / 2);
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(wedge).simplified();
}

QPainterPath wavyLine(QPointF left, double length, double amplitude, double wavelength, double thickness)
{
    QPainterPath wave;
    // About three samples per unit of length and at least 8, so even a short line is drawn as a
    // curve. The parameter `length` hides the helper function of that name here.
    const int steps = std::max(8, int(length * 3));
    for (int i = 0; i <= steps; ++i) {
        const double x = length * i / steps;
        // The minus sign makes the first half wave rise. The line stops at exactly `length`, even
        // in the middle of a wave, and the wavelength must not be zero. The amplitude is that of
        // the centre line; half the thickness is added on either side.
        const QPointF p = left + QPointF(x, -amplitude * std::sin(2 * M_PI * x / wavelength));
        if (i == 0)
            wave.moveTo(p);
        else
            wave.lineTo(p);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(wave).simplified();
}

// A bracket open at the bottom, whose top bar is 1.8 times as thick as its legs.
QPainterPath downPick(const QRectF &box, double thickness)
{
    return united({
        rect(box.left(), box.top(), box.right(), box.top() + thickness * 1.8),
        rect(box.left(), box.top(), box.left() + thickness, box.bottom()),
        rect(box.right() - thickness, box.top(), box.right(), box.bottom()),
    });
}

// Two strokes form a V and meet at the same point with the same width. They thin out upwards, and
// their round ends rise 0.4 of the thickness above the top of the box.
QPainterPath upPick(const QRectF &box, double thickness)
{
    return variableStroke({
        line(box.topLeft() + QPointF(thickness / 2, 0), QPointF(box.center().x(), box.bottom() - thickness / 2),
             thickness * 0.8, thickness * 1.3),
        line(QPointF(box.center().x(), box.bottom() - thickness / 2), box.topRight() - QPointF(thickness / 2, 0),
             thickness * 1.3, thickness * 0.8),
    });
}

QPainterPath curvedArrow(QPointF from, QPointF bend, QPointF to, double thickness, double headSize)
{
    // The head points along the line from the bend to the tip, so those two points must differ.
    const QPointF direction = to - bend;
    const QPointF unit = direction / length(direction);
    const QPointF normal(-unit.y(), unit.x());
    // The shaft stops at the base of the head, where the head covers its round end; drawn on to
    // the tip, it would blunt the point.
    const QPointF base = to - unit * headSize;
    QPainterPath head = polygonPath({to, base + normal * headSize * 0.55, base - normal * headSize * 0.55});
    // Two thirds would give exactly the quadratic curve with its control at `bend`; 0.7 pulls the
    // shaft slightly closer to it. As c2 lies on the line from the bend to the tip, the shaft
    // enters the head straight.
    const QPointF c1 = from + (bend - from) * 0.7;
    const QPointF c2 = base + (bend - base) * 0.7;
    return united({variableStroke({{from, c1, c2, base, thickness, thickness}}), head});
}

QPainterPath text(Face face, double pixelSize, const QString &text, QPointF baselineLeft)
{
    // The files are read once; a raw font is made for each text, so that none outlives the
    // application's font system.
    static QHash<int, QByteArray> files;
    auto found = files.find(int(face));
    if (found == files.end()) {
        QFile file(fontFile(face));
        // A file that cannot be opened is remembered as empty bytes, so it is not tried again, and
        // the font made from them is invalid.
        found = files.insert(int(face), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    const QRawFont font(*found, pixelSize);
    if (!font.isValid())
        return {};
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    // Design metrics are not rounded to the pixel grid, so the spacing grows in proportion to the
    // pixel size.
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QPainterPath path;
    QPointF pen = baselineLeft;
    for (int i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs.at(i)).translated(pen));
        // Glyph outlines are relative to their own origin on the baseline, so the pen carries the
        // position. value() gives a zero advance where the list has no entry.
        pen += advances.value(i);
    }
    return path;
}

// Laid out with the ink of the upper number at the origin and moved to topLeft at the end. The
// numbers stand diagonally, with the lower one to the right and beginning at 62 percent of the
// upper one's height.
QPainterPath fraction(int numerator, int denominator, QPointF topLeft, double digitSize)
{
    const QPainterPath upper = text(Face::SansBold, digitSize, QString::number(numerator), {0, 0});
    const QPainterPath lower = text(Face::SansBold, digitSize, QString::number(denominator), {0, 0});
    const QRectF u = upper.boundingRect();
    const QRectF l = lower.boundingRect();
    const double gap = digitSize * 0.32;
    const QPointF lowerTopLeft(u.width() + gap, u.height() * 0.62);
    const double bottom = lowerTopLeft.y() + l.height();
    const double stroke = std::max(1.0, digitSize * 0.13);
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    // Glyphs stand on a baseline, so their ink lies mostly at negative y. Subtracting the corner
    // of the ink box makes the sizes measured above usable as positions.
    all.addPath(upper.translated(-u.topLeft()));
    all.addPath(lower.translated(lowerTopLeft - l.topLeft()));
    // The stroke rises from the lower left to the upper right through the gap and overlaps both
    // numbers' columns by 0.6 of it. With a digit size of 10 the gap is 3.2, so it starts 1.92
    // before the upper number's right edge. Half a stroke is left at both heights for the round
    // ends.
    all.addPath(variableStroke({line(QPointF(u.width() - gap * 0.6, bottom - stroke / 2),
                                     QPointF(lowerTopLeft.x() + gap * 0.6, stroke / 2), stroke, stroke)}));
    return all.simplified().translated(topLeft);
}

// Centres the visible outline, not the advance width or the baseline, so a narrow digit looks
// centred too.
QPainterPath centred(const QPainterPath &path, QPointF centre)
{
    return path.translated(centre - path.boundingRect().center());
}

} // namespace lumicord::Engraving
