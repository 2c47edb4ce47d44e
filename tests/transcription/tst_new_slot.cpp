/*
 * Checks how a new transcription slot gets its settings from stored preference texts, and how it
 * then joins a riff and reaches the disk. The table-driven test calls
 * setNewTranscriptionSlotDefaults on a bare slot, with no riff or folder involved. The two other
 * tests go through CreateTranscriptionSlot: with a real riff folder the slot is appended and
 * written, with a missing folder it is appended but gets no file. Both compare the settings as one
 * line of text from describeSettings.
 */
#include "library/NamedStrings.h"
#include "library/SongRiff.h"
#include "transcription/model/NewTranscriptionSlot.h"
#include "transcription/model/TranscriptionGrid.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace lumicord;
using lumicord::test::describeSettings;
using lumicord::test::readAll;

class NewTranscriptionSlotTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsFromPreferences_data();
    void defaultsFromPreferences();
    void createdSlotIsAppendedAndSaved();
    void createdSlotWithoutFolderStaysInMemory();
};

void NewTranscriptionSlotTest::defaultsFromPreferences_data()
{
    QTest::addColumn<QString>("clefPreference"); // empty: not stored
    QTest::addColumn<QString>("linesPreference");
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("lines");

    QTest::newRow("nothing stored: treble") << "" << "" << 1 << 5;
    QTest::newRow("treble ignores lines") << "1" << "7" << 1 << 5;
    QTest::newRow("bass") << "2" << "4" << 2 << 5;
    QTest::newRow("tablature, lines unset") << "0" << "" << 0 << 6;
    // An asked count under 4 falls back to 6 and is not raised to 4. The fraction is cut off
    // before that check: 3.9 becomes 3 and gives 6, while 4.5 becomes 4 and is kept.
    QTest::newRow("tablature, 3 lines asked") << "0" << "3" << 0 << 6;
    QTest::newRow("tablature, 3.9 lines asked") << "0" << "3.9" << 0 << 6;
    QTest::newRow("tablature, negative") << "0" << "-4" << 0 << 6;
    QTest::newRow("tablature, 4") << "0" << "4" << 0 << 4;
    QTest::newRow("tablature, 4.5") << "0" << "4.5" << 0 << 4;
    QTest::newRow("tablature, 7") << "0" << "7" << 0 << 7;
    QTest::newRow("tablature, 9: no upper bound here") << "0" << "9" << 0 << 9;
    // 1e12 does not fit an int, so the count must stop at the largest int and not wrap round to
    // some other number.
    QTest::newRow("tablature, enormous") << "0" << "1e12" << 0 << std::numeric_limits<int>::max();
    // Text that is no number reads as 0, which is the tablature clef, so the lines preference
    // counts here.
    QTest::newRow("clef text without a number is tablature") << "Treble" << "5" << 0 << 5;
    QTest::newRow("clef with blanks before") << " 2" << "" << 2 << 5;
    QTest::newRow("unknown clef is kept") << "7" << "" << 7 << 5;
}

void NewTranscriptionSlotTest::defaultsFromPreferences()
{
    QFETCH(QString, clefPreference);
    QFETCH(QString, linesPreference);
    QFETCH(int, clef);
    QFETCH(int, lines);

    NamedStrings prefs;
    prefs.Set(QStringLiteral("DefaultClef"), clefPreference);
    prefs.Set(QStringLiteral("DefaultStaffLines"), linesPreference);
    RiffSlot slot;
    setNewTranscriptionSlotDefaults(slot, prefs);

    QCOMPARE(slot.TranscriptionClef, clef);
    QCOMPARE(slot.TranscriptionLineCount, lines);
    QCOMPARE(slot.Type, QStringLiteral("Transcription"));
    QCOMPARE(slot.Height, 160);
    // key 1, 4/4, automatic bar lines, beams by half-bar, notes split at beats
    QCOMPARE(describeSettings(slot).section(QLatin1Char(' '), 3), QStringLiteral("4 4 0 2 1"));
    QCOMPARE(slot.TranscriptionKey, 1);
    QVERIFY(slot.TranscriptionItem.isEmpty());
    QVERIFY(!slot.IsBeingEdited);
    QCOMPARE(slot.DisplayedTranscriptionToolPaletteNumber, 0);
    // Whatever the preferences hold, a staff is drawn with at least two lines.
    QVERIFY(TranscriptionGrid::drawableLineCount(slot) >= 2);
}

void NewTranscriptionSlotTest::createdSlotIsAppendedAndSaved()
{
    test::TempLibrary lib;
    SongRiff riff;
    riff.SongRiffFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/2-Blues"));
    // With three slots already in the riff the new one is the fourth, which is where the 4 in the
    // expected file name comes from.
    for (int i = 0; i < 3; ++i)
        riff.Slot << std::make_shared<RiffSlot>();
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DefaultClef"), "0");
    prefs.Set(QStringLiteral("DefaultStaffLines"), "4");

    const NewTranscriptionSlot created = CreateTranscriptionSlot(riff, prefs);
    QCOMPARE(riff.Slot.size(), 4);
    // The returned slot must be the same object as the one in the riff's list, not a copy of it.
    QCOMPARE(riff.Slot.last(), created.slot);
    QCOMPARE(created.write.outcome, TranscriptionWriteResult::Outcome::Written);
    const QString file = QDir(riff.SongRiffFolder).filePath(QStringLiteral("4-Transcription.tab"));
    QCOMPARE(created.slot->SlotFile, file);
    QCOMPARE(readAll(file), transcriptionXml(*created.slot));
    // The fields begin with clef 0, key 1 and 4 lines; the five after them are the fixed defaults
    // that the table test compares from field 3 on.
    QCOMPARE(describeSettings(*created.slot), QStringLiteral("0 1 4 4 4 0 2 1"));
    QVERIFY(!created.slot->IsBeingEdited);
    QVERIFY(created.slot->RiffFile.isEmpty()); // only slots opened from a file record the riff folder
}

void NewTranscriptionSlotTest::createdSlotWithoutFolderStaysInMemory()
{
    test::TempLibrary lib;
    SongRiff riff;
    // The path is only named here, not created, and the empty root checked at the end proves that
    // creating a slot does not bring the missing folder back.
    riff.SongRiffFolder = lib.path(QStringLiteral("3-RIFFS - ALL/5-Deleted meanwhile"));
    const NewTranscriptionSlot created = CreateTranscriptionSlot(riff, NamedStrings());
    QCOMPARE(created.write.outcome, TranscriptionWriteResult::Outcome::NoRiffFolder);
    QCOMPARE(riff.Slot.size(), 1);
    QCOMPARE(describeSettings(*created.slot), QStringLiteral("1 1 5 4 4 0 2 1"));
    QVERIFY(created.slot->SlotFile.isEmpty());
    QVERIFY(QDir(lib.root()).isEmpty());
}

LUMICORD_TEST_MAIN_CORE(NewTranscriptionSlotTest)
#include "tst_new_slot.moc"
