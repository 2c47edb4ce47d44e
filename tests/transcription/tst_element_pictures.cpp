/*
 * Checks which picture and pixel offsets an element gets from its kind name, its row and its
 * slot's staff, and what later resets of a slot change or leave alone. initTestCase fills one
 * picture store before the first test, and the tests take their expected pictures from it by name.
 * Elements are built by a helper, given their pictures by setIconFromType or passed to a lookup
 * function, and then compared by image cache key, which matches only when both images share the
 * same data. The large table fills each element with sentinel values first, so a field that was
 * wrongly written shows up as clearly as one that was wrongly skipped.
 */
#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionPictures.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

using namespace lumicord;
using lumicord::test::element;

namespace {

// Fields that a choice must leave alone start with these values.
constexpr int Untouched = 777;
// Expected value of an offset pair that must not be written; it matches what preparedElement puts
// in both coordinates.
const QPoint UntouchedPoint(Untouched, Untouched);
// Stands in a picture column for "still the sentinel picture"; pictureTable translates it and
// never looks it up in the store.
const QString Kept = QStringLiteral("-");

// Hands out copies of one static image, so they all have the same cache key. An image built anew
// on each call would have a new key, and the check for an unchanged picture would fail.
QImage sentinelPicture()
{
    static const QImage sentinel = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // The fill has to happen before the image is handed out, because changing the pixels of a
        // QImage also changes its cache key.
        image.fill(Qt::red);
        return image;
    }();
    return sentinel;
}

// Builds an element at column 4 with its pictures and offsets preset to sentinels. After
// setIconFromType, a value of 777 proves that the field was left alone, as with the inverted head
// offset of a rest.
TranscriptionObjectPtr preparedElement(const QString &kind, int row)
{
    TranscriptionObjectPtr e = element(kind, 4, row);
    e->Icon = sentinelPicture();
    e->HeadIcon = sentinelPicture();
    e->iconXOffset = e->iconYOffset = Untouched;
    e->headIconXOffset = e->headIconInvertedXOffset = e->headIconYOffset = Untouched;
    e->dragIconXOffset = e->dragIconYOffset = Untouched;
    return e;
}

// Makes a slot without elements that describes just a staff. In these tests clef 0 means
// tablature, 1 treble and 2 bass, so five lines can be either notation and the clef decides.
RiffSlot slotWith(int lines, int clef)
{
    RiffSlot slot;
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = lines;
    slot.TranscriptionClef = clef;
    return slot;
}

} // namespace

class ElementPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs a slot with its "_data" slot by name: the data slot runs first, then the test
    // runs once for each row it added.
    void pictureTable_data();
    void pictureTable();
    void anchorsMatchOffsets();
    void barPicturesSpanTheStaff_data();
    void barPicturesSpanTheStaff();
    void elementsShareOnePicture();
    void flagOfOneColumnGroup_data();
    void flagOfOneColumnGroup();
    void barPicturesFollowTheStaff();
    void beamedNotesGetTheirOwnStems();

private:
    // Filled once by initTestCase and then shared by the tests. It must be the store the elements
    // get their pictures from, since an equal picture from another store would have a different
    // cache key.
    PictureStore mPictures;
};

void ElementPicturesTest::initTestCase()
{
    installTranscriptionPictures(mPictures);
}

// Runs after the last test and leaves an empty chooser behind while mPictures still exists, as the
// store is destroyed only with the test object.
void ElementPicturesTest::cleanupTestCase()
{
    setTranscriptionIconChooser({});
}

void ElementPicturesTest::pictureTable_data()
{
    // Rows stream their eleven values in exactly this order and with these types; pictureTable
    // fetches them by name.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("clef");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QPoint>("iconOffset");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("headX");
    QTest::addColumn<int>("headInvertedX");
    QTest::addColumn<int>("headY");
    QTest::addColumn<QPoint>("drag");

    // Adds a row for a stemmed note on a five-line treble staff. The offset is used twice, for the
    // full picture and for dragging, while the head has its own picture and offsets.
    const auto stemmed = [](const char *kind, int row, const char *icon, QPoint offset, const char *head, int headX,
                            int headInvertedX, int headY) {
        QTest::addRow("%s on %d", kind, row) << QString::fromLatin1(kind) << row << 5 << 1 << QString::fromLatin1(icon)
                                             << offset << QString::fromLatin1(head) << headX << headInvertedX << headY
                                             << offset;
    };
    // Below the middle line (row 13) the stem points up, from the middle line on (row 14) down.
    stemmed("Half Note", 13, "HalfNoteImage", {-7, -42}, "HalfNoteHeadImage", -8, -8, -6);
    // One row higher than the case before, only the full picture and its offset change. Its y goes
    // from -42 to -6, which equals the head's y offset, so the picture now starts level with the
    // head and the stem hangs below.
    stemmed("Half Note", 14, "HalfNoteInvertedImage", {-6, -6}, "HalfNoteHeadImage", -8, -8, -6);
    stemmed("Quarter Note", 13, "QuarterNoteImage", {-7, -43}, "NoteHeadImage", -8, -8, -6);
    stemmed("Quarter Note", 14, "QuarterNoteInvertedImage", {-6, -6}, "NoteHeadImage", -8, -8, -6);
    // Plain triplet notes use the pictures of the ordinary note of the same value, with the same
    // offsets.
    stemmed("Quarter Triplet Note", 2, "QuarterNoteImage", {-7, -43}, "NoteHeadImage", -8, -8, -6);
    stemmed("8th Note", 13, "EigthNoteImage", {-7, -43}, "NoteHeadImage", -8, -8, -6);
    // With the stem down, flagged notes start 18 pixels left of the element's point, against 6 for
    // the unflagged half and quarter notes.
    stemmed("8th Triplet Note", 20, "EigthNoteInvertedImage", {-18, -6}, "NoteHeadImage", -8, -8, -6);
    stemmed("16th Note", 0, "SixteenthNoteImage", {-7, -43}, "NoteHeadImage", -8, -8, -6);
    stemmed("16th Triplet Note", 16, "SixteenthNoteInvertedImage", {-18, -6}, "NoteHeadImage", -8, -8, -6);
    // The upward 32nd picture begins 6 pixels higher than those of the 8th and 16th, at -49
    // instead of -43.
    stemmed("32nd Note", 13, "ThirtySecondNoteImage", {-7, -49}, "NoteHeadImage", -8, -8, -6);
    stemmed("32nd Note", 31, "ThirtySecondNoteInvertedImage", {-18, -6}, "NoteHeadImage", -8, -8, -6);
    // X heads have different offsets for the normal and the inverted side, -5 and -8, so this row
    // also catches the two being swapped.
    stemmed("Half X Note", 13, "HalfXNoteImage", {-7, -42}, "XNoteHead", -5, -8, -6);
    stemmed("Half X Note", 14, "HalfXNoteInvertedImage", {-6, -6}, "XNoteHead", -5, -8, -6);
    stemmed("Quarter X Note", 14, "QuarterXNoteInvertedImage", {-6, -6}, "XNoteHead", -5, -8, -6);
    stemmed("8th X Note", 13, "EigthXNoteImage", {-7, -43}, "XNoteHead", -5, -8, -6);
    stemmed("16th X Note", 14, "SixteenthXNoteInvertedImage", {-18, -6}, "XNoteHead", -5, -8, -6);
    stemmed("32nd X Note", 13, "ThirtySecondXNoteImage", {-7, -49}, "XNoteHead", -5, -8, -6);
    // For slash notes the head's y offset depends on the stem as well: -9 with the stem up and -6
    // with it down, as the next row shows.
    stemmed("Half Slash Note", 13, "HalfSlashNoteImage", {-7, -42}, "HalfSlashHeadImage", -9, -7, -9);
    stemmed("Half Slash Note", 14, "HalfSlashNoteInvertedImage", {-6, -6}, "HalfSlashHeadImage", -9, -7, -6);
    stemmed("Quarter Slash Note", 13, "QuarterSlashNoteImage", {-7, -43}, "SlashNoteHead", -9, -7, -9);
    stemmed("8th Slash Note", 14, "EigthSlashNoteInvertedImage", {-18, -6}, "SlashNoteHead", -9, -7, -6);
    stemmed("16th Slash Note", 13, "SixteenthSlashNoteImage", {-7, -43}, "SlashNoteHead", -9, -7, -9);
    stemmed("32nd Slash Note", 14, "ThirtySecondSlashNoteInvertedImage", {-18, -6}, "SlashNoteHead", -9, -7, -6);
    // The stem rule looks at the row alone, also in tablature.
    QTest::addRow("quarter note in tablature") << "Quarter Note" << 14 << 6 << 0 << "QuarterNoteInvertedImage"
                                               << QPoint(-6, -6) << "NoteHeadImage" << -8 << -8 << -6 << QPoint(-6, -6);

    // Adds a row for a kind that uses one picture both as full picture and as head. The drag
    // offset is separate here because rests and whole slash notes are placed differently while
    // dragged.
    const auto single = [](const char *kind, int row, const char *picture, QPoint offset, int headX,
                           int headInvertedX, int headY, QPoint drag) {
        QTest::addRow("%s on %d", kind, row) << QString::fromLatin1(kind) << row << 5 << 1
                                             << QString::fromLatin1(picture) << offset << QString::fromLatin1(picture)
                                             << headX << headInvertedX << headY << drag;
    };
    single("Whole Note", 2, "WholeNoteImage", {-9, -6}, -8, -8, -6, {-9, -6});
    single("Whole Note", 25, "WholeNoteImage", {-9, -6}, -8, -8, -6, {-9, -6});
    // Kind names are matched without regard to case; the lower-case fret and the upper-case repeat
    // bar further down check the same.
    single("whole note", 14, "WholeNoteImage", {-9, -6}, -8, -8, -6, {-9, -6});
    // The full picture is placed at x -6 but the same picture as a head at -5. One anchor cannot
    // match both, which is why anchorsMatchOffsets leaves X heads out.
    single("Whole X Note", 16, "XNoteHead", {-6, -6}, -5, -5, -6, {-6, -6});
    single("Whole Slash Note", 18, "WholeSlashNoteImage", {-12, 8}, -9, -9, -9, {-17, -18});
    single("Whole Slash Note", 3, "WholeSlashNoteImage", {-12, 8}, -9, -9, -9, {-17, -18});
    // Rests keep their inverted head offset.
    single("Whole Rest", 18, "WholeRestImage", {-14, 11}, -8, Untouched, -6, {-17, -8});
    single("Half Rest", 18, "HalfRestImage", {-13, 17}, -8, Untouched, -6, {-15, -8});
    single("Quarter Rest", 18, "QuarterRestImage", {-8, 9}, -8, Untouched, -6, {-8, -14});
    single("Quarter Triplet Rest", 18, "QuarterRestImage", {-8, 9}, -8, Untouched, -6, {-8, -14});
    single("8th Rest", 18, "EighthRestImage", {-11, 11}, -8, Untouched, -6, {-14, -14});
    single("8th Triplet Rest", 18, "EighthRestImage", {-11, 11}, -8, Untouched, -6, {-14, -14});
    single("16th Rest", 18, "SixteenthRestImage", {-11, 11}, -8, Untouched, -6, {-10, -18});
    single("16th Triplet Rest", 18, "SixteenthRestImage", {-11, 11}, -8, Untouched, -6, {-10, -18});
    single("32nd Rest", 18, "ThirtysecondRestImage", {-11, 2}, -8, Untouched, -6, {-10, -18});

    // Bar kinds: only the full picture and its offsets, chosen by the staff.
    const auto bar = [](const char *kind, int lines, int clef, const char *picture, QPoint offset) {
        // Bar kinds are placed on row 18 whatever the staff. Lines and clef are part of the row
        // name because the same kind appears with several staffs.
        QTest::addRow("%s, %d lines, clef %d", kind, lines, clef)
            << QString::fromLatin1(kind) << 18 << lines << clef << QString::fromLatin1(picture) << offset << Kept
            << Untouched << Untouched << Untouched << UntouchedPoint;
    };
    // The y offset leads from row 18 to the top line of the staff in use. Row 18 is itself the top
    // line in standard notation, hence 0 there, while four-line tablature needs 138.
    bar("Bar Line", 4, 0, "BarLine4Image", {-1, 138});
    bar("Bar Line", 5, 1, "BarLineImage", {-1, 0});
    bar("Bar Line", 5, 2, "BarLineImage", {-1, 0});
    // Five-line tablature takes the same picture as seven lines and differs only in y, 90 instead
    // of 36. This works only while both staffs have the same height, which barPicturesSpanTheStaff
    // checks.
    bar("Bar Line", 5, 0, "BarLine7Image", {-1, 90});
    bar("Manual Bar Line", 6, 0, "BarLine6Image", {-1, 56});
    bar("Manual Bar Line", 7, 0, "BarLine7Image", {-1, 36});
    bar("Bar Line", 6, 1, "BarLine6Image", {-1, 56}); // a clef with six lines is tablature
    bar("Repeat Bar Left", 4, 0, "RepeatLeft4Line", {-8, 138});
    bar("Repeat Bar Left", 5, 1, "RepeatLeft5Line", {-8, 0});
    bar("Repeat Bar Left", 5, 0, "RepeatLeft7Line", {-8, 90});
    bar("Repeat Bar Left", 6, 0, "RepeatLeft6Line", {-8, 56});
    bar("Repeat Bar Left", 7, 0, "RepeatLeft7Line", {-8, 36});
    bar("Repeat Bar Right", 4, 0, "RepeatRight4Line", {-8, 138});
    bar("Repeat Bar Right", 5, 2, "RepeatRight5Line", {-8, 0});
    bar("Repeat Bar Right", 5, 0, "RepeatRight7Line", {-8, 90});
    bar("Repeat Bar Right", 6, 0, "RepeatRight6Line", {-8, 56});
    bar("Repeat Bar Right", 7, 0, "RepeatRight7Line", {-8, 36});
    // The measure repeat has one picture for all these staffs, so only y varies. It lies below the
    // bar line's offset by the amount that centres it: 160 is 138 + 22 on four lines, 12 is 0 + 12
    // on a treble staff.
    bar("Repeat Bar", 4, 0, "RepeatMeasureImage", {-13, 160});
    bar("Repeat Bar", 5, 1, "RepeatMeasureImage", {-13, 12});
    bar("Repeat Bar", 5, 0, "RepeatMeasureImage", {-13, 114});
    bar("Repeat Bar", 6, 0, "RepeatMeasureImage", {-13, 79});
    bar("Repeat Bar", 7, 0, "RepeatMeasureImage", {-13, 60});
    bar("REPEAT BAR", 7, 0, "RepeatMeasureImage", {-13, 60});

    // Tablature elements: the same offsets on every row; head pictures are not touched.
    const auto tablature = [](const char *kind, int row, const char *picture) {
        QTest::addRow("%s on %d", kind, row) << QString::fromLatin1(kind) << row << 6 << 0
                                             << QString::fromLatin1(picture) << QPoint(-7, -8) << Kept << Untouched
                                             << Untouched << Untouched << QPoint(-7, -8);
    };
    tablature("Fret 0", 0, "Fret0Image");
    tablature("Fret 12", 6, "Fret12Image");
    tablature("Fret 26", 10, "Fret26Image");
    tablature("fret 9", 4, "Fret9Image");
    tablature("Tab X Note", 2, "XNoteTabImage");

    // Kinds without pictures, and bar kinds on staffs without pictures, change nothing.
    const auto unchanged = [](const char *kind, int lines, int clef) {
        // Expects each preset field to survive the call, so a kind without a picture must not
        // clear the old one either.
        QTest::addRow("%s, %d lines, unchanged", kind, lines)
            << QString::fromLatin1(kind) << 18 << lines << clef << Kept << UntouchedPoint << Kept << Untouched
            << Untouched << Untouched << UntouchedPoint;
    };
    // Triplets have pictures as plain notes and rests, but not in the X and slash looks.
    unchanged("Quarter Triplet X Note", 5, 1);
    unchanged("8th Triplet Slash Note", 5, 1);
    // One past the highest fret in the tablature rows above, which is 26.
    unchanged("Fret 27", 6, 0);
    // The number must match as written: 07 is not taken as fret 7.
    unchanged("Fret 07", 6, 0);
    unchanged("Ornament Trill", 5, 1);
    unchanged("", 5, 1);
    // Tablature bar pictures are tested for four to seven lines; this row and the next two lie
    // outside that range on both sides.
    unchanged("Repeat Bar Left", 8, 0);
    unchanged("Bar Line", 3, 0);
    unchanged("Repeat Bar", 0, 0);
}

void ElementPicturesTest::pictureTable()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    QFETCH(int, lines);
    QFETCH(int, clef);
    QFETCH(QString, icon);
    QFETCH(QPoint, iconOffset);
    QFETCH(QString, head);
    QFETCH(int, headX);
    QFETCH(int, headInvertedX);
    QFETCH(int, headY);
    QFETCH(QPoint, drag);

    const RiffSlot slot = slotWith(lines, clef);
    const TranscriptionObjectPtr e = preparedElement(kind, row);
    e->setIconFromType(slot);

    const QImage expectedIcon = icon == Kept ? sentinelPicture() : mPictures.picture(icon);
    const QImage expectedHead = head == Kept ? sentinelPicture() : mPictures.picture(head);
    // Null images all have cache key 0, so two of them would compare equal and the checks below
    // would prove nothing.
    QVERIFY(!expectedIcon.isNull() && !expectedHead.isNull());
    // Equal keys mean the element holds the store's own image; a copy with identical pixels would
    // fail.
    QCOMPARE(e->Icon.cacheKey(), expectedIcon.cacheKey());
    QCOMPARE(QPoint(e->iconXOffset, e->iconYOffset), iconOffset);
    QCOMPARE(e->HeadIcon.cacheKey(), expectedHead.cacheKey());
    QCOMPARE(e->headIconXOffset, headX);
    QCOMPARE(e->headIconInvertedXOffset, headInvertedX);
    QCOMPARE(e->headIconYOffset, headY);
    QCOMPARE(QPoint(e->dragIconXOffset, e->dragIconYOffset), drag);
    // Choosing pictures leaves the element drawn whole; the head-only state is a separate matter.
    QCOMPARE(e->DrawHeadOnly, false);
}

// The artwork puts the element's point where the offsets expect it: the anchor of every full and
// head picture is the negated offset that places it, in every notation and on both sides of the
// middle line.
void ElementPicturesTest::anchorsMatchOffsets()
{
    // Pictures without an anchor are left out here, so a kind that uses one fails at the contains
    // check below instead of being compared with a default point.
    QHash<QString, QPoint> anchors;
    for (const TranscriptionPictureInfo &info : transcriptionPictureList()) {
        if (info.anchor)
            anchors.insert(info.name, *info.anchor);
    }
    QStringList kinds{"Whole Note",  "Whole X Note",   "Whole Slash Note", "Whole Rest",  "Half Rest",
                      "Quarter Rest", "8th Rest",      "16th Rest",        "32nd Rest",   "Tab X Note",
                      "Bar Line",    "Repeat Bar Left", "Repeat Bar Right", "Repeat Bar", "Fret 26"};
    // Combines five values with three looks into 15 names, such as "Half X Note". The leading
    // space belongs to the look, so the plain one gives "Half Note" without a double space.
    for (const char *value : {"Half", "Quarter", "8th", "16th", "32nd"}) {
        for (const char *look : {"", " X", " Slash"})
            kinds << QStringLiteral("%1%2 Note").arg(QLatin1String(value), QLatin1String(look));
    }
    int checked = 0;
    for (const QString &kind : kinds) {
        // The two rows on either side of the stem change, so both the upward and the inverted
        // pictures are covered.
        for (int row : {13, 14}) {
            const std::optional<ElementPictureChoice> choice = elementPictureChoice(kind, row, 5, true);
            QVERIFY2(choice && choice->icon, qPrintable(kind));
            QVERIFY2(anchors.contains(*choice->icon), qPrintable(*choice->icon));
            // An offset leads from the element's point to the picture's corner and the anchor
            // leads back. The upward half note at (-7, -42) therefore needs its anchor at (7, 42).
            QCOMPARE(anchors.value(*choice->icon), -choice->iconOffset);
            // XNoteHead also serves as a whole X note's full picture; its head offsets differ by a pixel.
            if (row == 13 && choice->headIcon && *choice->headIcon != *choice->icon
                && !kind.contains(QLatin1String(" X "))) {
                // Heads are compared on row 13 alone because a slash head moves from y -9 to -6
                // when the stem turns, and a picture has just one anchor. The offsets may be
                // dereferenced here because a head picture was chosen.
                const QPoint headOffset(*choice->headIconXOffset, *choice->headIconYOffset);
                QCOMPARE(anchors.value(*choice->headIcon), -headOffset);
            }
            ++checked;
        }
    }
    // Thirty kinds on two rows give 60 rounds; the bound notices if the lists or loops shrink
    // badly.
    QVERIFY(checked > 40);
}

void ElementPicturesTest::barPicturesSpanTheStaff_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("clef");
    for (int lines = 4; lines <= 7; ++lines)
        QTest::addRow("%d-line tablature", lines) << lines << 0;
    QTest::newRow("treble clef") << 5 << 1;
    QTest::newRow("bass clef") << 5 << 2;
}

// Bar kinds stand on row 18 of every staff; at the row positions the painter computes, their
// pictures reach from the top line to the bottom line, and the measure repeat sits on the middle.
void ElementPicturesTest::barPicturesSpanTheStaff()
{
    QFETCH(int, lines);
    QFETCH(int, clef);
    const RiffSlot slot = slotWith(lines, clef);
    // The second position makes sure that the offsets are relative to the staff and do not fit
    // only at the top of the page.
    for (int top : {0, 37}) {
        const StaffGeometry geometry = transcriptionStaffGeometry(slot, 1000, top);
        // The y of row 18 in column 0, the point from which the picture offsets are counted.
        const int y = getNoteYPosition(StandardNotationBottomLineRowNumber + 8, 0, geometry.rowZeroY,
                                       geometry.lineSpacing, geometry.firstLineColumns, geometry.laterLineColumns, 1);
        const int topLine = geometry.topLineY.at(0);
        const int bottomLine = topLine + geometry.staffHeight;
        for (const char *kind : {"Bar Line", "Manual Bar Line", "Repeat Bar Left", "Repeat Bar Right"}) {
            const TranscriptionObjectPtr e = element(QLatin1String(kind), 0, StandardNotationBottomLineRowNumber + 8);
            e->setIconFromType(slot);
            QCOMPARE(y + e->iconYOffset, topLine);
            // The last row of the picture is the bottom line's row.
            QCOMPARE(y + e->iconYOffset + int(e->Icon.deviceIndependentSize().height()) - 1, bottomLine);
        }
        const TranscriptionObjectPtr measure = element(QStringLiteral("Repeat Bar"), 0, 18);
        measure->setIconFromType(slot);
        // The height is taken in device-independent pixels, because offsets and line positions are
        // in those units even if a picture holds more pixels.
        const double middle = y + measure->iconYOffset + measure->Icon.deviceIndependentSize().height() / 2.0;
        // Rows from topLine to bottomLine inclusive have their centre at half of their sum plus
        // one; lines at 82 and 130 give 106.5. Offsets are whole numbers, so up to one pixel of
        // difference is accepted.
        QVERIFY2(std::abs(middle - (topLine + bottomLine + 1) / 2.0) <= 1.0, qPrintable(QString::number(middle)));
    }
}

// Pictures are drawn once and shared: a second element of the same kind holds the same picture.
void ElementPicturesTest::elementsShareOnePicture()
{
    const RiffSlot slot = slotWith(5, 1);
    // Rows 4 and 6 both lie below the middle line, so both stems point up. With one element on row
    // 14 or higher the pictures would rightly differ.
    const TranscriptionObjectPtr a = element(QStringLiteral("8th Note"), 0, 4);
    const TranscriptionObjectPtr b = element(QStringLiteral("8th Note"), 2, 6);
    a->setIconFromType(slot);
    b->setIconFromType(slot);
    QVERIFY(!a->Icon.isNull());
    QCOMPARE(a->Icon.cacheKey(), b->Icon.cacheKey());
    QCOMPARE(a->HeadIcon.cacheKey(), b->HeadIcon.cacheKey());
    // constBits is used because bits would detach the image and give it a copy of its own.
    QCOMPARE(a->Icon.constBits(), b->Icon.constBits());
}

void ElementPicturesTest::flagOfOneColumnGroup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QString>("flag");
    QTest::newRow("8th up") << "8th Note" << false << "EigthNoteFlagImage";
    QTest::newRow("8th down") << "8th Note" << true << "EigthNoteFlagInvertedImage";
    // The lower-case name checks that flags, too, are found regardless of case.
    QTest::newRow("16th up") << "16th note" << false << "SixteenthNoteFlagImage";
    QTest::newRow("16th down") << "16th Note" << true << "SixteenthNoteFlagInvertedImage";
    QTest::newRow("32nd up") << "32nd Note" << false << "ThirtySecondNoteFlagImage";
    QTest::newRow("32nd down") << "32nd Note" << true << "ThirtySecondNoteFlagInvertedImage";
    // Flags belong to the plain 8th, 16th and 32nd notes alone. Triplets and the X and slash looks
    // have none, and neither have rests or longer notes.
    for (const char *kind : {"8th Triplet Note", "8th X Note", "16th Slash Note", "Quarter Note", "Half Note",
                             "32nd Rest"})
        QTest::newRow(kind) << kind << true << QString();
}

void ElementPicturesTest::flagOfOneColumnGroup()
{
    QFETCH(QString, kind);
    QFETCH(bool, inverted);
    QFETCH(QString, flag);
    // Row 12 would give an upward stem, yet the "down" cases expect the inverted flag: the
    // argument decides, not the element's row.
    const TranscriptionObjectPtr e = element(kind, 0, 12);
    const QImage picture = getFlagPicForBeamedNote(mPictures, *e, inverted);
    if (flag.isEmpty()) {
        QVERIFY(picture.isNull());
        QVERIFY(!flagPictureName(kind, inverted));
    } else {
        // A missing name becomes an empty string, so the comparison fails with a message instead
        // of reading an empty optional.
        QCOMPARE(flagPictureName(kind, inverted).value_or(QString()), flag);
        QCOMPARE(picture.cacheKey(), mPictures.picture(flag).cacheKey());
    }
}

// After a tablature slot goes from six lines to four, bar kinds get the four-line pictures while
// notes, rests and frets keep theirs; an empty slot is fine.
void ElementPicturesTest::barPicturesFollowTheStaff()
{
    RiffSlot slot = slotWith(6, 0);
    const QStringList kinds{"Bar Line", "Manual Bar Line", "Repeat Bar", "Repeat Bar Left", "Repeat Bar Right",
                            "Fret 3",   "Quarter Rest",    "Half Note"};
    for (const QString &kind : kinds) {
        // Elements go two columns apart, at 0, 2, 4 and so on, each on row 18. The order matters,
        // as the checks below find them by index.
        slot.TranscriptionItem << element(kind, int(slot.TranscriptionItem.size()) * 2, 18);
        slot.TranscriptionItem.last()->setIconFromType(slot);
    }
    // Taken while the slot still has six lines, to show later which pictures did not change.
    QList<qint64> before;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        before << e->Icon.cacheKey();

    // The line count has to change before the reset, which chooses the pictures again from the
    // slot's current staff.
    slot.TranscriptionLineCount = 4;
    ResetAllBarIcons(slot);

    // In the order of the first five kinds above.
    const QStringList expected{"BarLine4Image", "BarLine4Image", "RepeatMeasureImage", "RepeatLeft4Line",
                               "RepeatRight4Line"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(slot.TranscriptionItem.at(i)->Icon.cacheKey(), mPictures.picture(expected.at(i)).cacheKey());
    QCOMPARE(slot.TranscriptionItem.at(0)->iconYOffset, 138);
    // The measure repeat has the same picture on six and on four lines, so only its y, from 79 to
    // 160, shows that it was chosen again.
    QCOMPARE(QPoint(slot.TranscriptionItem.at(2)->iconXOffset, slot.TranscriptionItem.at(2)->iconYOffset),
             QPoint(-13, 160));
    // The remaining three, a fret, a rest and a note, must still hold their earlier pictures.
    for (int i = int(expected.size()); i < slot.TranscriptionItem.size(); ++i)
        QCOMPARE(slot.TranscriptionItem.at(i)->Icon.cacheKey(), before.at(i));

    RiffSlot empty = slotWith(4, 0);
    ResetAllBarIcons(empty);
    QVERIFY(empty.TranscriptionItem.isEmpty());
}

// Switching beam grouping off clears the head-only state of the kinds named with 8, 16 or 32 only.
void ElementPicturesTest::beamedNotesGetTheirOwnStems()
{
    RiffSlot slot = slotWith(5, 1);
    // The digits count anywhere in the name, whatever the kind: "Fret 18" is cleared because it
    // contains an 8, and the 32nd rest because of its 32.
    const QStringList cleared{"8th Note", "16th Triplet Note", "32nd Rest", "8th X Note", "16th Slash Note", "Fret 18",
                              "Fret 8", "Fret 16"};
    // "Fret 3" shows that a 3 alone is not enough.
    const QStringList kept{"Quarter Note", "Fret 3", "Half Note", "Whole Note", "Quarter Triplet Note"};
    for (const QString &kind : cleared + kept) {
        slot.TranscriptionItem << element(kind, int(slot.TranscriptionItem.size()) * 2, 10);
        slot.TranscriptionItem.last()->setIconFromType(slot);
        // Set by hand as beam grouping would leave it, so that a cleared flag can only come from
        // the reset.
        slot.TranscriptionItem.last()->DrawHeadOnly = true;
    }
    // The first element is the 8th note, one of those being cleared; its picture must stay the
    // same, since the reset changes the drawing state and not the icon.
    const qint64 iconBefore = slot.TranscriptionItem.first()->Icon.cacheKey();
    ResetAllBeamedIcons(slot);
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        QCOMPARE(e->DrawHeadOnly, !cleared.contains(e->objectType));
    QCOMPARE(slot.TranscriptionItem.first()->Icon.cacheKey(), iconBefore);
}

LUMICORD_TEST_MAIN_GUI(ElementPicturesTest)
#include "tst_element_pictures.moc"
