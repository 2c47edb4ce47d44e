/*
 * Checks that a transcription slot survives being turned into XML and read back, both in memory
 * and through files in a riff's folder. The in-memory tests go through transcriptionXml and
 * readTranscriptionXml; the folder tests go through TranscriptionToXML and
 * AddTranscriptionSlotToSongRiff, which also settle the file name, the slot's SlotFile and the
 * unreadable flag. Slots are mostly compared as text, made by storedFields, describeSettings and
 * describeElements. Reading tests start from a slot that already holds settings and one element,
 * so that what a read replaces, keeps or leaves alone shows in the result.
 */
#include "library/SongRiff.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/model/TranscriptionGrid.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <limits>

using namespace lumicord;
using lumicord::test::describeElements;
using lumicord::test::describeSettings;
using lumicord::test::readAll;
using lumicord::test::element;
using lumicord::test::storedFields;

namespace {

using Outcome = TranscriptionReadResult::Outcome;
using WriteOutcome = TranscriptionWriteResult::Outcome;

// The fixture macro has to be a string literal, because the compiler joins it to the file name.
// The bytes come back as stored, so a comparison with them also covers spacing and line ends.
QByteArray goldenFile()
{
    return readAll(QStringLiteral(TRANSCRIPTION_FIXTURES "/tablature-three-elements.tab"));
}

// The slot the golden file holds.
RiffSlotPtr goldenSlot()
{
    // These values have to stay in step with the fixture: a change to one without the other breaks
    // both the writing and the reading test. Apart from the beam setting, the settings differ from
    // those a new slot or presetSlot has, so a setting that is not read shows up.
    auto slot = std::make_shared<RiffSlot>();
    slot->TranscriptionClef = 0;
    slot->TranscriptionKey = 3;
    slot->TranscriptionLineCount = 7;
    slot->TranscriptionTimeSignatureLower = 8;
    slot->TranscriptionTimeSignatureUpper = 6;
    slot->TranscriptionBarSetting = 1;
    slot->TranscriptionBeamSetting = 2;
    slot->TranscriptionBeatSplitSetting = 0;
    // The arguments are kind, column and row. This first element keeps its other fields at their
    // start values, so the fixture covers a plain element next to ornamented ones.
    slot->TranscriptionItem << element(QStringLiteral("Fret 3"), 0, 10);
    auto ornamented = element(QStringLiteral("Fret 12"), 2, 8);
    ornamented->Bend = 2;
    // The eight flags are split between two elements: five here, and accent, flat and natural on
    // the bar line below. No flag is set on both, so a flag that leaks from one element into the
    // next is noticed.
    ornamented->hasFermata = ornamented->IsDotted = ornamented->IsSharp = ornamented->isStaccato = true;
    ornamented->IsTiedToPrevious = true;
    ornamented->PickDirection = 1;
    ornamented->SlideIn = 1;
    ornamented->vibratoType = 2;
    slot->TranscriptionItem << ornamented;
    auto bar = element(QStringLiteral("Manual Bar Line"), 4, 18);
    bar->IsAccented = bar->IsFlat = bar->IsNatural = true;
    bar->PickDirection = 2;
    bar->SlideIn = 2;
    slot->TranscriptionItem << bar;
    return slot;
}

// The slot an opener makes before reading, holding one element of its own.
RiffSlot presetSlot()
{
    // Bar, beam and beat split settings are not set here. They keep what RiffSlot starts with,
    // which PresetSettings shows as 0, 2 and 1.
    RiffSlot slot;
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionKey = 1;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionItem << element(QStringLiteral("Whole Note"), 0, 14);
    return slot;
}

// The order is clef, key, line count, lower and upper time signature, bar, beam and beat split
// setting. The lower number stands before the upper one, which is hidden here because both are 4.
const QString PresetSettings = QStringLiteral("1 1 5 4 4 0 2 1");
// The fields are kind, column, row, bend, pick direction, slide, vibrato and then letters for the
// flags that are set. With no flag set the text ends in the last separator.
const QString PresetElement = QStringLiteral("Whole Note|0|14|0|0|0|0|");

// A document with the version, the given setup children and the given elements.
QByteArray document(const QByteArray &setup, const QByteArray &items)
{
    // Both parts are pasted in without escaping, so a caller can pass broken markup or bad bytes
    // on purpose. The root has three children here even when both parts are empty, enough for the
    // reader not to ignore the document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><TranscriptionFileFormatVersion>1"
           "</TranscriptionFileFormatVersion><transcriptionSetup>"
        + setup + "</transcriptionSetup><notationItems>" + items + "</notationItems></root>";
}

// A riff with a folder in the library and `count` slots of other kinds.
SongRiff riffWithSlots(const test::TempLibrary &lib, int count)
{
    // A slot appended after these gets number count + 1, which is what its file is named after:
    // with two slots here, the next one writes 3-Transcription.tab. The folder is really made,
    // since the writer refuses a riff whose folder does not exist.
    SongRiff riff;
    riff.SongRiffFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff 1"));
    for (int i = 0; i < count; ++i) {
        auto slot = std::make_shared<RiffSlot>();
        slot->Type = QStringLiteral("Note");
        riff.Slot << slot;
    }
    return riff;
}

} // namespace

// Qt Test calls a slot ending in _data to fill the table and then runs the slot of the same name
// once for each row; the _data slots are not run as tests themselves. The class has no fields, so
// a test has to build the slots and library folders it needs.
class TranscriptionFileTest : public QObject {
    Q_OBJECT
private slots:
    void booleans_data();
    void booleans();
    void writerMatchesGoldenFile();
    void goldenFileReadsBack();
    void roundTrip_data();
    void roundTrip();
    void tolerantReader_data();
    void tolerantReader();
    void bothReadersAgree_data();
    void bothReadersAgree();
    void readerGivesEveryElementItsPictures();
    void unreadableFileIsKept_data();
    void unreadableFileIsKept();
    void truncatedFileChangesNothing();
    void missingFileLeavesOpenersSlot();
    void tablatureFileOpensAsTablature();
    void fileIsNamedAfterSlotPlace();
    void writerNeedsFolderAndSlot();
    void failedWriteKeepsOldFile();
};

void TranscriptionFileTest::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");

    // Only the word Yes counts as true, in any letter case. The text is not trimmed and other
    // usual spellings of true are false, so " Yes" and "1" both give false.
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("letter case ignored") << "yES" << true;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("True") << "True" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank around") << " Yes" << false;
}

void TranscriptionFileTest::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(StringToBoolean(text), value);
    // Going through text and back must give the same value, so the word written for true has to be
    // one that StringToBoolean accepts.
    QCOMPARE(StringToBoolean(BooleanToString(value)), value);
    QCOMPARE(BooleanToString(true), QStringLiteral("Yes"));
    QCOMPARE(BooleanToString(false), QStringLiteral("No"));
}

void TranscriptionFileTest::writerMatchesGoldenFile()
{
    // This compares bytes, so a change in element order, indentation or number format fails here
    // even if the reader would still accept the result.
    QCOMPARE(transcriptionXml(*goldenSlot()), goldenFile());
}

void TranscriptionFileTest::goldenFileReadsBack()
{
    // The slot starts with other settings and a Whole Note. Equality with the golden slot
    // therefore shows that the file's elements replace the old ones and are not added after them.
    RiffSlot slot = presetSlot();
    QCOMPARE(readTranscriptionXml(goldenFile(), slot).outcome, Outcome::Read);
    QCOMPARE(storedFields(slot), storedFields(*goldenSlot()));
}

void TranscriptionFileTest::roundTrip_data()
{
    QTest::addColumn<RiffSlotPtr>("slot");

    auto empty = std::make_shared<RiffSlot>();
    empty->TranscriptionLineCount = 5;
    empty->TranscriptionClef = 1;
    empty->TranscriptionKey = 1;
    empty->TranscriptionTimeSignatureUpper = empty->TranscriptionTimeSignatureLower = 4;
    QTest::newRow("new treble staff") << empty;

    QTest::newRow("tablature with every ornament") << goldenSlot();

    // A file is kept as it came, also what no editor would make.
    auto odd = std::make_shared<RiffSlot>();
    odd->TranscriptionLineCount = 1;
    odd->TranscriptionClef = -3;
    odd->TranscriptionKey = 99;
    odd->TranscriptionBarSetting = 7;
    odd->TranscriptionBeamSetting = -1;
    odd->TranscriptionBeatSplitSetting = 5;
    // The limits of int have to survive as text and back. The reader clamps numbers beyond them,
    // so these are the outermost values that can come back unchanged.
    odd->TranscriptionTimeSignatureUpper = std::numeric_limits<int>::max();
    odd->TranscriptionTimeSignatureLower = std::numeric_limits<int>::min();
    odd->TranscriptionItem << element(QStringLiteral("Quarter Note"), std::numeric_limits<int>::max(), -7)
                           << element(QStringLiteral("Fret 26"), std::numeric_limits<int>::min(), 3)
                           << element(QStringLiteral("8th Rest"), 3, 1000);
    odd->TranscriptionItem.last()->Bend = 99;
    odd->TranscriptionItem.last()->vibratoType = -2;
    QTest::newRow("values outside their sets") << odd;

    // Kinds are free text: markup characters have to be escaped, and blanks at the ends, a tab, an
    // empty kind and the CDATA end mark have to come back exactly.
    auto texts = std::make_shared<RiffSlot>();
    texts->TranscriptionItem << element(QStringLiteral("<Quarter & \"Note\">"), 0, 14)
                             << element(QString::fromUtf8("Ünïcode ♯ note"), 2, 14)
                             << element(QString(), 4, 14) << element(QStringLiteral("  spaced\tkind  "), 6, 14)
                             << element(QStringLiteral("]]> &amp;"), 8, 14);
    QTest::newRow("kinds with markup and blanks") << texts;

    auto many = std::make_shared<RiffSlot>();
    many->TranscriptionClef = 2;
    many->TranscriptionLineCount = 5;
    for (int i = 0; i < 400; ++i) {
        // Columns fall from 794 at i = 0 to -4 at i = 399, while rows run through 0 to 31 again
        // and again. Sorting by column, or dropping negative columns, on either side would break
        // the comparison.
        auto e = element(i % 3 ? QStringLiteral("16th Note") : QStringLiteral("Bar Line"), (397 - i) * 2, i % 32);
        e->IsFlat = i % 5 == 0;
        e->IsTiedToPrevious = i % 7 == 0;
        many->TranscriptionItem << e;
    }
    QTest::newRow("400 elements out of column order") << many;
}

void TranscriptionFileTest::roundTrip()
{
    QFETCH(RiffSlotPtr, slot);
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 2);
    // The slot under test comes third, after the two others, hence the 3 in the expected file
    // name. It must be in the riff before the write, or the writer answers NotInRiff.
    riff.Slot << slot;
    const TranscriptionWriteResult written = TranscriptionToXML(riff, *slot);
    QCOMPARE(written.outcome, WriteOutcome::Written);
    QCOMPARE(written.file, QDir(riff.SongRiffFolder).filePath(QStringLiteral("3-Transcription.tab")));
    QCOMPARE(slot->SlotFile, written.file);

    // The file is opened into a second riff with no slots, so nothing can carry over from the
    // first one except through the file. The new slot is number 1 there, yet file 3 is read:
    // opening follows the given path, not the slot's place.
    SongRiff opened;
    opened.SongRiffFolder = riff.SongRiffFolder;
    const TranscriptionSlotAdded added = AddTranscriptionSlotToSongRiff(opened, written.file);
    QCOMPARE(added.read.outcome, Outcome::Read);
    QCOMPARE(storedFields(*added.slot), storedFields(*slot));
    QVERIFY(!added.slot->transcriptionFileUnreadable);
}

void TranscriptionFileTest::tolerantReader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("elements");

    const QByteArray tab = "<transcriptionClef>0</transcriptionClef><transcriptionLineCount>6</transcriptionLineCount>";
    const QByteArray fret = "<transcriptionElement><objectType>Fret 3</objectType><column>2</column><row>10</row>"
                            "</transcriptionElement>";
    // This is the preset text with clef 0 and six lines from the tab block. The other six numbers
    // stay at the preset, because the block does not name them.
    const QString tabSettings = QStringLiteral("0 1 6 4 4 0 2 1");
    const QString fretElement = QStringLiteral("Fret 3|2|10|0|0|0|0|");
    const int read = int(Outcome::Read);
    const int ignored = int(Outcome::Ignored);

    // A root with fewer than two children is ignored as a whole: no error, and the slot keeps its
    // settings and its element, although this document holds a well-formed one. Two children are
    // enough, as the rows without a version show.
    QTest::newRow("only one child: ignored, elements kept")
        << QByteArray("<root><notationItems>" + fret + "</notationItems></root>") << ignored << PresetSettings
        << QStringList{PresetElement};
    QTest::newRow("empty document element: ignored") << QByteArray("<root/>") << ignored << PresetSettings
                                                     << QStringList{PresetElement};
    QTest::newRow("version 2 read as 1")
        << QByteArray("<root><TranscriptionFileFormatVersion>2</TranscriptionFileFormatVersion><transcriptionSetup>"
                      + tab + "</transcriptionSetup><notationItems>" + fret + "</notationItems></root>")
        << read << tabSettings << QStringList{fretElement};
    QTest::newRow("no version")
        << QByteArray("<root><transcriptionSetup>" + tab + "</transcriptionSetup><notationItems>" + fret
                      + "</notationItems></root>")
        << read << tabSettings << QStringList{fretElement};
    // Elements and settings behave differently when their block is missing. Without notationItems
    // the old elements are still cleared, while without transcriptionSetup, in the next row, the
    // old settings stay.
    QTest::newRow("no notationItems: no elements")
        << QByteArray("<root><TranscriptionFileFormatVersion>1</TranscriptionFileFormatVersion><transcriptionSetup>"
                      + tab + "</transcriptionSetup></root>")
        << read << tabSettings << QStringList{};
    QTest::newRow("no transcriptionSetup: settings stay")
        << QByteArray("<root><TranscriptionFileFormatVersion>1</TranscriptionFileFormatVersion><notationItems>"
                      + fret + "</notationItems></root>")
        << read << PresetSettings << QStringList{fretElement};
    QTest::newRow("empty notationItems")
        << document(tab, {}) << read << tabSettings << QStringList{};
    // The letters at the end name the flags that are set. "yES" and "YES" set dotted and staccato,
    // giving DS; "True", "1", "No" and the empty value leave their flags off.
    QTest::newRow("booleans by text")
        << document({}, "<transcriptionElement><isDotted>yES</isDotted><isSharp>True</isSharp><isFlat>1</isFlat>"
                        "<isNatural>No</isNatural><isAccented></isAccented><isStaccato>YES</isStaccato>"
                        "</transcriptionElement>")
        << read << PresetSettings << QStringList{"|0|0|0|0|0|0|DS"};
    // A new element starts from its own defaults of 0 and no flags. It takes nothing from the
    // Whole Note that was in the slot before, whose row was 14.
    QTest::newRow("missing fields keep their start values")
        << document({}, "<transcriptionElement><objectType>8th Note</objectType></transcriptionElement>") << read
        << PresetSettings << QStringList{"8th Note|0|0|0|0|0|0|"};
    // A number is read as far as the text makes sense and clamped to int: "12abc" gives 12, "3.9"
    // gives 3, " 2" gives 2, and "x1" and "abc" give 0. The two eleven-digit values end at
    // 2147483647 and -2147483648.
    QTest::newRow("numbers as the text begins")
        << document("<transcriptionKey>12abc</transcriptionKey><TranscriptionBarSetting>x1</TranscriptionBarSetting>",
                    "<transcriptionElement><row>abc</row><column>-4</column><bend>3.9</bend>"
                    "<slideIn>99999999999</slideIn><pickDirection> 2</pickDirection>"
                    "<vibratoType>-99999999999</vibratoType></transcriptionElement>")
        << read << QStringLiteral("1 12 5 4 4 0 2 1") << QStringList{"|-4|0|3|2|2147483647|-2147483648|"};
    QTest::newRow("unknown children ignored everywhere")
        << QByteArray("<root><Extra>9</Extra><TranscriptionFileFormatVersion>1</TranscriptionFileFormatVersion>"
                      "<transcriptionSetup><transcriptionFoo>7</transcriptionFoo>"
                      + tab + "</transcriptionSetup><notationItems><transcriptionElement><objectType>Fret 3"
                              "</objectType><Icon>x</Icon><column>2</column><row>10</row><DrawHeadOnly>Yes"
                              "</DrawHeadOnly></transcriptionElement></notationItems></root>")
        << read << tabSettings << QStringList{fretElement};
    // The element's own name does not matter, only its place under notationItems. Its children are
    // still matched by name, so the kind and the row are picked up.
    QTest::newRow("any child of notationItems is an element")
        << document({}, "<somethingElse><objectType>Half Rest</objectType><row>18</row></somethingElse>" + fret)
        << read << PresetSettings << QStringList{"Half Rest|0|18|0|0|0|0|", fretElement};
    // Inside a block the last value of a repeated name counts, so key 9 beats 4 and row 2 beats 1.
    // For repeated blocks it is the other way round: the first one is used, as a later row shows.
    QTest::newRow("later value of one name wins")
        << document("<transcriptionKey>4</transcriptionKey><transcriptionKey>9</transcriptionKey>",
                    "<transcriptionElement><row>1</row><row>2</row></transcriptionElement>")
        << read << QStringLiteral("1 9 5 4 4 0 2 1") << QStringList{"|0|2|0|0|0|0|"};
    QTest::newRow("names in any letter case")
        << QByteArray("<ROOT><transcriptionfileformatversion>1</transcriptionfileformatversion><TRANSCRIPTIONSETUP>"
                      "<TRANSCRIPTIONBEATSETTING>0</TRANSCRIPTIONBEATSETTING><transcriptiontimesignaturelower>8"
                      "</transcriptiontimesignaturelower></TRANSCRIPTIONSETUP><NotationItems><TranscriptionElement>"
                      "<OBJECTTYPE>Fret 3</OBJECTTYPE><Column>2</Column><ROW>10</ROW><ISTIEDTOPREVIOUS>Yes"
                      "</ISTIEDTOPREVIOUS></TranscriptionElement></NotationItems></ROOT>")
        << read << QStringLiteral("1 1 5 8 4 0 2 0") << QStringList{"Fret 3|2|10|0|0|0|0|T"};
    // The reader does not check positions: an odd column, row 31, column 9000000 and row -5 all
    // come through as they are. Code that uses these numbers cannot rely on the reader to have
    // limited them.
    QTest::newRow("positions kept as stored")
        << document({}, "<transcriptionElement><objectType>Fret 1</objectType><column>3</column><row>31</row>"
                        "</transcriptionElement><transcriptionElement><column>9000000</column><row>-5</row>"
                        "</transcriptionElement>")
        << read << PresetSettings << QStringList{"Fret 1|3|31|0|0|0|0|", "|9000000|-5|0|0|0|0|"};
    // A value that is present but empty is not the same as a missing one. The empty key and line
    // count become 0 instead of keeping the preset's 1 and 5.
    QTest::newRow("empty values read as nothing")
        << document("<transcriptionKey></transcriptionKey><transcriptionLineCount/>",
                    "<transcriptionElement><objectType/><row/><isDotted/></transcriptionElement>")
        << read << QStringLiteral("1 0 0 4 4 0 2 1") << QStringList{"|0|0|0|0|0|0|"};
    QTest::newRow("first block of each name used")
        << QByteArray("<root><notationItems>" + fret + "</notationItems><transcriptionSetup>" + tab
                      + "</transcriptionSetup><notationItems><transcriptionElement/></notationItems>"
                        "<transcriptionSetup><transcriptionKey>5</transcriptionKey></transcriptionSetup></root>")
        << read << tabSettings << QStringList{fretElement};
    QTest::newRow("indented, with comments and CDATA")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- a transcription -->\n<root>\n  <transcriptionSetup>\n    "
                      "<transcriptionClef>0</transcriptionClef>\n    <transcriptionLineCount>6"
                      "</transcriptionLineCount>\n  </transcriptionSetup>\n  <?app note?>\n  <notationItems>\n    "
                      "<transcriptionElement>\n      <objectType><![CDATA[Fret 3]]></objectType>\n      "
                      "<column>2</column>\n      <row>10</row>\n    </transcriptionElement>\n  </notationItems>\n"
                      "</root>\n")
        << read << tabSettings << QStringList{fretElement};
    QTest::newRow("escaped characters")
        << document({}, "<transcriptionElement><objectType>A &amp; B &lt;&#x263A;&gt;</objectType>"
                        "</transcriptionElement>")
        << read << PresetSettings << QStringList{QString::fromUtf8("A & B <☺>|0|0|0|0|0|0|")};
    // The single byte E9 is é in ISO-8859-1 but not valid UTF-8 before a t, so this row passes
    // only if the declared encoding is followed.
    QTest::newRow("another encoding declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><transcriptionSetup/><notationItems>"
                      "<transcriptionElement><objectType>Fr\xe9t</objectType></transcriptionElement>"
                      "</notationItems></root>")
        << read << PresetSettings << QStringList{QString::fromUtf8("Frét|0|0|0|0|0|0|")};
}

void TranscriptionFileTest::tolerantReader()
{
    QFETCH(QByteArray, text);
    QFETCH(int, outcome);
    QFETCH(QString, settings);
    QFETCH(QStringList, elements);

    RiffSlot slot = presetSlot();
    const TranscriptionReadResult result = readTranscriptionXml(text, slot);
    // An ignored document is not an error either, so the text must be empty in every row. It is
    // compared first, so that a failure prints the reader's message and not just an outcome
    // number.
    QCOMPARE(result.error, QString());
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(describeSettings(slot), settings);
    QCOMPARE(describeElements(slot), elements);
}

// The plain reader takes the form files are written in and hands everything else to the general
// reader: whichever reads a document, the slot and the outcome are the same. Each document is read
// as it is and after many seeded small damages (bytes lost, doubled or changed, markup, references,
// comments, letters beyond ASCII and carriage returns put in, letter case changed, the end cut off).
void TranscriptionFileTest::bothReadersAgree_data()
{
    QTest::addColumn<QByteArray>("text");

    RiffSlot big;
    big.TranscriptionKey = 3;
    for (int i = 0; i < 40; ++i) {
        auto e = element(i % 3 ? QStringLiteral("8th Note") : QStringLiteral("Quarter Rest"), 2 * i, 8 + i % 12);
        e->IsDotted = i % 5 == 0;
        // Bend runs through -1, 0, 1 and 2, so a negative number is among the values written and
        // read.
        e->Bend = i % 4 - 1;
        big.TranscriptionItem << e;
    }
    const QByteArray fret = "<transcriptionElement><objectType>Fret 3</objectType><column>2</column><row>10</row>"
                            "</transcriptionElement>";
    QTest::newRow("as written, with every field") << goldenFile();
    QTest::newRow("as written, forty elements") << transcriptionXml(big);
    QTest::newRow("indented with tabs and lines")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n\t<TranscriptionFileFormatVersion>1"
                      "</TranscriptionFileFormatVersion>\n\t<transcriptionSetup>\n\t\t<transcriptionKey>4"
                      "</transcriptionKey>\n\t</transcriptionSetup>\n\t<notationItems>\n\t\t"
                      + fret + "\n\t</notationItems>\n</root>\n");
    QTest::newRow("no declaration, empty elements")
        << QByteArray("<root><transcriptionSetup><transcriptionKey/></transcriptionSetup><notationItems>"
                      "<transcriptionElement/><transcriptionElement><row/><isDotted>Yes</isDotted>"
                      "</transcriptionElement></notationItems></root>");
    // Text stands between blocks and elements, and a value has a child in its middle. What such a
    // key reads as is not fixed here; the two readers only have to give the same result.
    QTest::newRow("text and children where no value is")
        << QByteArray("<root>text<notationItems>x" + fret + "y<a><b>1</b></a></notationItems><transcriptionSetup>"
                      "<transcriptionKey>2<i>9</i>3</transcriptionKey></transcriptionSetup></root>");
    QTest::newRow("names in any letter case, blocks twice")
        << QByteArray("<ROOT><NOTATIONITEMS>" + fret + "</NOTATIONITEMS><notationItems>" + fret
                      + "</notationItems><TranscriptionSetup><TRANSCRIPTIONCLEF>0</TRANSCRIPTIONCLEF>"
                        "</TranscriptionSetup></ROOT>");
    QTest::newRow("one child") << QByteArray("<root><notationItems>" + fret + "</notationItems></root>");
}

void TranscriptionFileTest::bothReadersAgree()
{
    QFETCH(QByteArray, text);

    // Both calls start from a fresh preset slot, so neither read can affect the other. The error
    // text is part of the list, so the readers must agree on the message as well as on the outcome
    // and the fields.
    const auto read = [](const QByteArray &document, TranscriptionXmlReader reader) {
        RiffSlot slot = presetSlot();
        const TranscriptionReadResult result = readTranscriptionXml(document, slot, reader);
        return QStringList{QString::number(int(result.outcome)), result.error} + storedFields(slot);
    };
    const QList<QByteArray> pieces = {" ",      "\n",   "\t",          "<a>",  "</a>", "<b/>",  "x",   "&amp;",
                                      "&#65;",  "<!--c-->", "<![CDATA[y]]>", "/", ">",  "<",     "'",   "\"",
                                      "\xc3\xa9", "\r",  "<?p?>",       "=",   "-",    "9",     "Yes", "<a x=\"1\">"};
    // The fixed seed gives the same damage on every run, so a round number from a failure can be
    // found again. Changing the pieces, the order of the draws or the number of cases changes all
    // later rounds.
    QRandomGenerator random(55);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = text;
        // Round 0 reads the document undamaged; the other 399 rounds apply one to three damages,
        // one on top of the other.
        const int damages = round == 0 ? 0 : 1 + int(random.bounded(3));
        // The emptiness check is needed because an earlier damage can leave nothing, and a random
        // index needs a size above 0.
        for (int d = 0; d < damages && !damaged.isEmpty(); ++d) {
            const qsizetype at = random.bounded(damaged.size());
            switch (random.bounded(6)) {
            case 0:
                // Removes one to eight bytes but not past the end: with three bytes left from the
                // position, the count is between 1 and 3.
                damaged.remove(at, 1 + random.bounded(qMin<qsizetype>(8, damaged.size() - at)));
                break;
            case 1:
                // Up to twelve bytes are put in again in front of themselves, which can double
                // part of a tag, a whole short tag or a piece of a value. Near the end mid() gives
                // just what is left.
                damaged.insert(at, damaged.mid(at, 1 + random.bounded(12)));
                break;
            case 2:
                damaged.insert(at, pieces.at(random.bounded(pieces.size())));
                break;
            case 3:
                damaged[at] = char(QChar::fromLatin1(damaged.at(at)).isUpper() ? QChar::toLower(damaged.at(at))
                                                                               : QChar::toUpper(damaged.at(at)));
                break;
            case 4:
                // The new byte lies between 0x20 and 0x7E, the printable ASCII range. Line ends
                // and letters beyond ASCII come from the pieces instead.
                damaged[at] = char(0x20 + random.bounded(0x5F));
                break;
            default:
                // Reached for 5 only. Position 0 cuts everything away, after which the loop above
                // stops.
                damaged.truncate(at);
            }
        }
        const QStringList plain = read(damaged, TranscriptionXmlReader::PlainWhereItCan);
        const QStringList general = read(damaged, TranscriptionXmlReader::GeneralOnly);
        // QCOMPARE leaves the method at the first difference and shows only the two lists, so the
        // document that caused it has to be printed before.
        if (plain != general)
            qWarning("round %d, document: %s", round, damaged.constData());
        QCOMPARE(plain, general);
    }
}

void TranscriptionFileTest::readerGivesEveryElementItsPictures()
{
    // Each element asks for its pictures once it is in the slot, with its kind and row set and the
    // file's settings in place.
    QStringList calls;
    setTranscriptionIconChooser([&calls](TranscriptionObject &e, const RiffSlot &slot) {
        // The element must be the last one in the slot at the time of the call. This fixes the
        // order as append, then choose, one element at a time; choosing after all were appended
        // would report the first two as outside.
        const bool inSlot = !slot.TranscriptionItem.isEmpty() && slot.TranscriptionItem.last().get() == &e;
        calls << QStringLiteral("%1 row %2 clef %3 %4")
                     .arg(e.objectType)
                     .arg(e.Row)
                     .arg(slot.TranscriptionClef)
                     .arg(inSlot ? "in slot" : "outside");
        // A mark to look for after the read: it shows that the chooser was given the stored
        // element itself and not a copy.
        e.iconXOffset = -3;
    });
    RiffSlot slot = presetSlot();
    QCOMPARE(readTranscriptionXml(goldenFile(), slot).outcome, Outcome::Read);
    // The chooser stays set from one read to the next and refers to the local list above. It is
    // cleared here so that the second read below runs without one.
    setTranscriptionIconChooser({});

    QCOMPARE(calls, (QStringList{"Fret 3 row 10 clef 0 in slot", "Fret 12 row 8 clef 0 in slot",
                                 "Manual Bar Line row 18 clef 0 in slot"}));
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        QCOMPARE(e->iconXOffset, -3);

    // Without a chooser the pictures stay as they are.
    RiffSlot plain = presetSlot();
    QCOMPARE(readTranscriptionXml(goldenFile(), plain).outcome, Outcome::Read);
    QCOMPARE(plain.TranscriptionItem.first()->iconXOffset, 0);
    QVERIFY(plain.TranscriptionItem.first()->Icon.isNull());
}

void TranscriptionFileTest::unreadableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\n\n  \n");
    QTest::newRow("not XML") << QByteArray("Fret 3, column 0, row 10\n");
    QTest::newRow("tags crossed") << QByteArray("<root><transcriptionSetup></root></transcriptionSetup>");
    // The first root has two children, so it would not be ignored for having too few. The second
    // root alone makes the document ill-formed.
    QTest::newRow("two document elements") << QByteArray("<root><a/><b/></root><root/>");
    QTest::newRow("text after the document") << document({}, {}) + "trailing";
    QTest::newRow("undeclared entity") << document({}, "<transcriptionElement><objectType>&nbsp;</objectType>"
                                                       "</transcriptionElement>");
    // Even an entity declared in the document itself makes the file unreadable. This one would
    // grow to just 100 letters, ten times ten, so the size of the result is not what decides.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><root><notationItems/><transcriptionSetup>"
                      "<transcriptionKey>&b;</transcriptionKey></transcriptionSetup></root>");
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<root><notationItems/><transcriptionSetup><transcriptionKey>&x;</transcriptionKey>"
                      "</transcriptionSetup></root>");
    // The length is given because the first byte is 0; without it the array would end there and
    // repeat the empty file row.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5);
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain bracket and cannot continue it. The
    // file counts as unreadable as a whole, rather than being read with a replacement character.
    QTest::newRow("bad UTF-8") << document({}, "<transcriptionElement><objectType>\xc3\x28</objectType>"
                                               "</transcriptionElement>");
}

void TranscriptionFileTest::unreadableFileIsKept()
{
    QFETCH(QByteArray, bytes);
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 0);
    const QString file = lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff 1/1-Transcription.tab"), bytes);

    const TranscriptionSlotAdded added = AddTranscriptionSlotToSongRiff(riff, file);
    QCOMPARE(added.read.outcome, Outcome::Unreadable);
    // The message has to name the file, which readTranscriptionXml cannot do, since it is given
    // bytes alone.
    QVERIFY(added.read.error.contains(QStringLiteral("1-Transcription.tab")));
    // This flag is what the slot carries on to the writer. The slot itself looks like a new one,
    // with default settings and no elements, so they could not tell it from a slot the user left
    // empty.
    QVERIFY(added.slot->transcriptionFileUnreadable);
    QCOMPARE(describeSettings(*added.slot), PresetSettings);
    QVERIFY(added.slot->TranscriptionItem.isEmpty());

    // Saving the riff's slots must not put the opener's defaults in place of the user's file.
    const TranscriptionWriteResult written = TranscriptionToXML(riff, *added.slot);
    QCOMPARE(written.outcome, WriteOutcome::UnreadableFileKept);
    QVERIFY(!written.error.isEmpty());
    // The bytes must be the same as before, and the folder listing below shows that no second file
    // was left beside the original.
    QCOMPARE(readAll(file), bytes);
    QCOMPARE(QDir(riff.SongRiffFolder).entryList(QDir::Files), QStringList{"1-Transcription.tab"});
}

void TranscriptionFileTest::truncatedFileChangesNothing()
{
    // A file cut off anywhere (a full disk, a copy that broke off) leaves the slot exactly as it was.
    const QByteArray golden = goldenFile();
    const QStringList before = storedFields(presetSlot());
    // Cuts at every seventh byte, starting with an empty file. The bound leaves at least two bytes
    // missing, more than a single line end after the closing tag, without which the document would
    // still be complete.
    for (qsizetype length = 0; length < golden.size() - 1; length += 7) {
        RiffSlot slot = presetSlot();
        const TranscriptionReadResult result = readTranscriptionXml(golden.left(length), slot);
        QVERIFY2(result.outcome == Outcome::Unreadable, qPrintable(QStringLiteral("cut at %1").arg(length)));
        // Many of these cuts come after whole settings or elements. The reader must therefore hold
        // back its changes until it has seen the document to its end.
        QCOMPARE(storedFields(slot), before);
    }
}

void TranscriptionFileTest::missingFileLeavesOpenersSlot()
{
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 1);
    // An empty path and a path with no file behind it are treated alike: the outcome is Missing,
    // not Unreadable, so a later save is not held back by the flag.
    for (const QString &file : {QString(), lib.path(QStringLiteral("3-RIFFS - ALL/1-Riff 1/2-Transcription.tab"))}) {
        const TranscriptionSlotAdded added = AddTranscriptionSlotToSongRiff(riff, file);
        QCOMPARE(added.read.outcome, Outcome::Missing);
        QCOMPARE(riff.Slot.last(), added.slot);
        QCOMPARE(added.slot->Type, QStringLiteral("Transcription"));
        QCOMPARE(added.slot->Height, 160);
        QCOMPARE(describeSettings(*added.slot), PresetSettings);
        QVERIFY(added.slot->TranscriptionItem.isEmpty());
        QVERIFY(!added.slot->transcriptionFileUnreadable && !added.slot->IsBeingEdited);
        QCOMPARE(added.slot->RiffFile, riff.SongRiffFolder);
        // The slot keeps the path it was asked to open, even though nothing is there.
        QCOMPARE(added.slot->SlotFile, file);
        QVERIFY(IsTranscriptionStandardNotation(*added.slot));
    }
    // One slot to begin with plus one for each path: a slot is added even when there is nothing to
    // read.
    QCOMPARE(riff.Slot.size(), 3);
}

void TranscriptionFileTest::tablatureFileOpensAsTablature()
{
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 0);
    const QString file = lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff 1/1-Transcription.tab"),
                                       transcriptionXml(*goldenSlot()));
    const TranscriptionSlotAdded added = AddTranscriptionSlotToSongRiff(riff, file);
    QCOMPARE(added.read.outcome, Outcome::Read);
    QCOMPARE(added.slot->TranscriptionClef, 0);
    QCOMPARE(added.slot->TranscriptionLineCount, 7);
    // The same height as for a five-line staff: it does not grow with the seven lines read from
    // the file.
    QCOMPARE(added.slot->Height, 160);
    QVERIFY(!IsTranscriptionStandardNotation(*added.slot));
    QCOMPARE(added.slot->TranscriptionItem.size(), 3);
}

void TranscriptionFileTest::fileIsNamedAfterSlotPlace()
{
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 2);
    auto slot = std::make_shared<RiffSlot>();
    riff.Slot << slot;
    const QDir folder(riff.SongRiffFolder);

    QCOMPARE(TranscriptionToXML(riff, *slot).outcome, WriteOutcome::Written);
    // Places count from 1 and the slot is third. The writer stores the path in the slot after a
    // successful write.
    QCOMPARE(slot->SlotFile, folder.filePath(QStringLiteral("3-Transcription.tab")));

    // The first slot removed and the files renumbered: the same slot is now number 2.
    riff.Slot.removeFirst();
    QVERIFY(QFile::rename(folder.filePath(QStringLiteral("3-Transcription.tab")),
                          folder.filePath(QStringLiteral("2-Transcription.tab"))));
    // SlotFile still ends in 3-Transcription.tab at this point. The next write has to work out the
    // number from the slot's place again; trusting the stored path would bring the old file back.
    slot->TranscriptionKey = 7;
    QCOMPARE(TranscriptionToXML(riff, *slot).outcome, WriteOutcome::Written);
    QCOMPARE(slot->SlotFile, folder.filePath(QStringLiteral("2-Transcription.tab")));
    QCOMPARE(readAll(slot->SlotFile), transcriptionXml(*slot));

    // A file of that number in other letters is the slot's file, not a second one beside it.
    QVERIFY(QFile::rename(slot->SlotFile, folder.filePath(QStringLiteral("2-transcription.TAB"))));
    QCOMPARE(TranscriptionToXML(riff, *slot).outcome, WriteOutcome::Written);
    // Where file names are case-sensitive, writing to the usual spelling would leave two files for
    // one slot. The listing has to show just the existing one, with its spelling kept.
    QCOMPARE(folder.entryList(QDir::Files), QStringList{"2-transcription.TAB"});
    QCOMPARE(slot->SlotFile, folder.filePath(QStringLiteral("2-transcription.TAB")));
}

void TranscriptionFileTest::writerNeedsFolderAndSlot()
{
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 1);
    auto slot = std::make_shared<RiffSlot>();

    // A slot that is not the riff's has no number: nothing is written, not even "0-Transcription.tab".
    QCOMPARE(TranscriptionToXML(riff, *slot).outcome, WriteOutcome::NotInRiff);
    QVERIFY(QDir(riff.SongRiffFolder).isEmpty());

    riff.Slot << slot;
    // Kept aside because the loop points the riff at other folders, and the real one is checked at
    // the end.
    const QString folder = riff.SongRiffFolder;
    // Three ways to have no folder: no path, a path where nothing exists, and a path that is a
    // plain file. All give NoRiffFolder, and SlotFile stays empty.
    for (const QString &missing : {QString(), lib.path(QStringLiteral("3-RIFFS - ALL/9-Gone")),
                                   lib.writeFile(QStringLiteral("a file"), "x")}) {
        riff.SongRiffFolder = missing;
        const TranscriptionWriteResult result = TranscriptionToXML(riff, *slot);
        QCOMPARE(result.outcome, WriteOutcome::NoRiffFolder);
        QVERIFY(slot->SlotFile.isEmpty());
    }
    // The writer must not create a missing folder, or a riff that was moved or deleted would come
    // back as a folder with one file in it.
    QVERIFY(!QFileInfo::exists(lib.path(QStringLiteral("3-RIFFS - ALL/9-Gone"))));
    QVERIFY(QDir(folder).isEmpty());
}

void TranscriptionFileTest::failedWriteKeepsOldFile()
{
    test::TempLibrary lib;
    SongRiff riff = riffWithSlots(lib, 0);
    auto slot = std::make_shared<RiffSlot>();
    riff.Slot << slot;
    // Something that is no file stands where the slot's file goes.
    const QString blocker = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff 1/1-Transcription.tab"));
    const TranscriptionWriteResult result = TranscriptionToXML(riff, *slot);
    QCOMPARE(result.outcome, WriteOutcome::Failed);
    // The result names the target even on failure, so a caller can report it, while the slot's
    // SlotFile changes only when a file was really written.
    QCOMPARE(result.file, blocker);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(slot->SlotFile.isEmpty());
    QVERIFY(QFileInfo(blocker).isDir());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it; without that its meta-object code would be missing at link time.
LUMICORD_TEST_MAIN_CORE(TranscriptionFileTest)
#include "tst_file.moc"
