/*
 * Checks riff records, their export as rows, references to their folders and the list that holds
 * them. A row has its fields split by ";" and names the riff's folder by a Base64 reference
 * relative to a root, so the reference tests also cover text that would lead out of that root. The
 * database tests compare shared pointers, not contents: they ask which object sits at which place
 * after an open riff has been stored or one has been removed.
 */
#include "library/ItemReference.h"
#include "library/MiscHelpers.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// Sets just the two fields by which the database finds a riff; the rest keeps its defaults.
SongRiffPtr riffNamed(const QString &name, const QString &folder = QString())
{
    auto riff = std::make_shared<SongRiff>();
    riff->Name = name;
    riff->SongRiffFolder = folder;
    return riff;
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    void newRecordsStartEmpty();
    void unspecifiedDefaults();
    void totalHeightOfSlots();
    void rowString();
    void rowStringWithoutFolderOrRoot_data();
    void rowStringWithoutFolderOrRoot();
    void rowStringOfUndatedRiffShowsToday();
    void rowDates_data();
    void rowDates();
    void itemReferences_data();
    void itemReferences();
    void databaseTakesOpenRiff_data();
    void databaseTakesOpenRiff();
    void databaseRemovesByIdentityOrFolder();
    void databaseTellsCaseVariantsApart();
};

void RecordsTest::newRecordsStartEmpty()
{
    const SongRiff riff;
    QVERIFY(riff.Slot.isEmpty());
    // The date is optional, so a new record has none at all rather than an invalid one.
    QVERIFY(!riff.CreationDate);
    QCOMPARE(riff.FlagColor, 0);
    QVERIFY(riff.SongRiffFolder.isEmpty());

    const RiffSlot slot;
    // These two settings do not start at zero, so clearing a slot to zeros is not the same as
    // making a new one.
    QCOMPARE(slot.TranscriptionBeamSetting, 2);
    QCOMPARE(slot.TranscriptionBeatSplitSetting, 1);
    QCOMPARE(slot.TranscriptionBarSetting, 0);
    QCOMPARE(slot.Height, 0);
    QCOMPARE(slot.TranscriptionLineCount, 0);
    QVERIFY(!slot.IsBeingEdited && !slot.IsDraggingIcon && !slot.IsCountingDownToRecord);
    QVERIFY(slot.dragIcon.isNull());
}

void RecordsTest::unspecifiedDefaults()
{
    SongRiff riff;
    riff.Name = QStringLiteral("Riff 3");
    riff.SongRiffFolder = QStringLiteral("/lib/3-RIFFS - ALL/3-Riff 3");
    riff.CreationDate = QDate(2024, 1, 2);
    riff.FlagColor = 4;
    riff.Keywords = QStringLiteral("old");
    // The slot is there to show that the reset touches the characteristics only and drops no
    // slots.
    riff.Slot.append(std::make_shared<RiffSlot>());
    SetRiffCharacteristicsUnspecified(riff);

    // Each entry points to a text member of SongRiff, so a characteristic added to the list is
    // checked here without a change to the test.
    for (const Characteristic &c : riffCharacteristics())
        QCOMPARE(riff.*c.field, QStringLiteral("Unspecified"));
    QCOMPARE(riff.FlagColor, 0);
    QCOMPARE(riff.Keywords, QString());
    for (const QString *progression :
         {&riff.ProgressionString, &riff.ProgressionModifierString, &riff.ProgressionTimeSignatureString}) {
        // Twelve times "Unspecified" with 11 letters is 132, and the 11 commas between them make
        // 143. There is no comma at the end, or the split would give a thirteenth, empty part.
        QCOMPARE(progression->size(), 143);
        QCOMPARE(progression->split(QLatin1Char(',')), QStringList(12, QStringLiteral("Unspecified")));
    }
    // What identifies the riff (name, folder, date) and its slots must come through the reset
    // unchanged.
    QCOMPARE(riff.Name, QStringLiteral("Riff 3"));
    QCOMPARE(riff.SongRiffFolder, QStringLiteral("/lib/3-RIFFS - ALL/3-Riff 3"));
    QCOMPARE(riff.CreationDate, std::optional<QDate>(QDate(2024, 1, 2)));
    QCOMPARE(riff.Slot.size(), 1);
}

void RecordsTest::totalHeightOfSlots()
{
    SongRiff riff;
    QCOMPARE(riff.GetTotalHeightOfAllSlots(), 0);
    // 160 + 44 = 204; the sum covers the slots alone, with no gap added between them.
    for (const int height : {160, 44}) {
        auto slot = std::make_shared<RiffSlot>();
        slot->Height = height;
        riff.Slot.append(slot);
    }
    QCOMPARE(riff.GetTotalHeightOfAllSlots(), 204);
}

void RecordsTest::rowString()
{
    SongRiff riff;
    riff.Name = QStringLiteral("Blues Shuffle");
    riff.CreationDate = QDate(2023, 7, 4);
    riff.SongRiffFolder = QStringLiteral("/home/me/Lumicord/3-RIFFS - ALL/2-Blues Shuffle");
    riff.FlagColor = 2;
    SetRiffCharacteristicsUnspecified(riff);
    // The reset above puts the flag back to 0, so it has to be set after that call to show up in
    // the row.
    riff.FlagColor = 2;
    riff.Genre = QStringLiteral("Blues");
    riff.TonalCharacter = QStringLiteral("Dark");
    riff.Keywords = QStringLiteral("shuffle; swing"); // a ";" would shift every later field

    // The root is taken off before encoding, which keeps the reference usable when the whole
    // library folder moves.
    const QString reference = QString::fromLatin1(QByteArray("3-RIFFS - ALL/2-Blues Shuffle").toBase64());
    const QString row = riff.GetPropertiesAsRowString(QStringLiteral("/home/me/Lumicord"));
    QCOMPARE(row, "Blues Shuffle;2023-07-04;" + reference
                      + ";SongRiff;2;Blues;Unspecified;Unspecified;Unspecified;Unspecified;Unspecified;"
                        "Unspecified;Unspecified;Unspecified;Unspecified;Unspecified;Unspecified;Unspecified;"
                        "Unspecified;Unspecified;Dark;shuffle  swing");
    // Five leading fields, 16 characteristics and the keywords make 22. The ";" in the keywords
    // became a space, hence the two spaces in "shuffle  swing"; left as it was, it would have made
    // 23.
    QCOMPARE(row.split(QLatin1Char(';')).size(), 22);
    QCOMPARE(riff.Keywords, QStringLiteral("shuffle; swing")); // the record keeps its text
}

void RecordsTest::rowStringWithoutFolderOrRoot_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("root");

    QTest::newRow("no folder") << "" << "/lib";
    QTest::newRow("no root") << "/lib/3-RIFFS - ALL/1-x" << "";
    // A folder that is not below the root cannot be written relative to it, so it is treated like
    // a missing one.
    QTest::newRow("folder outside the root") << "/elsewhere/1-x" << "/lib";
}

void RecordsTest::rowStringWithoutFolderOrRoot()
{
    QFETCH(QString, folder);
    QFETCH(QString, root);
    SongRiff riff;
    riff.SongRiffFolder = folder;
    riff.CreationDate = QDate(2020, 1, 1);
    const QStringList fields = riff.GetPropertiesAsRowString(root).split(QLatin1Char(';'));
    QCOMPARE(fields.size(), 22);
    // The reference is empty but its place is kept, so the type and flag stay at indexes 3 and 4.
    QCOMPARE(fields.at(2), QString());
    QCOMPARE(fields.at(3), QStringLiteral("SongRiff"));
    QCOMPARE(fields.at(4), QStringLiteral("0"));
}

void RecordsTest::rowStringOfUndatedRiffShowsToday()
{
    const SongRiff riff;
    // The day is taken before and after the call, so the test also passes when midnight falls in
    // between.
    const QString before = MiscHelpers::sqlDate(QDate::currentDate());
    const QString date = riff.GetPropertiesAsRowString(QString()).section(QLatin1Char(';'), 1, 1);
    const QString after = MiscHelpers::sqlDate(QDate::currentDate());
    QVERIFY2(date == before || date == after, qPrintable(date));
    // Today's date is only put in the row; the record itself stays undated.
    QVERIFY(!riff.CreationDate);
}

void RecordsTest::rowDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << QDate(2026, 3, 7) << "2026-03-07";
    QTest::newRow("two-digit month and day") << QDate(1999, 12, 31) << "1999-12-31";
    // The year is padded to at least four digits, but a longer one is not cut, as the next row
    // shows.
    QTest::newRow("early year") << QDate(812, 1, 9) << "0812-01-09";
    QTest::newRow("five-digit year") << QDate(12345, 6, 1) << "12345-06-01";
    QTest::newRow("invalid") << QDate() << "0000-00-00";
}

void RecordsTest::rowDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(MiscHelpers::sqlDate(date), text);
}

void RecordsTest::itemReferences_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("path"); // empty: does not resolve

    // Must be the same root that itemReferences() passes when decoding.
    const QString root = QStringLiteral("/lib");
    const QString deep = QStringLiteral("/lib/3-RIFFS - ALL/12-A riff whose name is long enough to need two "
                                        "lines of Base64 text, ÄÖÜ");
    QTest::newRow("round trip") << encodeItemReference(QStringLiteral("/lib/3-RIFFS - ALL/1-x"), root)
                                << "/lib/3-RIFFS - ALL/1-x";
    // The reference spans more than one line, so decoding has to accept the line breaks that
    // encoding put in.
    QTest::newRow("long reference wrapped") << encodeItemReference(deep, root) << deep;
    QTest::newRow("the root itself") << encodeItemReference(root, root) << root;
    // This is valid Base64 of a readable path. It is refused because of where the path leads, not
    // because of its form.
    QTest::newRow("leads out of the root") << QString::fromLatin1(QByteArray("../etc/passwd").toBase64()) << "";
    // A check of the beginning alone would miss this one: the path starts inside the root, but its
    // two ".." steps come to "../x".
    QTest::newRow("leads out further down")
        << QString::fromLatin1(QByteArray("3-RIFFS - ALL/../../x").toBase64()) << "";
    QTest::newRow("absolute path") << QString::fromLatin1(QByteArray("/etc/passwd").toBase64()) << "";
    QTest::newRow("not Base64") << "***" << "";
    // The bytes ff and fe occur nowhere in UTF-8, so the text decodes from Base64 but is not a
    // path.
    QTest::newRow("not UTF-8") << QString::fromLatin1(QByteArray("\xff\xfe").toBase64()) << "";
    QTest::newRow("empty") << "" << "";
}

void RecordsTest::itemReferences()
{
    QFETCH(QString, reference);
    QFETCH(QString, path);
    // Encoded lines may have at most 76 characters. An empty reference splits into one empty line
    // and passes.
    for (const QString &line : reference.split(QLatin1Char('\n')))
        QVERIFY(line.size() <= 76);
    const auto decoded = decodeItemReference(reference, QStringLiteral("/lib"));
    // An empty expected path means that decoding must give no value, which is different from
    // giving an empty path.
    if (path.isEmpty())
        QVERIFY(!decoded);
    else
        QCOMPARE(decoded.value_or(QString()), path);
}

void RecordsTest::databaseTakesOpenRiff_data()
{
    QTest::addColumn<QString>("openName");
    QTest::addColumn<QString>("openFolder");
    QTest::addColumn<int>("replaced"); // index of the entry that becomes the open riff, -1 none

    // The database holds: 0 "Intro" in /l/1-Intro, 1 "Intro" in /l/2-Intro, 2 "Verse" in /l/3-Verse.
    QTest::newRow("same folder") << "Verse" << "/l/3-Verse" << 2;
    QTest::newRow("same name, other folder: the folder decides") << "Intro" << "/l/2-Intro" << 1;
    // Upper and lower case are ignored when no folder is spelt exactly alike.
    QTest::newRow("folder in other letter case") << "Intro" << "/L/2-INTRO" << 1;
    QTest::newRow("renamed riff still found by folder") << "Bridge" << "/l/3-Verse" << 2;
    // There is a "Verse" in the database, but once the open riff has a folder, its name is not
    // used as a second try.
    QTest::newRow("folder not in database") << "Verse" << "/l/4-Verse" << -1;
    // Only a riff without a folder, thus not yet saved, is looked up by name.
    QTest::newRow("no folder: name in other case") << "vERSE" << "" << 2;
    QTest::newRow("no folder, no name") << "" << "" << -1;
}

void RecordsTest::databaseTakesOpenRiff()
{
    QFETCH(QString, openName);
    QFETCH(QString, openFolder);
    QFETCH(int, replaced);

    SongRiffDatabase database;
    const QList<SongRiffPtr> entries{riffNamed(QStringLiteral("Intro"), QStringLiteral("/l/1-Intro")),
                                     riffNamed(QStringLiteral("Intro"), QStringLiteral("/l/2-Intro")),
                                     riffNamed(QStringLiteral("Verse"), QStringLiteral("/l/3-Verse"))};
    // The list entries keeps its own pointers, so the original objects can still be compared after
    // one has been replaced in the database.
    for (const SongRiffPtr &entry : entries)
        database.append(entry);
    const SongRiffPtr open = riffNamed(openName, openFolder);

    QCOMPARE(database.SaveSelectedSongRiffSettingsToSongRiffDatabase(open), replaced >= 0);
    QCOMPARE(database.size(), 3);
    // The open riff object itself takes the place of the old entry, and the order stays. With
    // replaced at -1 no index matches, so all three entries must be the original ones.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(database.at(i), i == replaced ? open : entries.at(i));
    QVERIFY(!database.SaveSelectedSongRiffSettingsToSongRiffDatabase(nullptr));
}

void RecordsTest::databaseRemovesByIdentityOrFolder()
{
    SongRiffDatabase database;
    const SongRiffPtr a = riffNamed(QStringLiteral("A"), QStringLiteral("/l/1-A"));
    const SongRiffPtr b = riffNamed(QStringLiteral("B"), QStringLiteral("/l/2-B"));
    const SongRiffPtr c = riffNamed(QStringLiteral("C"), QStringLiteral("/l/3-C"));
    database.append(a);
    database.append(b);
    database.append(c);

    QVERIFY(database.removeRiff(b.get()));
    // The second call finds nothing and says so, which shows that the first one really took the
    // entry out.
    QVERIFY(!database.removeRiff(b.get()));
    // The folder matches in spite of its letter case and the slash at its end.
    QVERIFY(database.removeRiffInFolder(QStringLiteral("/L/3-c/")));
    // An empty folder matches nothing; otherwise it could remove a riff that has no folder yet.
    QVERIFY(!database.removeRiffInFolder(QString()));
    QCOMPARE(database.riffs(), QList<SongRiffPtr>{a});
    database.clear();
    QCOMPARE(database.size(), 0);
}

void RecordsTest::databaseTellsCaseVariantsApart()
{
    // "2-foo" and "2-Foo" are two riffs: the one spelt exactly is taken, though the other comes first.
    SongRiffDatabase database;
    const SongRiffPtr lower = riffNamed(QStringLiteral("foo"), QStringLiteral("/l/2-foo"));
    const SongRiffPtr upper = riffNamed(QStringLiteral("Foo"), QStringLiteral("/l/2-Foo"));
    database.append(lower);
    database.append(upper);

    const SongRiffPtr open = riffNamed(QStringLiteral("Foo"), QStringLiteral("/l/2-Foo"));
    QVERIFY(database.SaveSelectedSongRiffSettingsToSongRiffDatabase(open));
    // The new object stands where upper was. Had the first match without regard to case been
    // taken, lower would be gone instead.
    QCOMPARE(database.riffs(), (QList<SongRiffPtr>{lower, open}));
    QVERIFY(database.removeRiffInFolder(QStringLiteral("/l/2-Foo")));
    QCOMPARE(database.riffs(), QList<SongRiffPtr>{lower});

    // Puts both variants back for the same check by name: without a folder, "Foo" must again pick
    // the second entry and not "foo".
    database.append(upper);
    const SongRiffPtr unsaved = riffNamed(QStringLiteral("Foo"), QString());
    QVERIFY(database.SaveSelectedSongRiffSettingsToSongRiffDatabase(unsaved));
    QCOMPARE(database.riffs(), (QList<SongRiffPtr>{lower, unsaved}));
}

LUMICORD_TEST_MAIN_CORE(RecordsTest)
#include "tst_records.moc"
