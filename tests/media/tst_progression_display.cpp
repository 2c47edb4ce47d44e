// The one-line progression shown on a collage tile.

#include "library/NamedStrings.h"
#include "library/Preferences.h"
#include "library/SongRiff.h"
#include "media/ProgressionDisplay.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// Twelve cells: the given ones first, the rest `filler`.
QString cells(QStringList given, const QString &filler)
{
    // Pads only: a list already longer than 12 would keep its length.
    while (given.size() < 12)
        given << filler;
    return given.join(QLatin1Char(','));
}

} // namespace

// Most rows give the chords and modifiers as short lists, which lines() pads and joins into the
// comma-separated form a riff stores. The filler words Unspecified and None mark empty cells and
// must not show in the line.
class TestProgressionDisplay : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("chords");
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<QString>("convention");
        QTest::addColumn<QString>("line");
        const QString roman = QStringLiteral("RomanNumeral");
        const QString letter = QStringLiteral("ChordLetter");
        // The convention decides the gap before a modifier: IV 7 here, F7 with chord letters. The
        // nine padded cells leave no trace.
        QTest::newRow("roman numerals, modifier apart")
            << QStringList{"I", "IV", "V"} << QStringList{"None", "7", "None"} << roman << "I | IV 7 | V";
        QTest::newRow("chord letters, modifier joined")
            << QStringList{"C", "F", "G"} << QStringList{"None", "7", "None"} << letter << "C | F7 | G";
        QTest::newRow("empty cells between, roman")
            << QStringList{"I", "Unspecified", "Unspecified", "Unspecified", "V"} << QStringList{} << roman << "I | V";
        // The numerals pass through as they are, so the convention governs the joining and not the
        // chord names.
        QTest::newRow("empty cells between, letters")
            << QStringList{"I", "Unspecified", "Unspecified", "Unspecified", "V"} << QStringList{} << letter << "I | V";
        QTest::newRow("no convention stored: apart")
            << QStringList{"I", "IV"} << QStringList{"m", "None"} << QString() << "I m | IV";
        QTest::newRow("nothing filled") << QStringList{} << QStringList{} << roman << "";
        // A modifier keeps its place in the line even though its chord is empty.
        QTest::newRow("modifier under an empty chord, letters")
            << QStringList{"C", "Unspecified", "G"} << QStringList{"None", "7", "None"} << letter << "C | 7 | G";
        // The space that sets a modifier apart stays when the chord is empty, which gives two
        // spaces after the bar.
        QTest::newRow("modifier under an empty chord, roman")
            << QStringList{"I", "Unspecified", "V"} << QStringList{"None", "7", "None"} << roman << "I |  7 | V";
        QTest::newRow("leading empty cells leave no separator")
            << QStringList{"Unspecified", "Unspecified", "IV", "V"} << QStringList{} << roman << "IV | V";
    }
    void lines()
    {
        QFETCH(QStringList, chords);
        QFETCH(QStringList, modifiers);
        QFETCH(QString, convention);
        // Both strings get 12 cells, because differing counts give an empty line.
        QTEST(displayProgression(cells(chords, "Unspecified"), cells(modifiers, "None"), convention), "line");
    }

    void differentCellCountsGiveNothing()
    {
        // Three chords against two modifiers cannot be paired, so nothing is shown, not even the
        // pairs that match.
        QCOMPARE(displayProgression(QStringLiteral("I,IV,V"), QStringLiteral("None,None"), QString()), QString());
    }

    void readsTheConventionOnEveryCall()
    {
        SongRiff riff;
        riff.ProgressionString = cells({"C", "F"}, "Unspecified");
        riff.ProgressionModifierString = cells({"None", "7"}, "None");
        // Fresh preferences hold no convention, so the first line comes out with the modifier
        // apart.
        Preferences::setPrefs(std::make_unique<NamedStrings>());
        QCOMPARE(CreateDisplayProgressionString(riff), QStringLiteral("C | F 7"));
        Preferences::Prefs().Set(QStringLiteral("ProgressionConvention"), QStringLiteral("ChordLetter"));
        // The riff is unchanged since the first call, so the new line shows that the preference is
        // read again and not remembered.
        QCOMPARE(CreateDisplayProgressionString(riff), QStringLiteral("C | F7"));
        // The preferences are global to the process, so they are taken away again before another
        // test runs.
        Preferences::setPrefs(nullptr);
    }
};

LUMICORD_TEST_MAIN_CORE(TestProgressionDisplay)
#include "tst_progression_display.moc"
