// Marks that would be drawn onto one another at their usual places: the accidentals of a chord, a
// fermata inside the staff, the dot of a note on a line, an accidental after a flag, stems of notes
// beyond the staff and beams over wide intervals. Probed on what a paint draws, by the ink of each
// picture, and compared once by eye with a small picture kept beside the test.
//
// The standard staff of a slot at the top of the page: top line y 82, middle line 106, bottom line
// 130, lines 12 apart; column 0 at x 154, each element column 36 further.

#include "transcription/render/TranscriptionPainter.h"

#include "transcription/edit/DropTarget.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/TranscriptionCanvas.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QDir>
#include <QPainter>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

constexpr int TopLine = 82;
constexpr int MiddleLine = 106;
constexpr int BottomLine = 130;
constexpr int Space = 12;

int rowY(int row)
{
    return 190 - row * Space / 2;
}

RiffSlot engravedSlot(const QString &elements, int beamSetting = 2, int lineCount = 5)
{
    return markedSlot(elements, [&](RiffSlot &slot) {
        slot.TranscriptionBeamSetting = beamSetting;
        slot.TranscriptionLineCount = lineCount;
        if (lineCount != 5)
            slot.TranscriptionClef = 0;
    });
}

// The box of the inked pixels of a drawn picture, where it was drawn.
QRect ink(const RecordingCanvas::Primitive &p)
{
    QImage picture = p.picture.convertToFormat(QImage::Format_ARGB32);
    if (p.kind == RecordingCanvas::Kind::ScaledPicture)
        picture = picture.scaled(p.rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) >= 64)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box.translated(p.rect.topLeft());
}

struct Painted {
    explicit Painted(RiffSlot &slot)
    {
        TranscriptionPaintOptions options;
        options.printing = true;
        PaintTranscription(g, paintPictures(), slot, options);
    }
    // The ink of every picture whose name contains one of `names`.
    QList<QRect> inks(const QStringList &names) const
    {
        QList<QRect> boxes;
        for (const RecordingCanvas::Primitive &p : g.primitives()) {
            const bool picture = p.kind == RecordingCanvas::Kind::Picture || p.kind == RecordingCanvas::Kind::ScaledPicture;
            if (picture && std::any_of(names.begin(), names.end(), [&p](const QString &n) { return p.text.contains(n); }))
                boxes << ink(p);
        }
        return boxes;
    }
    // True when a picture drawn, a dot aside, has ink inside the box.
    bool inkedIn(const QRect &box) const
    {
        for (const RecordingCanvas::Primitive &p : g.primitives()) {
            if (p.kind != RecordingCanvas::Kind::Picture || !p.rect.intersects(box))
                continue;
            const QImage picture = p.picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QPoint at = QPoint(x, y) - p.rect.topLeft();
                    if (picture.rect().contains(at) && qAlpha(picture.pixel(at)) >= 64)
                        return true;
                }
            }
        }
        return false;
    }
    QList<RecordingCanvas::Primitive> lines(QSize pen) const
    {
        QList<RecordingCanvas::Primitive> found;
        for (const RecordingCanvas::Primitive &p : g.primitives()) {
            if (p.kind == RecordingCanvas::Kind::Line && p.pen == pen)
                found << p;
        }
        return found;
    }
    RecordingCanvas g = recordingCanvas();
};

const QStringList Accidentals{"SharpImage", "FlatImage", "NaturalImage"};
const QStringList Heads{"NoteHeadImage", "HalfNoteHeadImage", "XNoteHead"};

} // namespace

class EngravingTest : public QObject {
    Q_OBJECT

private slots:
    void chordAccidentalsStandApart_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::newRow("G sharp, A flat, C natural, stems up")
            << "Quarter Note 0/12 +sharp; Quarter Note 0/13 +flat; Quarter Note 0/15 +natural";
        QTest::newRow("the same a fourth higher, stems down, a head left of the stem")
            << "Quarter Note 0/16 +sharp; Quarter Note 0/17 +flat; Quarter Note 0/19 +natural";
        QTest::newRow("three sharps a second apart, beamed 8ths")
            << "8th Note 0/12 +sharp; 8th Note 0/13 +sharp; 8th Note 0/14 +sharp; 8th Note 2/12";
        QTest::newRow("flats in thirds") << "Half Note 0/10 +flat; Half Note 0/12 +flat; Half Note 0/14 +flat";
    }

    // No accidental of a chord is drawn onto another one or onto a head of the chord.
    void chordAccidentalsStandApart()
    {
        QFETCH(QString, chord);
        RiffSlot slot = engravedSlot(chord);
        const Painted painted(slot);
        const QList<QRect> accidentals = painted.inks(Accidentals);
        const QList<QRect> heads = painted.inks(Heads);
        QCOMPARE(accidentals.size(), 3);
        QCOMPARE(heads.size(), slot.TranscriptionItem.size());
        for (qsizetype i = 0; i < accidentals.size(); ++i) {
            for (qsizetype j = i + 1; j < accidentals.size(); ++j)
                QVERIFY2(!accidentals[i].intersects(accidentals[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            for (const QRect &head : heads)
                QVERIFY2(!accidentals[i].intersects(head), qPrintable(QStringLiteral("accidental %1 on a head").arg(i)));
        }
    }

    void marksKeepTheirPlacesWhereFree_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lone sharp") << "Quarter Note 0/12 +sharp" << "Sharp" << QStringList{"picture SharpImage 129,98"};
        // The lower one stands clear of the ledger line its note sits on.
        QTest::newRow("sharps an octave apart")
            << "Half Note 0/8 +sharp; Half Note 0/15 +sharp" << "Sharp"
            << QStringList{"picture SharpImage 127,122", "picture SharpImage 129,80"};
        QTest::newRow("fermata over a note above the staff")
            << "Quarter Note 0/20 +fermata" << "Fermata" << QStringList{"picture FermataImage 147,47"};
        QTest::newRow("fermata of a low note above the staff")
            << "Quarter Note 0/2 +fermata" << "Fermata" << QStringList{"picture FermataImage 147,69"};
        QTest::newRow("dot of a note in a space") << "Half Note 0/13 +dot" << "oval" << QStringList{"oval 166,108 4x4"};
        QTest::newRow("flat after a quarter note")
            << "Quarter Note 0/12; Quarter Note 2/13 +flat" << "Flat" << QStringList{"picture FlatImage 170,92"};
    }

    // Where nothing collides, each mark stands where it always stood.
    void marksKeepTheirPlacesWhereFree()
    {
        QFETCH(QString, elements);
        QFETCH(QString, mark);
        QFETCH(QStringList, expected);
        RiffSlot slot = engravedSlot(elements);
        const Painted painted(slot);
        QStringList drawn = logWith(painted.g, mark);
        for (QString &line : drawn)
            line.remove(QLatin1String(" #000000"));
        QCOMPARE(drawn, expected);
    }

    void fermataClearsTheNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("side");
        QTest::newRow("stem up inside the staff") << "Quarter Note 0/12 +fermata" << "above";
        QTest::newRow("stem up below the staff") << "Half Note 0/5 +fermata" << "above";
        QTest::newRow("beamed 8ths, stems up") << "8th Note 0/11 +fermata; 8th Note 2/12 +fermata" << "above";
        QTest::newRow("stem down inside the staff") << "Quarter Note 0/16 +fermata" << "above";
        QTest::newRow("on the top line") << "Half Note 0/18 +fermata" << "above";
        QTest::newRow("whole note on the middle line") << "Whole Note 0/14 +fermata" << "above";
        QTest::newRow("rest") << "Quarter Rest 0/18 +fermata" << "above";
    }

    // A staff holds one voice: a fermata whose place inside the staff lies on its note goes above
    // the staff, clear of the note's head, stem, flag and beam.
    void fermataClearsTheNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, side);
        RiffSlot slot = engravedSlot(note);
        const Painted painted(slot);
        const QList<QRect> fermatas = painted.inks({"Fermata"});
        QCOMPARE(fermatas.size(), note.count(QLatin1String("+fermata")));
        for (const QRect &fermata : fermatas) {
            for (const QRect &drawn : painted.inks({"Note", "Rest", "Flag"}))
                QVERIFY(!fermata.intersects(drawn));
            // Stems and beams are lines swept by their pens: none reaches the fermata where it stands.
            for (const QSize pen : {QSize(2, 2), QSize(1, 5)}) {
                for (const RecordingCanvas::Primitive &line : painted.lines(pen)) {
                    const QPoint a = line.points.at(0);
                    const QPoint b = line.points.at(1);
                    for (int x = std::max(fermata.left(), std::min(a.x(), b.x()));
                         x <= std::min(fermata.right(), std::max(a.x(), b.x()) + pen.width() - 1); ++x) {
                        const int y = a.x() == b.x() ? std::min(a.y(), b.y())
                                                     : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
                        QVERIFY2(fermata.bottom() < y, qPrintable(QStringLiteral("%1 at x %2").arg(y).arg(x)));
                    }
                }
            }
            if (side == QLatin1String("above"))
                QVERIFY(fermata.bottom() < TopLine);
            else
                QVERIFY(fermata.top() > BottomLine);
        }
        QCOMPARE(logWith(painted.g, side == QLatin1String("above") ? "FermataImage" : "FermataBelowImage").size(),
                 fermatas.size());
    }

    void dotOfANoteOnALine_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("lineY");
        QTest::newRow("on a staff line") << "Half Note 0/12 +dot" << rowY(12);
        QTest::newRow("on a ledger line") << "Quarter Note 0/20 +dot" << rowY(20);
        QTest::newRow("8th on the bottom line") << "8th Note 0/10 +dot" << rowY(10);
    }

    // The dot of a note on a line stands in the space above, clear of the line and the note's flag.
    void dotOfANoteOnALine()
    {
        QFETCH(QString, note);
        QFETCH(int, lineY);
        RiffSlot slot = engravedSlot(note, 0);
        const Painted painted(slot);
        const QStringList dots = logWith(painted.g, "oval");
        QCOMPARE(dots.size(), 1);
        const RecordingCanvas::Primitive *dot = nullptr;
        for (const RecordingCanvas::Primitive &p : painted.g.primitives()) {
            if (p.kind == RecordingCanvas::Kind::Oval)
                dot = &p;
        }
        QVERIFY(dot->rect.bottom() < lineY);
        QVERIFY(dot->rect.top() > lineY - Space);
        QVERIFY(!painted.inkedIn(dot->rect.adjusted(-1, -1, 1, 1)));
    }

    void stemsReachTheMiddleLine_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("beamSetting");
        QTest::newRow("lone quarter below the staff") << "Quarter Note 0/3" << 0;
        QTest::newRow("lone 8th above the staff") << "8th Note 0/25" << 0;
        QTest::newRow("lone 16th below the staff") << "16th Note 0/2" << 0;
        QTest::newRow("beamed 8ths below the staff") << "8th Note 0/2; 8th Note 2/3" << 2;
        QTest::newRow("beamed 8ths above the staff") << "8th Note 0/26; 8th Note 2/25" << 2;
    }

    // Stems of notes far beyond the staff run to the middle line, and the flag or beam sits at
    // their end.
    void stemsReachTheMiddleLine()
    {
        QFETCH(QString, notes);
        QFETCH(int, beamSetting);
        RiffSlot slot = engravedSlot(notes, beamSetting);
        const Painted painted(slot);
        const QList<RecordingCanvas::Primitive> stems = painted.lines({2, 2});
        QCOMPARE(stems.size(), slot.TranscriptionItem.size());
        for (const RecordingCanvas::Primitive &stem : stems) {
            const int head = stem.points.at(0).y();
            const int end = stem.points.at(1).y();
            if (head > MiddleLine)
                QVERIFY2(end <= MiddleLine, qPrintable(QString::number(end)));
            else
                QVERIFY2(end >= MiddleLine, qPrintable(QString::number(end)));
        }
    }

    // A beam over a wide interval slopes, at most two spaces, rather than lying level with very
    // long stems; every stem keeps at least two and a half spaces.
    void beamSlopeIsLimited()
    {
        RiffSlot slot = engravedSlot(QStringLiteral("8th Note 0/4; 8th Note 2/23"));
        const Painted painted(slot);
        const QList<RecordingCanvas::Primitive> beams = painted.lines({1, 5});
        QCOMPARE(beams.size(), 1);
        const int rise = beams.first().points.at(0).y() - beams.first().points.at(1).y();
        QVERIFY2(rise > 0 && rise <= 2 * Space, qPrintable(QString::number(rise)));
        const QList<RecordingCanvas::Primitive> stems = painted.lines({2, 2});
        QCOMPARE(stems.size(), 2);
        for (const RecordingCanvas::Primitive &stem : stems)
            QVERIFY(std::abs(stem.points.at(0).y() - stem.points.at(1).y()) >= 5 * Space / 2);
    }

    void flagMakesRoomForTheNextAccidental_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::newRow("flat after an 8th") << "8th Note 0/12; Quarter Note 2/13 +flat";
        QTest::newRow("sharp after a 16th") << "16th Note 0/11; Quarter Note 2/12 +sharp";
    }

    // The flag of a lone note stops short of the accidental of the note after it.
    void flagMakesRoomForTheNextAccidental()
    {
        QFETCH(QString, notes);
        RiffSlot slot = engravedSlot(notes, 0);
        const Painted painted(slot);
        const QList<QRect> accidentals = painted.inks(Accidentals);
        QCOMPARE(accidentals.size(), 1);
        const QList<QRect> first = painted.inks({"NoteHeadImage", "FlagImage", "8th", "Eigth", "Sixteenth"});
        QVERIFY(!first.isEmpty());
        for (const QRect &drawn : first)
            QVERIFY(!drawn.intersects(accidentals.first()));
    }

    void accidentalsFarApartShareAColumn_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::newRow("sharps a seventh apart") << "Half Note 0/10 +sharp; Half Note 0/16 +sharp";
        QTest::newRow("naturals a seventh apart") << "Half Note 0/11 +natural; Half Note 0/17 +natural";
        QTest::newRow("flat over a sharp a seventh apart") << "Half Note 0/10 +sharp; Half Note 0/16 +flat";
        QTest::newRow("flats a sixth apart") << "Half Note 0/11 +flat; Half Note 0/16 +flat";
        QTest::newRow("sharp and flat an octave apart") << "Half Note 0/9 +flat; Half Note 0/16 +sharp";
        QTest::newRow("outer two of three")
            << "Quarter Note 0/12 +sharp; Quarter Note 0/15 +sharp; Quarter Note 0/18 +sharp";
    }

    // Accidentals a seventh or more apart stand in one column, each at its usual place beside its
    // note; of three, the outer two share the first column and the middle one stands left of them.
    void accidentalsFarApartShareAColumn()
    {
        QFETCH(QString, chord);
        RiffSlot slot = engravedSlot(chord);
        const Painted painted(slot);
        QList<int> usual;
        QList<int> drawn;
        for (const RecordingCanvas::Primitive &p : painted.g.primitives()) {
            if (p.text == QLatin1String("SharpImage"))
                drawn << p.rect.x() + 25;
            else if (p.text == QLatin1String("FlatImage"))
                drawn << p.rect.x() + 20;
            else if (p.text == QLatin1String("NaturalImage"))
                drawn << p.rect.x() + 15;
        }
        QVERIFY(drawn.size() >= 2);
        // Every accidental's anchor is its note's x in the first column.
        const int x = drawn.first();
        QCOMPARE(drawn.count(x), drawn.size() == 3 ? 2 : drawn.size());
        if (drawn.size() == 3)
            QVERIFY(std::any_of(drawn.begin(), drawn.end(), [x](int other) { return other < x - 9; }));
    }

    void roomIsMadeOnlyWhereNeeded_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("beamSetting");
        QTest::addColumn<QList<int>>("moved");
        QTest::newRow("a flat after a quarter") << "Quarter Note 0/12; Quarter Note 2/13 +flat" << 2 << QList<int>{};
        QTest::newRow("a sharp with room") << "Half Note 0/12; Half Note 4/16 +sharp" << 2 << QList<int>{};
        QTest::newRow("three accidentals after a chord")
            << "Half Note 0/12; Half Note 0/13; Half Note 2/10 +sharp; Half Note 2/12 +sharp; Half Note 2/14 +sharp"
            << 2 << QList<int>{2};
        QTest::newRow("the next column is pushed on")
            << "Half Note 2/12; Half Note 4/9 +sharp; Half Note 4/11 +flat; Half Note 4/13 +sharp; Half Note 4/15 "
               "+natural; Half Note 4/17 +flat; Half Note 6/16"
            << 2 << QList<int>{4, 6};
        QTest::newRow("first after the time signature")
            << "Half Note 0/12 +sharp; Half Note 0/13 +flat; Half Note 0/15 +natural" << 2 << QList<int>{0};
        QTest::newRow("tablature is never moved") << "Fret 3 0/4; Fret 5 2/6" << 2 << QList<int>{};
    }

    // A column moves right only when its accidentals would touch what stands before them, and a
    // column the moved one would touch moves as well; the others keep their grid x.
    void roomIsMadeOnlyWhereNeeded()
    {
        QFETCH(QString, elements);
        QFETCH(int, beamSetting);
        QFETCH(QList<int>, moved);
        RiffSlot slot = engravedSlot(elements, beamSetting, elements.startsWith(QLatin1String("Fret")) ? 6 : 5);
        const PreparedTranscription prepared(slot, 944, 0);
        QList<int> columns = prepared.geometry(paintPictures()).columnShift.keys();
        std::sort(columns.begin(), columns.end());
        QCOMPARE(columns, moved);
        for (const int column : columns)
            QVERIFY(prepared.geometry(paintPictures()).shiftOf(column) > 0);
    }

    void movedColumnsCarryEverything_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("beamSetting");
        QTest::newRow("beamed 8ths with stems up")
            << "8th Note 0/12; 8th Note 0/13; 8th Note 2/10 +sharp; 8th Note 2/12 +sharp; 8th Note 2/14 +sharp" << 2;
        QTest::newRow("beamed 8ths with stems down")
            << "8th Note 0/17; 8th Note 0/18; 8th Note 2/15 +flat; 8th Note 2/17 +sharp; 8th Note 2/19 +natural" << 2;
        QTest::newRow("lone notes with ledger lines")
            << "Quarter Note 0/9; Quarter Note 2/4 +sharp; Quarter Note 2/6 +flat; Quarter Note 2/8 +natural" << 0;
        QTest::newRow("a tie into a moved chord")
            << "Half Note 0/12; Half Note 2/12 tied; Half Note 2/9 +sharp; Half Note 2/11 +flat; Half Note 2/14 +sharp"
            << 2;
    }

    // Everything drawn for a moved column moves with it: heads, stems, beams and ledger lines stay
    // joined, on screen as on paper.
    void movedColumnsCarryEverything()
    {
        QFETCH(QString, elements);
        QFETCH(int, beamSetting);
        RiffSlot slot = engravedSlot(elements, beamSetting);
        const PreparedTranscription prepared(slot, 944, 0);
        const int shift = prepared.geometry(paintPictures()).shiftOf(2);
        QVERIFY(shift > 0);
        const int x = 154 + 36 + shift;
        const Painted painted(slot);
        // Stems of the column stand at its moved x, on the head's right or left side.
        int stems = 0;
        for (const RecordingCanvas::Primitive &line : painted.lines({2, 2})) {
            const int at = line.points.at(0).x();
            if (at > 154 + 18)
                QVERIFY2(at == x + 6 || at == x - 7 || at == x - 6, qPrintable(QString::number(at)));
            stems += at > 154 + 18;
        }
        // The heads of the column: whole pictures or bare heads, drawn around the moved x.
        for (const QRect &head : painted.inks({"NoteImage", "NoteInvertedImage", "NoteHeadImage"})) {
            if (head.left() > 154 + 18)
                QVERIFY2(head.left() >= x - 8 && head.left() <= x + 8 + DisplacedHeadShift, qPrintable(QString::number(head.left())));
        }
        // A tie still reaches from the note before to the moved column: to its head, or to the
        // first accidental of the column at the tie's height, 3 pixels short of it.
        const QList<QRect> accidentals = painted.inks({"SharpImage", "FlatImage", "NaturalImage"});
        for (const RecordingCanvas::Primitive &p : painted.g.primitives()) {
            if (p.text.startsWith(QLatin1String("Tie"))) {
                QVERIFY2(p.rect.left() <= 154 + 8, qPrintable(QString::number(p.rect.left())));
                int end = x - 3;
                for (const QRect &a : accidentals) {
                    if (a.left() > 154 + 18 && a.top() <= p.rect.bottom() && a.bottom() >= p.rect.top())
                        end = std::min(end, a.left() - 3);
                }
                QVERIFY2(end - p.rect.left() + 1 >= 8, qPrintable(QString::number(end)));
                QVERIFY2(p.rect.right() >= end - 1 && p.rect.right() <= end,
                         qPrintable(QStringLiteral("%1, %2").arg(p.rect.right()).arg(end)));
            }
        }
        // Ledger lines are centred on the moved x.
        for (const RecordingCanvas::Primitive &line : painted.lines({1, 1})) {
            const QPoint a = line.points.at(0);
            const QPoint b = line.points.at(1);
            if (a.y() == b.y() && b.x() - a.x() < 100 && a.x() > 154 + 18)
                QCOMPARE((a.x() + b.x()) / 2, x);
        }
        // The screen draws every symbol where the printed page does.
        RecordingCanvas screen = recordingCanvas();
        PaintTranscription(screen, paintPictures(), slot, {});
        const QStringList printed = logWith(painted.g, "Image");
        QStringList shown = logWith(screen, "Image");
        shown.erase(std::remove_if(shown.begin(), shown.end(), [&printed](const QString &l) { return !printed.contains(l); }),
                    shown.end());
        QCOMPARE(shown, printed);
    }

    // A drag over a moved column highlights its note where the note is drawn, not where the grid
    // alone would put it.
    void dropTargetFollowsTheMovedColumn()
    {
        RiffSlot slot = engravedSlot("Quarter Note 0/9; Quarter Note 2/4 +sharp; Quarter Note 2/6 +flat; "
                                     "Quarter Note 2/8 +natural",
                                     0);
        const PreparedTranscription prepared(slot, 944, 0);
        const StaffGeometry &geometry = prepared.geometry(paintPictures());
        const int shift = geometry.shiftOf(2);
        QVERIFY(shift > 0);
        slot.dragObjectType = QStringLiteral("Quarter Rest"); // a rest marks the column it lands in
        const QPoint mouse(154 + 36, geometry.topLineY.at(0) + 2 * geometry.lineSpacing);
        const TranscriptionObjectPtr target = dropTargetElement(slot, slot.dragObjectType, mouse.x(), mouse.y(), 944);
        QVERIFY(target);
        QCOMPARE(target->Column, 2);
        RecordingCanvas g = recordingCanvas();
        DrawHighlightedDropTarget(g, slot, mouse, geometry, 944);
        QCOMPARE(g.primitives().size(), 1);
        // The chord stands on one stem: its notes are drawn as bare heads.
        QVERIFY(target->DrawHeadOnly);
        QCOMPARE(g.primitives().first().rect.left(), 154 + 36 + shift + target->headIconXOffset);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("beamSetting");
        QTest::newRow("chord-accidentals")
            << "Quarter Note 0/12 +sharp; Quarter Note 0/13 +flat; Quarter Note 0/15 +natural; "
               "Quarter Note 4/16 +sharp; Quarter Note 4/17 +flat; Quarter Note 4/19 +natural"
            << 2;
        QTest::newRow("fermatas") << "Quarter Note 0/12 +fermata; Quarter Note 2/16 +fermata; Quarter Rest 4/18 +fermata"
                                  << 2;
        QTest::newRow("dots") << "Half Note 0/12 +dot; Quarter Note 2/13 +dot; 8th Note 4/10 +dot" << 0;
        QTest::newRow("flag-before-accidental") << "8th Note 0/12; Quarter Note 2/13 +flat; 16th Note 4/11; "
                                                   "Quarter Note 6/12 +sharp"
                                                << 0;
        QTest::newRow("stems-to-middle-line")
            << "Quarter Note 0/3; 8th Note 2/25; 8th Note 4/26; 8th Note 6/2; 8th Note 8/3; 8th Note 10/24" << 1;
        QTest::newRow("wide-beam") << "8th Note 0/4; 8th Note 2/23 +sharp" << 2;
    }

    // The cases as painted, beside the pictures a person looked at once; a changed picture is
    // written to the test's folder to be looked at.
    void pictures()
    {
        QFETCH(QString, elements);
        QFETCH(int, beamSetting);
        RiffSlot slot = engravedSlot(elements, beamSetting);
        QImage page(944, StaffLayout::SingleStaffSlotHeight, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            PainterCanvas canvas(painter, page.width());
            TranscriptionPaintOptions options;
            options.printing = true;
            PaintTranscription(canvas, paintPictures(), slot, options);
        }
        const QImage shown = page.copy(96, 10, 270, 190).convertToFormat(QImage::Format_RGB32);
        const QString name = QString::fromLatin1(QTest::currentDataTag()) + QLatin1String(".png");
        const QString kept = QStringLiteral(ENGRAVING_PICTURES "/") + name;
        if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES")) {
            QDir().mkpath(QStringLiteral(ENGRAVING_PICTURES));
            QVERIFY(shown.save(kept));
        }
        const QImage expected = QImage(kept).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), shown.size());
        // Anti-aliasing may differ a little between machines; the shapes may not.
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (std::abs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y))) > 96)
                    ++differing;
            }
        }
        if (differing > 20)
            shown.save(QDir::current().filePath(name));
        QVERIFY2(differing <= 20, qPrintable(QStringLiteral("%1 pixels differ; see %2").arg(differing).arg(name)));
    }
};

LUMICORD_TEST_MAIN_GUI(EngravingTest)
#include "tst_engraving.moc"
