/*
 * Supplies the choice lists of the characteristic and progression cells and lets the user change
 * them. A cell position is turned into a preference key; reading returns the list stored under
 * that key or, when there is none, the built-in one. Adding and removing start from that same
 * effective list and store the whole result, so the first edit replaces the built-in list for that
 * key, and restoring simply clears the key. A position out of range gives an empty key, on which
 * the edits and restores do nothing.
 */
#include "services/ChoiceLists.h"

#include "library/Preferences.h"

#include <QStringList>

namespace lumicord {

namespace {

// `name` becomes part of the preference key, so renaming an entry would cut users off from the
// lists they have stored. `choices` is one comma-joined text.
struct BuiltIn {
    const char *name;
    const char *choices;
};

// Row by row, as the riff header shows them.
const BuiltIn Characteristics[4][4] = {
    {
        {"Genre",
         "Unspecified,Rock,Metal,Punk,Funk,Jazz,Blues,Rockabilly,Folk,Classical,Country"},
        {"Tempo",
         "Unspecified,Slow,Medium,Fast"},
        {"Technique",
         "Unspecified,Normal,Strum,Fingerpick,Slide,Tapped"},
        {"Dynamics",
         "Unspecified,Normal,Muted,Ringing,Light"},
    },
    {
        {"Key",
         "Unspecified,C Major,Db Major,D Major,Eb Major,E Major,F Major,F# Major,Gb Major,G Major,Ab Major,A Major,Bb Major,B Major,A Minor,Bb Minor,C Minor,C# Minor,D Minor,D# Minor,Eb Minor,E Minor,F Minor,F# Minor,G Minor,G# Minor"},
        {"ScaleDirection",
         "Unspecified,Even,Up,Down"},
        {"Tuning",
         "Unspecified,Standard,Drop D,Drob Db,Drop C,Drop B,Drop Bb,Eb Tuning,D Tuning,Db Tuning,C Tuning,B Tuning,Bb Tuning,Pseudo Russian,Open C,Open D,Open E,Open F,Open G,Open A,All Fourths,All Fifths,DADGAD,DADGBD"},
        {"NoteTypes",
         "Unspecified,Mixed,Single Note,Chords"},
    },
    {
        {"Scale",
         "Unspecified,Major,Minor,Pentatonic Major,Pentatonic Minor,Blues Major,Blues Minor,Chromatic,Melodic Minor,Harmonic Minor,Augmented,Be-Bop,Whole-Half,Half-Whole,Whole Tone,Aug 5th,Algerian,Arabian,Balinese,Bartok,Byzantine,Chinese,Egyptian,Enigmatic,Spanish,Spanish 8 Tone,Ethiopian,Gypsy,Hungarian Gypsy,Hindu,Iwato,Japanese,Javanese,Jewish,Hawaiian,Hirajoshi,Hungarian Minor,Hungarian Major,Kumoi,Leading Whole Tone,Mohammedan,Mongolian,Neapolitan Major,Neapolitan Minor,Oriental,Overtone,Pelog,Persian,Ionian,Major Arpeggio,Minor Arpeggio,Major 7th Major Arpeggio,Major 7th,Minor Arpeggio,Minor 7th Major Arpeggio,Minor 7th Minor Arpeggio,Major 9th Arpeggio,Minor 9th Arpeggio,Major 11th Arpeggio,Minor 11th Arpeggio,Major 13th Arpeggio,Minor 13th Arpeggio,Augmented Arpeggio,Diminished Arpeggio"},
        {"Complexity",
         "Unspecified,Basic,Average,Intricate"},
        {"Capo",
         "Unspecified,None,Fret 1,Fret 2,Fret 3,Fret 4,Fret 5,Fret 6,Fret 7,Fret 8,Fret 9,Fret 10,Fret 11"},
        {"Mood",
         "Unspecified,Dark,Mellow,Light,Free,Upbeat,Somber,Angry"},
    },
    {
        {"Mode",
         "Unspecified,Ionian,Dorian,Phrygian,Lydian,Mixolydian,Aeolian,Locrian,Ionian Harmonic,Locrian Nat 6,Major Sharp 5,Dorian Sharp 4,Phrygian Major,Lydian Sharp 2,Superlocrian Double Flat 7,Jazz Minor,Dorian b2 Minor,Lydian Aug Minor,Lydian Flat 7,Mixolydian Flat 6,Locrian Sharp 2,Superlocrian Minor,Pentatonic Majeur,Pentatonic Mode 2,Pentatonic Mode 3,Pentatonic Mode 4,Pentatonic Dominant,Pentatonic Minor,Altered Pentatonic,Blues"},
        {"Smoothness",
         "Unspecified,Legato,Staccato,Hard Stops,Shuffle"},
        {"Length",
         "Unspecified,Short,Medium,Long"},
        {"TonalCharacter",
         "Unspecified,Acoustic,Clean Electric,Fuzz,Reverb,Delay,Chorus,Flanged,Wah-Wah,Twangy,Trebley,Bassy"},
    },
};

// From "maj" on, the entries come in threes: plain, with # and with b. Letter case varies within a
// group ("maj", "bMaj"), and adding and removing compare exactly, so a choice has to be given just
// as it is spelled here.
const char *const ChordVariants =
    "Unspecified,None,maj,#maj,bMaj,m,#m,bm,dim,#dim,bDim,aug,#aug,bAug,2,#2,b2,3,#3,b3,sus2,#sus2,bSus2,sus4,#sus4,bSus4,7sus4,#7sus4,b7Sus4,5,#5,b5,5dim,#5dim,b5dim,+5,#+5,b+5,-5,#-5,b-5,6,#6,b6,m6,#m6,bm6,6/9,#6/9,b6/9,7,#7,b7,maj7,#Maj7,bMaj7,m7,#m7,bm7,maj7b5,#Maj7b5,bMaj7b5,m7b5,#m7b5,bm7b5,maj7#5,#Maj7#5,bMaj7#5,m7#5,#m7#5,bm7#5,dom7,#dom7,bdom7,maj#7,#Maj#7,bMaj#7,min#7,#min#7,bmin#7,7+9,#7+9,b7+9,7-9,#7-9,b7-9,7+5,#7+5,b7+5,dim7,#dim7,bDim7,7-5,#7-5,b7-5,9,#9,b9,maj9,#Maj9,bMaj9,m9,#m9,bm9,add9,#add9,bAdd9,add9(no3),#add9(no3),bAdd9(no3),9-5,#9-5,b9-5,11,#11,b11,13,#13,b13";

const char *const ChordLetters = "Unspecified,None,A,Ab,A#,B,Bb,C,C#,D,Db,D#,E,Eb,F,F#,G,Gb,G#";
// Upper and lower case are separate choices here, "IV" and "iv", which is why the edits below must
// not ignore case.
const char *const RomanNumerals = "Unspecified,None,I,II,III,IV,V,VI,VII,i,ii,iii,iv,v,vi,vii";
const char *const TimeSignatures = "Unspecified,None,2/2,4/2,2/4,3/4,4/4,3/8,6/8,7/8,12/8";

QString stored(const QString &key)
{
    return Preferences::Prefs().Value(key);
}

// The stored list, or the built-in one when none is stored.
QString listOr(const QString &key, const char *builtIn)
{
    const QString user = stored(key);
    // An empty stored text counts as no list. Removing the last remaining choice therefore brings
    // the built-in list back on the next read.
    return user.isEmpty() ? QString::fromUtf8(builtIn) : user;
}

// A list as the preferences store keeps it: one text, in which a TAB, CR or LF cannot stand. A list
// read from a file edited by hand may hold them; such a character is kept as a blank.
QString storable(const QStringList &entries)
{
    // The comma is the only separator, so an entry has to be free of commas to read back as one
    // choice.
    QString list = entries.join(QLatin1Char(','));
    for (QChar &c : list) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return list;
}

// `list` is the effective list, built-in or stored. Adding "Very Slow" to the built-in tempos
// stores all of "Unspecified,Slow,Medium,Fast,Very Slow"; from then on the stored copy is what is
// offered, and changes to the built-in text no longer show for this key.
void appendChoice(const QString &key, const QString &list, const QString &text)
{
    if (key.isEmpty() || text.isEmpty())
        return;
    QStringList entries = list.split(QLatin1Char(','));
    // The comparison is exact, so "slow" can be added beside "Slow".
    if (entries.contains(text, Qt::CaseSensitive))
        return;
    entries.append(text);
    Preferences::Prefs().Set(key, storable(entries));
}

// Like appendChoice, this stores the complete remaining list: taking "Medium" from the built-in
// tempos stores "Unspecified,Slow,Fast". "Unspecified" gets no special treatment here; it is
// choiceEditingMenu that leaves out the Remove item for it.
void removeChoice(const QString &key, const QString &list, const QString &value)
{
    if (key.isEmpty() || value.isEmpty())
        return;
    QStringList entries = list.split(QLatin1Char(','));
    const qsizetype at = entries.indexOf(value); // the first one only: a repeat further on stays
    if (at < 0)
        return;
    entries.removeAt(at);
    Preferences::Prefs().Set(key, storable(entries));
}

} // namespace

QString characteristicChoicesKey(int row, int column)
{
    // This range check guards the table access below, which shifts the 1-based position to 0-based
    // indexes. Row 2, column 3 reads Characteristics[1][2] and gives
    // "CharacteristicTuningChoices".
    if (row < 1 || row > 4 || column < 1 || column > 4)
        return {};
    return QStringLiteral("Characteristic%1Choices").arg(QLatin1String(Characteristics[row - 1][column - 1].name));
}

QString progressionChoicesKey(int row)
{
    switch (row) {
    case 1: return QStringLiteral("ProgressionChordChoices");
    case 2: return QStringLiteral("ProgressionChordVariantChoices");
    case 3: return QStringLiteral("ProgressionTimeSignatureChoices");
    default: return {};
    }
}

QString GetCharacteristicStringForRowAndColumn(int row, int column)
{
    const QString key = characteristicChoicesKey(row, column);
    // A non-empty key also proves that row and column are in range, so the table can be indexed
    // below without another check.
    if (key.isEmpty())
        return {};
    return listOr(key, Characteristics[row - 1][column - 1].choices);
}

QString GetProgressionStringForRowAndColumn(int row, int)
{
    switch (row) {
    case 1: {
        // Only "ChordLetter", in any letter case, selects the letters; a missing or different
        // convention means Roman numerals. Both conventions share one key, and a stored chord list
        // wins over either built-in one, so PrefsWindow clears that key when the convention
        // changes.
        const bool letters =
            stored(QStringLiteral("ProgressionConvention")).compare(QLatin1String("ChordLetter"), Qt::CaseInsensitive) == 0;
        return listOr(progressionChoicesKey(1), letters ? ChordLetters : RomanNumerals);
    }
    case 2: return listOr(progressionChoicesKey(2), ChordVariants);
    case 3: return listOr(progressionChoicesKey(3), TimeSignatures);
    default: return {};
    }
}

void UpdateCharacteristicPreference(const QString &text, int row, int column)
{
    // For a cell outside the grid both the key and the list are empty, and appendChoice returns
    // before it touches the preferences.
    appendChoice(characteristicChoicesKey(row, column), GetCharacteristicStringForRowAndColumn(row, column), text);
}

void UpdateProgressionPreference(const QString &text, int row)
{
    // The 1 merely fills the column parameter, which the progression lists do not use.
    appendChoice(progressionChoicesKey(row), GetProgressionStringForRowAndColumn(row, 1), text);
}

void RemoveCharacteristicChoice(const QString &value, int row, int column)
{
    removeChoice(characteristicChoicesKey(row, column), GetCharacteristicStringForRowAndColumn(row, column), value);
}

void RemoveProgressionChoice(const QString &value, int row, int)
{
    removeChoice(progressionChoicesKey(row), GetProgressionStringForRowAndColumn(row, 1), value);
}

void RestoreCharacteristicChoicesToDefault(int row, int column)
{
    const QString key = characteristicChoicesKey(row, column);
    // Clearing the key, rather than storing the built-in text, lets the cell follow the built-in
    // list again.
    if (!key.isEmpty())
        Preferences::Prefs().Clear(key);
}

void RestoreProgressionChoicesToDefault(int row, int)
{
    const QString key = progressionChoicesKey(row);
    // For row 1 this means the chords follow the current convention again.
    if (!key.isEmpty())
        Preferences::Prefs().Clear(key);
}

QStringList choiceEditingMenu(const QString &value, bool progression)
{
    QStringList items{AddChoiceItem()};
    // "None" is fixed only in progression cells. The characteristic list for Capo also has a
    // "None", and there it can be removed.
    const bool fixed = value.compare(QLatin1String("Unspecified"), Qt::CaseInsensitive) == 0
        || (progression && value.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0);
    if (!fixed)
        items.append(RemoveChoiceItem(value));
    items.append(RestoreChoicesItem());
    return items;
}

} // namespace lumicord
