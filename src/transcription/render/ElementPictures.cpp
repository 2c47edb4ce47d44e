/*
 * Turns an element's kind name, its row and its slot's staff into picture names and offsets, and
 * writes the matching images into the element. elementPictureChoice searches the static tables in
 * order, stemmed notes, single pictures, bars and then tablature, and works with names alone.
 * chooseElementPictures resolves those names through the PictureStore and copies the fields that
 * are set. installTranscriptionPictures fills the store and registers that function as the
 * chooser, so it has to run before setIconFromType can give results, including the calls made by
 * ResetAllBarIcons.
 */
#include "transcription/render/ElementPictures.h"

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/TranscriptionPictures.h"

#include <QHash>

#include <vector>

namespace lumicord {

namespace {

// Notes with a stem: the stem points up below the middle line and down from it on.
struct StemmedNote {
    // Names that share this row. They may be written in any case, since both the index and the
    // lookup fold them through key(). A name repeated within one table would resolve to its last
    // row, because a later insert replaces the earlier one.
    QStringList kinds;
    const char *up;
    // Stem-up pictures differ in height, so the row holds their y offset and StemUpXOffset
    // supplies x. Stem-down pictures differ in x instead, and StemDownYOffset supplies y.
    int upYOffset;
    const char *down;
    int downXOffset;
    const char *head;
    // Both x offsets reach the element whatever its own stem direction is, but just one of the two
    // y offsets below does.
    int headXOffset;
    int headInvertedXOffset;
    int headUpYOffset;
    int headDownYOffset;
};

// The half of each stem offset that is equal for all rows: a quarter note is placed at (-7, -43)
// with its stem up and at (-6, -6) with its stem down.
constexpr int StemUpXOffset = -7;
constexpr int StemDownYOffset = -6;

const std::vector<StemmedNote> &stemmedNotes()
{
    // Built on the first call and constant from then on. The index in find() holds pointers to
    // these rows, so the table must keep its storage for the rest of the program.
    static const std::vector<StemmedNote> table{
        {{"Half Note"}, "HalfNoteImage", -42, "HalfNoteInvertedImage", -6, "HalfNoteHeadImage", -8, -8, -6, -6},
        {{"Quarter Note", "Quarter Triplet Note"}, "QuarterNoteImage", -43, "QuarterNoteInvertedImage", -6,
         "NoteHeadImage", -8, -8, -6, -6},
        {{"8th Note", "8th Triplet Note"}, "EigthNoteImage", -43, "EigthNoteInvertedImage", -18, "NoteHeadImage", -8,
         -8, -6, -6},
        {{"16th Note", "16th Triplet Note"}, "SixteenthNoteImage", -43, "SixteenthNoteInvertedImage", -18,
         "NoteHeadImage", -8, -8, -6, -6},
        {{"32nd Note"}, "ThirtySecondNoteImage", -49, "ThirtySecondNoteInvertedImage", -18, "NoteHeadImage", -8, -8,
         -6, -6},
        {{"Half X Note"}, "HalfXNoteImage", -42, "HalfXNoteInvertedImage", -6, "XNoteHead", -5, -8, -6, -6},
        {{"Quarter X Note"}, "QuarterXNoteImage", -43, "QuarterXNoteInvertedImage", -6, "XNoteHead", -5, -8, -6, -6},
        {{"8th X Note"}, "EigthXNoteImage", -43, "EigthXNoteInvertedImage", -18, "XNoteHead", -5, -8, -6, -6},
        {{"16th X Note"}, "SixteenthXNoteImage", -43, "SixteenthXNoteInvertedImage", -18, "XNoteHead", -5, -8, -6,
         -6},
        {{"32nd X Note"}, "ThirtySecondXNoteImage", -49, "ThirtySecondXNoteInvertedImage", -18, "XNoteHead", -5, -8,
         -6, -6},
        {{"Half Slash Note"}, "HalfSlashNoteImage", -42, "HalfSlashNoteInvertedImage", -6, "HalfSlashHeadImage", -9,
         -7, -9, -6},
        {{"Quarter Slash Note"}, "QuarterSlashNoteImage", -43, "QuarterSlashNoteInvertedImage", -6, "SlashNoteHead",
         -9, -7, -9, -6},
        {{"8th Slash Note"}, "EigthSlashNoteImage", -43, "EigthSlashNoteInvertedImage", -18, "SlashNoteHead", -9, -7,
         -9, -6},
        {{"16th Slash Note"}, "SixteenthSlashNoteImage", -43, "SixteenthSlashNoteInvertedImage", -18,
         "SlashNoteHead", -9, -7, -9, -6},
        {{"32nd Slash Note"}, "ThirtySecondSlashNoteImage", -49, "ThirtySecondSlashNoteInvertedImage", -18,
         "SlashNoteHead", -9, -7, -9, -6},
    };
    return table;
}

// Kinds drawn with one picture on every row. A rest keeps its inverted head offset.
struct SinglePicture {
    QStringList kinds;
    const char *picture;
    // Separate from the drag offset because the two can differ widely: a whole rest is placed at
    // (-14, 11) but dragged at (-17, -8).
    QPoint icon;
    int headXOffset;
    std::optional<int> headInvertedXOffset;
    int headYOffset;
    QPoint drag;
};

const std::vector<SinglePicture> &singlePictures()
{
    static const std::vector<SinglePicture> table{
        {{"Whole Note"}, "WholeNoteImage", {-9, -6}, -8, -8, -6, {-9, -6}},
        {{"Whole X Note"}, "XNoteHead", {-6, -6}, -5, -5, -6, {-6, -6}},
        {{"Whole Slash Note"}, "WholeSlashNoteImage", {-12, 8}, -9, -9, -9, {-17, -18}},
        {{"Whole Rest"}, "WholeRestImage", {-14, 11}, -8, std::nullopt, -6, {-17, -8}},
        {{"Half Rest"}, "HalfRestImage", {-13, 17}, -8, std::nullopt, -6, {-15, -8}},
        {{"Quarter Rest", "Quarter Triplet Rest"}, "QuarterRestImage", {-8, 9}, -8, std::nullopt, -6, {-8, -14}},
        {{"8th Rest", "8th Triplet Rest"}, "EighthRestImage", {-11, 11}, -8, std::nullopt, -6, {-14, -14}},
        {{"16th Rest", "16th Triplet Rest"}, "SixteenthRestImage", {-11, 11}, -8, std::nullopt, -6, {-10, -18}},
        {{"32nd Rest"}, "ThirtysecondRestImage", {-11, 2}, -8, std::nullopt, -6, {-10, -18}},
    };
    return table;
}

// Bar kinds follow the staff: their picture reaches from the top line to the bottom line, and the
// measure repeat sits on the middle of the staff.
struct BarPictures {
    // One row serves every staff layout; barChoice picks the cell. Five lines need two cells,
    // since a bar line sits at y 0 in standard notation and at y 90 in tablature.
    QStringList kinds;
    int xOffset;
    struct Cell {
        const char *picture;
        int yOffset;
    } fourLines, standardNotation, fiveLineTablature, sixLines, sevenLines;
};

const std::vector<BarPictures> &barPictures()
{
    static const std::vector<BarPictures> table{
        {{"Bar Line", "Manual Bar Line"},
         -1,
         {"BarLine4Image", 138},
         {"BarLineImage", 0},
         {"BarLine7Image", 90},
         {"BarLine6Image", 56},
         {"BarLine7Image", 36}},
        {{"Repeat Bar Left"},
         -8,
         {"RepeatLeft4Line", 138},
         {"RepeatLeft5Line", 0},
         {"RepeatLeft7Line", 90},
         {"RepeatLeft6Line", 56},
         {"RepeatLeft7Line", 36}},
        {{"Repeat Bar Right"},
         -8,
         {"RepeatRight4Line", 138},
         {"RepeatRight5Line", 0},
         {"RepeatRight7Line", 90},
         {"RepeatRight6Line", 56},
         {"RepeatRight7Line", 36}},
        {{"Repeat Bar"},
         -13,
         {"RepeatMeasureImage", 160},
         {"RepeatMeasureImage", 12},
         {"RepeatMeasureImage", 114},
         {"RepeatMeasureImage", 79},
         {"RepeatMeasureImage", 60}},
    };
    return table;
}

// Inclusive: the picture map gets 27 fret entries, and "Fret 27" finds no picture.
constexpr int HighestFret = 26;
const QPoint FretIconOffset(-7, -8);

// Kinds are looked up by their case-folded name.
QString key(const QString &kind)
{
    return kind.toCaseFolded();
}

// The values point into the table's own storage, so the vector must outlive the index and must not
// grow after this call.
template <typename Row>
QHash<QString, const Row *> indexByKind(const std::vector<Row> &table)
{
    QHash<QString, const Row *> index;
    for (const Row &row : table) {
        for (const QString &kind : row.kinds)
            index.insert(key(kind), &row);
    }
    return index;
}

// The static index exists once per Row type, not once per table, and is filled from the table
// passed on the first call. A second table with the same Row type would therefore be searched in
// the first one's index; give it a row type of its own.
template <typename Row>
const Row *find(const std::vector<Row> &table, const QString &kind)
{
    static const QHash<QString, const Row *> index = indexByKind(table);
    return index.value(key(kind), nullptr);
}

// "Fret 0" to "Fret 26" and "Tab X Note": the picture of a tablature element, or none.
std::optional<QString> tablaturePicture(const QString &kind)
{
    // The lambda runs once, on the first lookup. Keys are folded here just as the lookup folds its
    // argument; a key inserted with its capitals would never be found.
    static const QHash<QString, QString> pictures = [] {
        QHash<QString, QString> table;
        for (int fret = 0; fret <= HighestFret; ++fret)
            table.insert(key(QStringLiteral("Fret %1").arg(fret)), QStringLiteral("Fret%1Image").arg(fret));
        table.insert(key(QStringLiteral("Tab X Note")), QStringLiteral("XNoteTabImage"));
        return table;
    }();
    const auto found = pictures.constFind(key(kind));
    if (found == pictures.constEnd())
        return std::nullopt;
    return *found;
}

// Fills the icon and its offset and leaves the head and drag fields unset, so the element keeps
// what it held there. A "Bar Line" on six lines gives BarLine6Image at (-1, 56).
std::optional<ElementPictureChoice> barChoice(const BarPictures &bar, int lineCount, bool standardNotation)
{
    const BarPictures::Cell *cell = nullptr;
    switch (lineCount) {
    case 4:
        cell = &bar.fourLines;
        break;
    case 5:
        cell = standardNotation ? &bar.standardNotation : &bar.fiveLineTablature;
        break;
    case 6:
        cell = &bar.sixLines;
        break;
    case 7:
        cell = &bar.sevenLines;
        break;
    default:
        return std::nullopt;
    }
    ElementPictureChoice choice;
    choice.icon = QString::fromLatin1(cell->picture);
    choice.iconOffset = QPoint(bar.xOffset, cell->yOffset);
    return choice;
}

// A missing name becomes a null image without asking the store.
QImage pictureOrNone(const PictureStore &pictures, const std::optional<QString> &name)
{
    return name ? pictures.picture(*name) : QImage();
}

} // namespace

// The first table that knows the kind decides. The row matters to stemmed notes alone, and the
// line count and notation to bars alone, so other kinds get the same answer on any staff.
std::optional<ElementPictureChoice> elementPictureChoice(const QString &objectType, int row, int lineCount,
                                                         bool standardNotation)
{
    if (const StemmedNote *note = find(stemmedNotes(), objectType)) {
        // Lines and spaces take one row each, so four rows above the bottom line is the middle
        // line. Row bottom + 3 still gets an upward stem, while bottom + 4 gets a downward one.
        const bool stemUp = row < StandardNotationBottomLineRowNumber + 4;
        ElementPictureChoice choice;
        choice.icon = QString::fromLatin1(stemUp ? note->up : note->down);
        choice.iconOffset = stemUp ? QPoint(StemUpXOffset, note->upYOffset) : QPoint(note->downXOffset, StemDownYOffset);
        choice.headIcon = QString::fromLatin1(note->head);
        choice.headIconXOffset = note->headXOffset;
        choice.headIconInvertedXOffset = note->headInvertedXOffset;
        // The head's y offset has to follow the stem direction chosen above: a half slash note's
        // head sits at -9 with the stem up and at -6 with it down.
        choice.headIconYOffset = stemUp ? note->headUpYOffset : note->headDownYOffset;
        choice.dragIconOffset = choice.iconOffset;
        return choice;
    }
    if (const SinglePicture *single = find(singlePictures(), objectType)) {
        ElementPictureChoice choice;
        choice.icon = QString::fromLatin1(single->picture);
        choice.iconOffset = single->icon;
        // These kinds have no stem to leave out, so drawing the head alone shows the same picture.
        choice.headIcon = choice.icon;
        choice.headIconXOffset = single->headXOffset;
        choice.headIconInvertedXOffset = single->headInvertedXOffset;
        choice.headIconYOffset = single->headYOffset;
        choice.dragIconOffset = single->drag;
        return choice;
    }
    // Returns even when barChoice finds no cell, so a bar on an unsupported staff ends here and
    // its element stays unchanged.
    if (const BarPictures *bar = find(barPictures(), objectType))
        return barChoice(*bar, lineCount, standardNotation);
    if (const std::optional<QString> picture = tablaturePicture(objectType)) {
        ElementPictureChoice choice;
        choice.icon = picture;
        choice.iconOffset = FretIconOffset;
        choice.dragIconOffset = FretIconOffset;
        return choice;
    }
    return std::nullopt;
}

void chooseElementPictures(TranscriptionObject &element, const RiffSlot &slot, const PictureStore &pictures)
{
    // The element's objectType and Row must already hold their new values, because the row settles
    // the stem direction here.
    const std::optional<ElementPictureChoice> choice = elementPictureChoice(
        element.objectType, element.Row, slot.TranscriptionLineCount, IsTranscriptionStandardNotation(slot));
    if (!choice)
        return;
    // The offset is written together with the picture it belongs to. The other fields are tested
    // one by one, so an element that changes from a note to a fret still carries the note's head
    // picture and head offsets.
    if (choice->icon) {
        element.Icon = pictures.picture(*choice->icon);
        element.iconXOffset = choice->iconOffset.x();
        element.iconYOffset = choice->iconOffset.y();
    }
    if (choice->headIcon)
        element.HeadIcon = pictures.picture(*choice->headIcon);
    if (choice->headIconXOffset)
        element.headIconXOffset = *choice->headIconXOffset;
    if (choice->headIconInvertedXOffset)
        element.headIconInvertedXOffset = *choice->headIconInvertedXOffset;
    if (choice->headIconYOffset)
        element.headIconYOffset = *choice->headIconYOffset;
    if (choice->dragIconOffset) {
        element.dragIconXOffset = choice->dragIconOffset->x();
        element.dragIconYOffset = choice->dragIconOffset->y();
    }
}

void installTranscriptionPictures(PictureStore &pictures)
{
    // The store is filled before the chooser is registered, so a chooser call finds its pictures
    // in place.
    addTranscriptionPictures(pictures);
    // The lambda captures the store by reference and stays registered after this function returns.
    setTranscriptionIconChooser([&pictures](TranscriptionObject &element, const RiffSlot &slot) {
        chooseElementPictures(element, slot, pictures);
    });
}

// Triplets share their pictures with plain notes in stemmedNotes() but have no entry here, so "8th
// Triplet Note" gives none.
std::optional<QString> flagPictureName(const QString &objectType, bool inverted)
{
    static const QHash<QString, QPair<QString, QString>> flags{
        {key(QStringLiteral("8th Note")), {QStringLiteral("EigthNoteFlagImage"), QStringLiteral("EigthNoteFlagInvertedImage")}},
        {key(QStringLiteral("16th Note")),
         {QStringLiteral("SixteenthNoteFlagImage"), QStringLiteral("SixteenthNoteFlagInvertedImage")}},
        {key(QStringLiteral("32nd Note")),
         {QStringLiteral("ThirtySecondNoteFlagImage"), QStringLiteral("ThirtySecondNoteFlagInvertedImage")}},
    };
    const auto found = flags.constFind(key(objectType));
    if (found == flags.constEnd())
        return std::nullopt;
    // The iterator refers to the hash's value, so first and second are the upright and inverted
    // names of the pair, not key and value.
    return inverted ? found->second : found->first;
}

QImage getFlagPicForBeamedNote(const PictureStore &pictures, const TranscriptionObject &element, bool inverted)
{
    return pictureOrNone(pictures, flagPictureName(element.objectType, inverted));
}

// The slot must already hold its new line count and clef, since setIconFromType is given the slot
// to choose from. The substring test also catches the repeat kinds, whose names all contain "bar".
void ResetAllBarIcons(RiffSlot &slot)
{
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->objectType.contains(QLatin1String("bar"), Qt::CaseInsensitive))
            element->setIconFromType(slot);
    }
}

void ResetAllBeamedIcons(RiffSlot &slot)
{
    // A plain substring test: it reaches the short rests, triplets, X and slash notes and the frets
    // 8, 16 and 18 as well; whole, half and quarter chords keep their head-only state until the
    // next grouping.
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        const QString &kind = element->objectType;
        // Clearing the flag is enough: the full picture and the head picture are held side by side
        // in the element, so nothing has to be looked up again.
        if (kind.contains(QLatin1Char('8')) || kind.contains(QLatin1String("16")) || kind.contains(QLatin1String("32")))
            element->DrawHeadOnly = false;
    }
}

} // namespace lumicord
