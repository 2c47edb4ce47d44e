#include "transcription/render/Artwork.h"

#include "library/RiffSlot.h"
#include "transcription/layout/StaffLayout.h"

#include <cmath>

namespace lumicord::Artwork {

using namespace Engraving;

namespace {

// Every head of the staff is 14 × 11 pixels; a head on the element's point (x, y) covers x − 6 to
// x + 8 and y − 5 to y + 6, so that an up stem at x + 6 and a down stem at x − 6 are flush with it.
constexpr double HeadWidth = 14;
constexpr double HeadHeight = 11;
constexpr double StemWidth = 2;
// A slash stands a space and a half high.
constexpr double SlashHeight = 18;
constexpr double SlashWidth = 15;
constexpr double XStroke = 1.7;
// Flags reach this far right of the stem.
constexpr int FlagReach = 14;
// The accent's strokes are as thick as a stem, so that the wedge stays black at its small size.
constexpr double AccentStroke = 2;

QRectF headBox(double x, double y)
{
    return QRectF(x - 6, y - 5, HeadWidth, HeadHeight);
}

// Flags of a down stem rise over the head; they stop a space short of it, so that the note never
// reads as a closed loop. `stem` runs from the head's centre to the stem's end.
double downFlagReach(double stem)
{
    return stem - (HeadHeight - 5) - Space;
}

Picture picture(const QString &name, QSize size, std::optional<QPoint> anchor, PictureStore::Drawer draw)
{
    return {name, size, anchor, std::move(draw)};
}

// The value of a stemmed note: the first part of its pictures' names, hollow or black, its flags
// and the length of its stem from the head's centre, up and down. Down stems with two or three
// flags are longer, as the flags rise over the head and must stop short of it.
struct NoteValue {
    const char *name;
    bool hollow;
    int flagCount;
    int stemLength;
    int downStemLength;
};

constexpr NoteValue NoteValues[] = {
    {"Half", true, 0, 42, 42}, {"Quarter", false, 0, 43, 43}, {"Eigth", false, 1, 43, 43},
    {"Sixteenth", false, 2, 43, 49}, {"ThirtySecond", false, 3, 49, 55},
};

enum class Look { Plain, X, Slash };

void drawHead(QPainter &p, Look look, bool hollow, QRectF box)
{
    switch (look) {
    case Look::Plain:
        fill(p, noteHead(hollow ? Head::Half : Head::Black, box));
        break;
    case Look::X:
        // A half X note circles its cross, so that it does not read as a quarter.
        fill(p, hollow ? circledXHead(box, 1.3) : xHead(box, XStroke));
        break;
    case Look::Slash:
        fill(p, slashHead(box, hollow));
        break;
    }
}

Picture stemUpNote(const NoteValue &value, Look look)
{
    static const char *const looks[] = {"", "X", "Slash"};
    const QString name = QStringLiteral("%1%2NoteImage").arg(QLatin1String(value.name), QLatin1String(looks[int(look)]));
    const int ax = 7;
    const int ay = value.stemLength;
    const bool slash = look == Look::Slash;
    const QSize size(value.flagCount ? ax + 8 + FlagReach : ax + 8, ay + (slash ? 10 : 7));
    return picture(name, size, QPoint(ax, ay), [=](QPainter &p, QSize) {
        // The head, and where the stem meets it: its middle, an X's upper right arm, a slash's top.
        QRectF head = headBox(ax, ay);
        double stemFoot = ay + 0.5;
        if (look == Look::X) {
            if (!value.hollow)
                head = QRectF(ax - 5, ay - 5, 12, HeadHeight);
            stemFoot = ay - 4;
        } else if (slash) {
            head = QRectF(ax - 7, ay - 9, SlashWidth, SlashHeight);
            stemFoot = ay - 8;
        }
        drawHead(p, look, value.hollow, head);
        p.fillRect(QRectF(ax + 6, 0, StemWidth, stemFoot), Ink);
        if (value.flagCount)
            fill(p, flags(QPointF(ax + 8, 0), Space, value.flagCount, true));
    });
}

Picture stemDownNote(const NoteValue &value, Look look)
{
    static const char *const looks[] = {"", "X", "Slash"};
    const QString name =
        QStringLiteral("%1%2NoteInvertedImage").arg(QLatin1String(value.name), QLatin1String(looks[int(look)]));
    // Flagged notes keep room on the left, where the picture begins.
    const int ax = value.flagCount ? 18 : 6;
    const int ay = 6;
    const bool slash = look == Look::Slash;
    const int stemEnd = ay + value.downStemLength + (slash ? 3 : 0);
    const int right = value.flagCount ? ax + 10 : ax + (slash ? 9 : 8);
    const QSize size(right, stemEnd + 2);
    return picture(name, size, QPoint(ax, ay), [=](QPainter &p, QSize) {
        QRectF head = headBox(ax, ay);
        double stemTop = ay;
        if (look == Look::X && !value.hollow) {
            head = QRectF(ax - 6, ay - 5, 12, HeadHeight);
            stemTop = ay + 4;
        } else if (slash) {
            head = QRectF(ax - 6, ay - 6, SlashWidth, SlashHeight);
            stemTop = ay + 11;
        }
        drawHead(p, look, value.hollow, head);
        p.fillRect(QRectF(ax - 6, stemTop, StemWidth, stemEnd - stemTop), Ink);
        if (value.flagCount)
            fill(p, flags(QPointF(ax - 4, stemEnd), Space, value.flagCount, false, downFlagReach(stemEnd - ay)));
    });
}

QList<Picture> notePictures()
{
    QList<Picture> list;
    for (Look look : {Look::Plain, Look::X, Look::Slash}) {
        for (const NoteValue &value : NoteValues) {
            list << stemUpNote(value, look);
            list << stemDownNote(value, look);
        }
    }
    return list;
}

QList<Picture> headPictures()
{
    return {
        picture(QStringLiteral("NoteHeadImage"), {16, 13}, QPoint(8, 6),
                [](QPainter &p, QSize) { fill(p, noteHead(Head::Black, headBox(8, 6))); }),
        picture(QStringLiteral("HalfNoteHeadImage"), {16, 13}, QPoint(8, 6),
                [](QPainter &p, QSize) { fill(p, noteHead(Head::Half, headBox(8, 6))); }),
        picture(QStringLiteral("XNoteHead"), {14, 13}, QPoint(6, 6),
                [](QPainter &p, QSize) { fill(p, xHead(QRectF(1, 1, 12, HeadHeight), XStroke)); }),
        picture(QStringLiteral("SlashNoteHead"), {17, 18}, QPoint(9, 9),
                [](QPainter &p, QSize) { fill(p, slashHead(QRectF(0, 0, 17, SlashHeight), false)); }),
        picture(QStringLiteral("HalfSlashHeadImage"), {17, 18}, QPoint(9, 9),
                [](QPainter &p, QSize) { fill(p, slashHead(QRectF(0, 0, 17, SlashHeight), true)); }),
        // The head of the others. A lone whole note is drawn 9 pixels left of its point, one in a
        // chord 8: the head lies between, within half a pixel of the ledger line's middle either way.
        picture(QStringLiteral("WholeNoteImage"), {20, 13}, QPoint(9, 6),
                [](QPainter &p, QSize) { fill(p, noteHead(Head::Whole, headBox(8, 6))); }),
        // Stands on the top line like a rest and covers the two middle spaces.
        picture(QStringLiteral("WholeSlashNoteImage"), {26, 33}, QPoint(12, -8),
                [](QPainter &p, QSize) { fill(p, slashHead(QRectF(1, 4.5, 24, 24), true)); }),
    };
}

// Rests stand on the top line (their point); the standard staff's lines lie 12 pixels apart below it.
QList<Picture> restPictures()
{
    return {
        // Hangs from the second line.
        picture(QStringLiteral("WholeRestImage"), {30, 8}, QPoint(14, -11),
                [](QPainter &p, QSize) { p.fillRect(QRectF(7, 1, 16, 6), Ink); }),
        // Sits on the middle line.
        picture(QStringLiteral("HalfRestImage"), {28, 9}, QPoint(13, -17),
                [](QPainter &p, QSize) { p.fillRect(QRectF(6, 2, 16, 6), Ink); }),
        picture(QStringLiteral("QuarterRestImage"), {18, 34}, QPoint(8, -9),
                [](QPainter &p, QSize) { fill(p, centred(quarterRest({0, 0}, Space), QPointF(9, 16.5))); }),
        picture(QStringLiteral("EighthRestImage"), {20, 28}, QPoint(11, -11),
                [](QPainter &p, QSize) { fill(p, flaggedRest(QPointF(5.2, 2), Space, 1)); }),
        picture(QStringLiteral("SixteenthRestImage"), {20, 40}, QPoint(11, -11),
                [](QPainter &p, QSize) { fill(p, flaggedRest(QPointF(3.8, 2), Space, 2)); }),
        picture(QStringLiteral("ThirtysecondRestImage"), {22, 50}, QPoint(11, -2),
                [](QPainter &p, QSize) { fill(p, flaggedRest(QPointF(2.5, 0), Space, 3)); }),
    };
}

// Bar pictures reach from the top line to the bottom line of their staff.
struct Staff {
    int lines;
    bool standardNotation;
    int spacing() const { return staffSpacing(lines, standardNotation); }
    int height() const { return spacing() * (lines - 1) + 1; }
    // The middles of the two spaces that hold repeat dots: the spaces beside the middle line, or
    // beside the middle space.
    std::pair<double, double> dotRows() const
    {
        const double middle = spacing() * (lines - 1) / 2.0 + 0.5;
        // The seven-line picture also serves five-line tablature, whose spaces are half as wide
        // again: its dots sit where they fall inside the spaces of both.
        const double apart = lines == 7 ? 7.5 : (lines - 1) % 2 == 0 ? spacing() / 2.0 : spacing();
        return {middle - apart, middle + apart};
    }
};

constexpr double RepeatDotRadius = 2.4;

void drawRepeat(QPainter &p, const Staff &staff, bool left)
{
    const int h = staff.height();
    const double thick = left ? 2 : 12;
    const double dots = left ? 14 : 4;
    p.fillRect(QRectF(thick, 0, 4, h), Ink);
    p.fillRect(QRectF(8, 0, 2, h), Ink);
    const auto [upper, lower] = staff.dotRows();
    QPainterPath dot;
    dot.addEllipse(QPointF(dots, upper), RepeatDotRadius, RepeatDotRadius);
    dot.addEllipse(QPointF(dots, lower), RepeatDotRadius, RepeatDotRadius);
    fill(p, dot);
}

QList<Picture> barPictures()
{
    struct Variant {
        const char *barLine;
        const char *repeatSuffix;
        Staff staff;
        int yOffset;
    };
    const Variant variants[] = {
        {"BarLine4Image", "4Line", {4, false}, 138},
        {"BarLineImage", "5Line", {5, true}, 0},
        {"BarLine6Image", "6Line", {6, false}, 56},
        {"BarLine7Image", "7Line", {7, false}, 36},
    };
    QList<Picture> list;
    for (const Variant &v : variants) {
        const Staff staff = v.staff;
        const int h = staff.height();
        list << picture(QLatin1String(v.barLine), {3, h}, QPoint(1, -v.yOffset),
                        [h](QPainter &p, QSize) { p.fillRect(QRectF(1, 0, 2, h), Ink); });
        list << picture(QStringLiteral("RepeatLeft%1").arg(QLatin1String(v.repeatSuffix)), {17, h},
                        QPoint(8, -v.yOffset), [staff](QPainter &p, QSize) { drawRepeat(p, staff, true); });
        list << picture(QStringLiteral("RepeatRight%1").arg(QLatin1String(v.repeatSuffix)), {17, h},
                        QPoint(8, -v.yOffset), [staff](QPainter &p, QSize) { drawRepeat(p, staff, false); });
    }
    // The measure repeat: a slash between two dots on the middle of any staff.
    list << picture(QStringLiteral("RepeatMeasureImage"), {26, 25}, QPoint(13, -12), [](QPainter &p, QSize) {
        QPainterPath sign = slashHead(QRectF(3, 1, 20, 23), false);
        sign.addEllipse(QPointF(6.5, 7), 2.6, 2.6);
        sign.addEllipse(QPointF(19.5, 18), 2.6, 2.6);
        fill(p, sign);
    });
    return list;
}

// A fret number or X sits on its string's line, on a white ground that breaks the line. The
// ground keeps within 11 pixels, so that the grounds of neighbouring strings (12 apart on seven
// strings) never meet and two figures one above the other stay apart.
constexpr QPointF FretCentre(7.5, 8.5);

void drawOnString(QPainter &p, const QPainterPath &mark)
{
    const QRectF bounds = mark.boundingRect();
    const QRectF ground(std::max(0.0, bounds.left() - 1.5), 3, std::min(15.0, bounds.width() + 3), 11);
    QPainterPath back;
    back.addRoundedRect(ground, 2, 2);
    fill(p, back, Qt::white);
    fill(p, mark);
}

QList<Picture> fretPictures()
{
    QList<Picture> list;
    for (int fret = 0; fret <= 26; ++fret) {
        const QString digits = QString::number(fret);
        list << picture(QStringLiteral("Fret%1Image").arg(fret), {15, 16}, QPoint(7, 8), [digits](QPainter &p, QSize) {
            QPainterPath figure = text(Face::NarrowBold, 12.5, digits, {0, 0});
            const double widest = 13;
            if (figure.boundingRect().width() > widest) {
                QTransform narrower;
                narrower.scale(widest / figure.boundingRect().width(), 1);
                figure = narrower.map(figure);
            }
            drawOnString(p, centred(figure, FretCentre));
        });
    }
    list << picture(QStringLiteral("XNoteTabImage"), {15, 16}, QPoint(7, 8), [](QPainter &p, QSize) {
        drawOnString(p, xHead(QRectF(3.5, 4.5, 8, 8), 1.7));
    });
    return list;
}

// Flags of a one-column beam group: drawn 2 pixels right of the stem, the up flag's top 6 pixels
// below the stem's tip, the down flag's bottom 4 pixels below the stem's end.
QList<Picture> flagPictures()
{
    struct Flag {
        const char *name;
        int count;
    };
    const Flag kinds[] = {{"EigthNote", 1}, {"SixteenthNote", 2}, {"ThirtySecondNote", 3}};
    QList<Picture> list;
    for (const Flag &flag : kinds) {
        const int count = flag.count;
        const int height = int(std::ceil(flags({0, 0}, Space, count, true).boundingRect().height())) + 1;
        list << picture(QStringLiteral("%1FlagImage").arg(QLatin1String(flag.name)), {FlagReach, height},
                        QPoint(-2, -6), [count](QPainter &p, QSize) { fill(p, flags({0, 0}, Space, count, true)); });
        list << picture(QStringLiteral("%1FlagInvertedImage").arg(QLatin1String(flag.name)), {FlagReach, height + 2},
                        QPoint(-2, height - 2), [count, height](QPainter &p, QSize) {
                            // Their foot lies 2 pixels below the end of a stem of 4 spaces (5 with
                            // 32nds).
                            const double stem = (count == 3 ? 5 : 4) * Space;
                            fill(p, flags({0, double(height)}, Space, count, false, downFlagReach(stem) + 2));
                        });
    }
    return list;
}

// The amount of a bend beside its arrow: a quarter or half step as a fraction in figures large
// enough to read, a full step as the word; `top` is the label's top edge.
QPainterPath bendAmount(int quarters, double top)
{
    if (quarters == 4)
        return text(Face::SansBold, 9, QStringLiteral("full"), {13, top + 7});
    return fraction(1, quarters == 1 ? 4 : 2, {13.5, top}, 8.5);
}

// Bends, slides and ticks of tablature, and the marks placed beside notes.
Picture bendPicture(const QString &name, int quarters, bool up)
{
    if (up) {
        return picture(name, {30, 26}, QPoint(-3, 24), [quarters](QPainter &p, QSize) {
            fill(p, curvedArrow({1, 23}, {9.5, 22}, {9.5, 2}, 1.4, 5.5));
            fill(p, bendAmount(quarters, 1));
        });
    }
    return picture(name, {30, 22}, QPoint(-3, -4), [quarters](QPainter &p, QSize) {
        fill(p, curvedArrow({1, 1}, {9.5, 2}, {9.5, 20}, 1.4, 5.5));
        fill(p, bendAmount(quarters, quarters == 4 ? 13 : 9));
    });
}

QList<Picture> ornamentPictures()
{
    const int quarter = 1;
    const int half = 2;
    const int full = 4;
    return {
        picture(QStringLiteral("TieUpperShortImage"), {24, 9}, QPoint(26, 15),
                [](QPainter &p, QSize) { fill(p, tie({1, 7.5}, {23, 7.5}, true, 5, 2)); }),
        picture(QStringLiteral("TieUpperLongImage"), {56, 9}, QPoint(58, 15),
                [](QPainter &p, QSize) { fill(p, tie({1, 7.5}, {55, 7.5}, true, 6, 2.2)); }),
        picture(QStringLiteral("TieLowerShortImage"), {25, 9}, QPoint(28, -7),
                [](QPainter &p, QSize) { fill(p, tie({1, 1.5}, {24, 1.5}, false, 5, 2)); }),
        picture(QStringLiteral("TieLowerLongImage"), {60, 9}, QPoint(62, -7),
                [](QPainter &p, QSize) { fill(p, tie({1, 1.5}, {59, 1.5}, false, 6, 2.2)); }),
        picture(QStringLiteral("SharpImage"), {25, 41}, QPoint(25, 20),
                [](QPainter &p, QSize) { fill(p, sharp(16, 20.5, Space)); }),
        picture(QStringLiteral("FlatImage"), {20, 28}, QPoint(20, 20),
                [](QPainter &p, QSize) { fill(p, flat(11.5, 20.5, Space)); }),
        picture(QStringLiteral("NaturalImage"), {15, 32}, QPoint(15, 15),
                [](QPainter &p, QSize) { fill(p, natural(7.5, 15.5, Space)); }),
        picture(QStringLiteral("AccentImage"), {10, 7}, QPoint(3, 15),
                [](QPainter &p, QSize) { fill(p, accent(QRectF(0, 0, 10, 7), AccentStroke)); }),
        bendPicture(QStringLiteral("BendUpQuarterImage"), quarter, true),
        bendPicture(QStringLiteral("BendUpHalfImage"), half, true),
        bendPicture(QStringLiteral("BendUpFullImage"), full, true),
        bendPicture(QStringLiteral("BendDownQuarterImage"), quarter, false),
        bendPicture(QStringLiteral("BendDownHalfImage"), half, false),
        bendPicture(QStringLiteral("BendDownFullImage"), full, false),
        picture(QStringLiteral("SlideFromBelowImage"), {14, 10}, QPoint(20, -4),
                [](QPainter &p, QSize) { fill(p, variableStroke({line({1, 9}, {13, 1}, 1.5, 1.5)})); }),
        picture(QStringLiteral("SlideFromAboveImage"), {14, 10}, QPoint(20, 10),
                [](QPainter &p, QSize) { fill(p, variableStroke({line({1, 1}, {13, 9}, 1.5, 1.5)})); }),
        picture(QStringLiteral("DownPickImage"), {10, 8}, QPoint(2, 0),
                [](QPainter &p, QSize) { fill(p, downPick(QRectF(1, 0.5, 8, 7), 1.3)); }),
        picture(QStringLiteral("UpPickImage"), {10, 10}, QPoint(2, 0),
                [](QPainter &p, QSize) { fill(p, upPick(QRectF(1, 0.5, 8, 9), 1.3)); }),
        picture(QStringLiteral("FermataImage"), {17, 10}, QPoint(7, 0),
                [](QPainter &p, QSize) { fill(p, fermata(QRectF(0.5, 0.5, 16, 9))); }),
        // The fermata below a note, its arch opening upwards.
        picture(QStringLiteral("FermataBelowImage"), {17, 10}, QPoint(7, 0), [](QPainter &p, QSize) {
            fill(p, QTransform(1, 0, 0, -1, 0, 10).map(fermata(QRectF(0.5, 0.5, 16, 9))));
        }),
        picture(QStringLiteral("VibratoImage"), {30, 8}, QPoint(7, 0),
                [](QPainter &p, QSize) { fill(p, wavyLine({1, 4}, 28, 2, 7, 1.5)); }),
        picture(QStringLiteral("TrillImage"), {34, 14}, QPoint(7, 0), [](QPainter &p, QSize) {
            fill(p, text(Face::SerifBoldItalic, 13, QStringLiteral("tr"), {1, 11}));
            fill(p, wavyLine({14, 8}, 19, 2, 6.5, 1.4));
        }),
        // The staccato dot, drawn where an oval of 4 pixels would be.
        picture(QStringLiteral("StaccatoImage"), {4, 4}, QPoint(2, 2), [](QPainter &p, QSize) {
            QPainterPath dot;
            dot.addEllipse(QPointF(2, 2), 2, 2);
            fill(p, dot);
        }),
        picture(QStringLiteral("DotDragImage"), {8, 8}, QPoint(4, 4), [](QPainter &p, QSize) {
            QPainterPath dot;
            dot.addEllipse(QPointF(4, 4), 2.2, 2.2);
            fill(p, dot);
        }),
    };
}

// The clefs, drawn into the boxes the staff gives them: the top line lies 22 pixels below the top
// of the G clef's box and 6 pixels below the top of the F clef's.
QList<Picture> clefPictures()
{
    return {
        picture(QStringLiteral("trebleClef"), {40, 93}, QPoint(0, 22),
                [](QPainter &p, QSize) { fill(p, trebleClef(4, 58, Space)); }),
        picture(QStringLiteral("bassClef"), {39, 48}, QPoint(0, 6),
                [](QPainter &p, QSize) { fill(p, bassClef(1, 18, Space)); }),
        picture(QStringLiteral("TabulatureClefImage"), {22, 64}, std::nullopt, [](QPainter &p, QSize) {
            const QString letters = QStringLiteral("TAB");
            for (int i = 0; i < letters.size(); ++i)
                fill(p, centred(text(Face::SerifBold, 21, letters.mid(i, 1), {0, 0}), QPointF(11, 11 + 21 * i)));
        }),
    };
}

} // namespace

void fill(QPainter &p, const QPainterPath &path, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path, color);
    p.restore();
}

int staffSpacing(int lineCount, bool standardNotation)
{
    RiffSlot slot;
    slot.TranscriptionLineCount = lineCount;
    slot.TranscriptionClef = standardNotation ? 1 : 0;
    return staffLineSpacing(slot);
}

QList<Picture> elementPictures()
{
    return notePictures() + headPictures() + restPictures() + barPictures() + fretPictures() + flagPictures()
        + ornamentPictures() + clefPictures();
}

} // namespace lumicord::Artwork
