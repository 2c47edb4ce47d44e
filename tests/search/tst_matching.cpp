/*
 * Checks how search criteria select riffs, using records built in memory and no library on disk.
 * Each table row fills a SearchCriteria, passes it with a small database to RiffsMeetingCriteria
 * and compares the folder names that come back, in database order. Criteria of different kinds
 * narrow the result together, and one left empty does not narrow it. The date text that the from
 * and to limits rely on is tested separately, in both directions.
 */
#include "search/SearchMatching.h"

#include "TestMain.h"

#include <QTest>

using namespace lumicord;

namespace {

// Builds a riff from a folder name such as "12-Intro": the folder keeps the number, while Name
// gets the text after the first hyphen, "Intro". Without a hyphen indexOf gives -1, so Name
// becomes the whole text. A riff made without a date stays undated.
SongRiffPtr riff(const QString &folder, std::optional<QDate> date = std::nullopt)
{
    auto r = std::make_shared<SongRiff>();
    SetRiffCharacteristicsUnspecified(*r);
    r->SongRiffFolder = QStringLiteral("/lib/3-RIFFS - ALL/") + folder;
    r->Name = folder.mid(folder.indexOf(QLatin1Char('-')) + 1);
    r->CreationDate = date;
    return r;
}

QStringList folderNames(const QList<SongRiffPtr> &riffs)
{
    QStringList names;
    for (const SongRiffPtr &r : riffs)
        names << r->SongRiffFolder.section(QLatin1Char('/'), -1);
    return names;
}

} // namespace

class TestMatching : public QObject {
    Q_OBJECT

private slots:
    // Two-digit years cover 1951 to 2050: 50 is the last year read as 20xx and 51 the first read
    // as 19xx. A day too large for its month falls back to the month's end, and a month or day
    // without digits counts as 1.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("09 is 2009") << "2/14/09" << QDate(2009, 2, 14);
        QTest::newRow("50 is 2050") << "01/01/50" << QDate(2050, 1, 1);
        QTest::newRow("51 is 1951") << "12/31/51" << QDate(1951, 12, 31);
        QTest::newRow("00 is 2000") << "06/15/00" << QDate(2000, 6, 15);
        QTest::newRow("day past the month's end") << "4/31/09" << QDate(2009, 4, 30);
        QTest::newRow("month and day without digits") << "x/y/09" << QDate(2009, 1, 1);
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseSearchDate(text), std::optional<QDate>(date));
        // The way back through searchDateText works for each row because its dates lie within the
        // span that two-digit years can express.
        QCOMPARE(parseSearchDate(searchDateText(date)), std::optional<QDate>(date));
    }

    void nameAndDates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"12-Intro", "3-Outro", "7-Slow blues", "8-Undated"};
        QTest::newRow("no criterion") << "" << "" << "" << all;
        // Name holds only "Intro" here, so the "1" can be found only in the folder name.
        QTest::newRow("leading number is part of the name") << "1" << "" << "" << QStringList{"12-Intro"};
        QTest::newRow("letter case ignored") << "BLUES" << "" << "" << QStringList{"7-Slow blues"};
        QTest::newRow("trailing blank kept") << "Slow " << "" << "" << QStringList{"7-Slow blues"};
        QTest::newRow("trailing blank needs a blank") << "blues " << "" << "" << QStringList{};
        // Both limits are inclusive, and a riff without a date passes them whatever they are. That
        // is why 8-Undated is still found when the limits are reversed.
        QTest::newRow("from keeps its own day and undated")
            << "" << "3/2/09" << "" << QStringList{"3-Outro", "7-Slow blues", "8-Undated"};
        QTest::newRow("from and to the same day") << "" << "3/2/09" << "3/2/09" << QStringList{"3-Outro", "8-Undated"};
        QTest::newRow("from after to") << "" << "3/3/09" << "3/2/09" << QStringList{"8-Undated"};
        QTest::newRow("to keeps its own day") << "" << "" << "3/2/09" << QStringList{"12-Intro", "3-Outro", "8-Undated"};
    }
    void nameAndDates()
    {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        const QList<SongRiffPtr> database{riff("12-Intro", QDate(2009, 3, 1)), riff("3-Outro", QDate(2009, 3, 2)),
                                          riff("7-Slow blues", QDate(2009, 3, 3)), riff("8-Undated")};
        SearchCriteria criteria;
        criteria.name = name;
        criteria.fromDate = from;
        criteria.toDate = to;
        const QList<SongRiffPtr> result = RiffsMeetingCriteria(database, criteria);
        QCOMPARE(folderNames(result), expected);
        for (const SongRiffPtr &r : result)
            QVERIFY(database.contains(r)); // the same records, not copies
    }

    void lists_data()
    {
        QTest::addColumn<QStringList>("genres");
        QTest::addColumn<QStringList>("moods");
        // Index of the progression list to fill, or -1 to leave all of them unused.
        QTest::addColumn<int>("progressionList");
        QTest::addColumn<QStringList>("progressionRows");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("expected");
        const QList<int> noFlags;
        // Genres compare as whole values without regard to letter case: "jazz" and "JAZZ" are both
        // found, but "Blues Rock" is not found by "Blues".
        QTest::newRow("whole values, either row") << QStringList{"Blues", "Jazz"} << QStringList{} << -1 << QStringList{}
                                                  << noFlags << QStringList{"1-a", "2-b", "3-c"};
        QTest::newRow("unspecified is a value") << QStringList{"Unspecified"} << QStringList{} << -1 << QStringList{}
                                                << noFlags << QStringList{"6-f"};
        QTest::newRow("empty value needs an empty row") << QStringList{""} << QStringList{} << -1 << QStringList{}
                                                        << noFlags << QStringList{"5-e"};
        // The genre "A*B" is found by the rows A and B in sequence, as if the chosen rows were
        // joined with asterisks.
        QTest::newRow("value with an asterisk spans two rows") << QStringList{"A", "B"} << QStringList{} << -1
                                                               << QStringList{} << noFlags << QStringList{"7-g"};
        // If either list were enough, the mood Sad would also bring in 4-d to 7-g.
        QTest::newRow("lists combine with and") << QStringList{"Blues"} << QStringList{"Sad"} << -1 << QStringList{}
                                                << noFlags << QStringList{"1-a"};
        // The list index combines a group of twelve with a cell: 3 is cell 3 of the chords, 12 is
        // 12 + 0, the first variant cell, and 35 is 24 + 11, the last time signature cell.
        QTest::newRow("chord list 3 tests the fourth cell") << QStringList{} << QStringList{} << 3 << QStringList{"G7"}
                                                            << noFlags << QStringList{"1-a"};
        // "C,F" has no fourth cell, so 2-b is found only when an empty row is chosen as well. The
        // riffs whose chord string is not set below stay out.
        QTest::newRow("short chord string needs an empty row")
            << QStringList{} << QStringList{} << 3 << QStringList{"G7", ""} << noFlags << QStringList{"1-a", "2-b"};
        QTest::newRow("variant list 12 tests the first cell") << QStringList{} << QStringList{} << 12 << QStringList{"maj7"}
                                                              << noFlags << QStringList{"3-c"};
        QTest::newRow("time list 35 tests the twelfth cell") << QStringList{} << QStringList{} << 35 << QStringList{"6/8"}
                                                             << noFlags << QStringList{"4-d"};
        // Flags 0 and 1 are alternatives. Only 2-b drops out, since its flag is set to 5 below.
        QTest::newRow("no flag and red") << QStringList{} << QStringList{} << -1 << QStringList{} << QList<int>{0, 1}
                                         << QStringList{"1-a", "3-c", "4-d", "5-e", "6-f", "7-g"};
    }
    void lists()
    {
        QFETCH(QStringList, genres);
        QFETCH(QStringList, moods);
        QFETCH(int, progressionList);
        QFETCH(QStringList, progressionRows);
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, expected);

        QList<SongRiffPtr> database;
        // Returns the shared pointer just stored, so the caller can go on setting fields of the
        // same record the search will see.
        const auto add = [&](const QString &folder, const QString &genre, const QString &mood) {
            database << riff(folder);
            database.last()->Genre = genre;
            database.last()->Mood = mood;
            return database.last();
        };
        add("1-a", "Blues", "Sad")->ProgressionString = "C,F,C,G7,C,F,C,G7,C,F,C,G7";
        add("2-b", "jazz", "Happy")->ProgressionString = "C,F";
        auto c = add("3-c", "JAZZ", "Calm");
        c->ProgressionModifierString = "maj7,,,,,,,,,,,";
        c->FlagColor = 1;
        add("4-d", "Blues Rock", "Sad")->ProgressionTimeSignatureString = "4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,6/8";
        add("5-e", "", "Sad");
        database.at(1)->FlagColor = 5;
        add("6-f", "Unspecified", "Sad");
        add("7-g", "A*B", "Sad");

        SearchCriteria criteria;
        // "Nothing" names no characteristic of a riff. Its criterion must be passed over,
        // otherwise no row here could find anything.
        criteria.characteristics << CharacteristicCriterion{"Genre", genres} << CharacteristicCriterion{"MOOD", moods}
                                 << CharacteristicCriterion{"Nothing", {"Blues"}};
        if (progressionList >= 0)
            criteria.progressions[progressionList] = progressionRows;
        criteria.flags = flags;
        QCOMPARE(folderNames(RiffsMeetingCriteria(database, criteria)), expected);
    }

    // Keywords are split at blanks and the empty pieces dropped, so blanks alone restrict nothing.
    // Each word must occur somewhere in the riff's keywords, in any order and as part of a longer
    // word too: "HAND" is found in "slowhand".
    void keywords_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two blanks between words") << "blues  slow" << QStringList{"1-a", "2-b"};
        QTest::newRow("substring") << "HAND" << QStringList{"2-b"};
        QTest::newRow("blanks only") << "   " << QStringList{"1-a", "2-b", "3-c"};
        QTest::newRow("every word required") << "slow jazz" << QStringList{};
    }
    void keywords()
    {
        QFETCH(QString, keywords);
        QFETCH(QStringList, expected);
        QList<SongRiffPtr> database{riff("1-a"), riff("2-b"), riff("3-c")};
        database[0]->Keywords = "slow blues in A";
        database[1]->Keywords = "slowhand blues";
        database[2]->Keywords = "jazz";
        SearchCriteria criteria;
        criteria.keywords = keywords;
        QCOMPARE(folderNames(RiffsMeetingCriteria(database, criteria)), expected);
    }
};

LUMICORD_TEST_MAIN_CORE(TestMatching)
#include "tst_matching.moc"
