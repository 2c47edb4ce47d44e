/*
 * Checks the riff header's menu choices as plain text, without a window. A twelve-cell progression
 * is held as three parallel comma-separated strings (chords, modifiers, time signatures), and one
 * choice may have to change more than one of them. The table-driven progression test therefore
 * fills a SongRiff, makes one call to applyProgressionChoice() and compares all three strings, so
 * a change that spills into the wrong string fails too. The remaining tests cover which menu items
 * get a check mark, which characters typed text keeps, and how a date is written.
 */
#include "library/SongRiff.h"
#include "riffpage/HeaderChoices.h"
#include "riffpage/RiffHeaderPainter.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

QString cells(const QString &first, int count, const QString &rest)
{
    QStringList list;
    for (int i = 0; i < 12; ++i)
        list << (i < count ? first : rest);
    return list.join(QLatin1Char(','));
}

// Columns count from 1, so column 3 is list[2]. The index is not checked here: the column must lie
// within the string's cells.
QString withCell(QString string, int column, const QString &text)
{
    QStringList list = string.split(QLatin1Char(','));
    list[column - 1] = text;
    return list.join(QLatin1Char(','));
}

} // namespace

class HeaderChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void progression_data();
    void progression();
    void checks();
    void shortString();
    void filter_data();
    void filter();
    void dates_data();
    void dates();
};

void HeaderChoicesTest::progression_data()
{
    // Row 1 is the chords, 2 the modifiers and 3 the time signatures.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after"); // chords, modifiers, time signatures

    const QString I = cells(QStringLiteral("I"), 12, {});
    const QString seven = cells(QStringLiteral("7"), 12, {});
    const QString four = cells(QStringLiteral("4/4"), 12, {});
    QTest::newRow("a chord resets its modifier")
        << 1 << 3 << "IV" << QStringList{withCell(I, 3, "IV"), withCell(seven, 3, "None"), four};
    QTest::newRow("an unspecified chord leaves it unspecified")
        << 1 << 3 << "Unspecified" << QStringList{withCell(I, 3, "Unspecified"), withCell(seven, 3, "Unspecified"), four};
    // None in cell 5 clears that cell and the seven after it in all three strings, so only cells 1
    // to 4 keep their values.
    QTest::newRow("a None chord ends the progression")
        << 1 << 5 << "None"
        << QStringList{cells("I", 4, "None"), cells("7", 4, "None"), cells("4/4", 4, "None")};
    // NONE counts as None and is stored in that spelling. Cell 12 has no cells after it, so one
    // cell changes in each string.
    QTest::newRow("none in other case") << 1 << 12 << "NONE"
                                        << QStringList{withCell(I, 12, "None"), withCell(seven, 12, "None"),
                                                       withCell(four, 12, "None")};
    QTest::newRow("a modifier alone") << 2 << 1 << "m" << QStringList{I, withCell(seven, 1, "m"), four};
    QTest::newRow("a time signature alone") << 3 << 7 << "3/4" << QStringList{I, seven, withCell(four, 7, "3/4")};
}

void HeaderChoicesTest::progression()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    SongRiff riff;
    // This start must stay equal to I, seven and four in progression_data(), because the expected
    // strings are edits of those.
    riff.ProgressionString = cells(QStringLiteral("I"), 12, {});
    riff.ProgressionModifierString = cells(QStringLiteral("7"), 12, {});
    riff.ProgressionTimeSignatureString = cells(QStringLiteral("4/4"), 12, {});
    applyProgressionChoice(riff, row, column, text);
    QCOMPARE(riff.ProgressionString, after.at(0));
    QCOMPARE(riff.ProgressionModifierString, after.at(1));
    QCOMPARE(riff.ProgressionTimeSignatureString, after.at(2));
}

void HeaderChoicesTest::checks()
{
    const auto checked = [](const QList<PopupMenuItem> &items) {
        QStringList texts;
        for (const PopupMenuItem &item : items)
            if (item.checked)
                texts << item.text;
        return texts;
    };
    // Four commas make five items: the gap between two commas stays in the menu as an item with
    // empty text, at index 3. Compared without case, Rock checks both Rock and rock.
    const QString list = QStringLiteral("Unspecified,Rock,rock,,Jazz");
    const auto insensitive = headerChoiceItems(list, QStringLiteral("Rock"), Qt::CaseInsensitive);
    QCOMPARE(insensitive.size(), 5);
    QCOMPARE(insensitive.at(3).text, QString());
    QCOMPARE(checked(insensitive), (QStringList{"Rock", "rock"}));
    QCOMPARE(checked(headerChoiceItems(QStringLiteral("I,i,IV"), QStringLiteral("i"), Qt::CaseSensitive)),
             QStringList{"i"});
}

void HeaderChoicesTest::shortString()
{
    // A hand-edited progression of three cells: no cell is written past its end.
    SongRiff riff;
    riff.ProgressionString = QStringLiteral("I,IV,V");
    riff.ProgressionModifierString = QStringLiteral("7,7,7");
    riff.ProgressionTimeSignatureString = QStringLiteral("4/4,4/4,4/4");
    applyProgressionChoice(riff, 1, 8, QStringLiteral("vi"));
    QCOMPARE(riff.ProgressionString, QStringLiteral("I,IV,V"));
    // None in cell 2 runs to the string's real end, cells 2 and 3, and does not fill it up to
    // twelve. A cell wrongly added to the modifiers or time signatures by the call for cell 8
    // would also show in these comparisons.
    applyProgressionChoice(riff, 1, 2, QStringLiteral("None"));
    QCOMPARE(riff.ProgressionString, QStringLiteral("I,None,None"));
    QCOMPARE(riff.ProgressionModifierString, QStringLiteral("7,None,None"));
    QCOMPARE(riff.ProgressionTimeSignatureString, QStringLiteral("4/4,None,None"));
}

void HeaderChoicesTest::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // Spaces stay, while the listed separators, tabs and line breaks vanish with nothing in their
    // place. A comma left in would turn one choice into two, since headerChoiceItems() cuts its
    // list at commas.
    QTest::newRow("plain") << "Surf Rock" << "Surf Rock";
    QTest::newRow("comma") << "a,b" << "ab";
    QTest::newRow("quote") << "\"x\"" << "x";
    QTest::newRow("semicolon") << "a;b" << "ab";
    QTest::newRow("pasted lines") << "one\r\ntwo\tthree" << "onetwothree";
}

void HeaderChoicesTest::filter()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(filterChoiceText(text), kept);
}

void HeaderChoicesTest::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("March") << QDate(2009, 3, 5) << "March 5, 2009";
    QTest::newRow("December") << QDate(1999, 12, 31) << "December 31, 1999";
    QTest::newRow("none") << QDate() << "";
}

void HeaderChoicesTest::dates()
{
    QFETCH(QDate, date);
    // The expected month names are English even under a German default locale, so text that
    // followed the default locale would fail on March.
    QLocale::setDefault(QLocale(QLocale::German));
    // The table writes "no date" as an invalid QDate; it is passed on as nullopt and must give an
    // empty text.
    const std::optional<QDate> value = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    QFETCH(QString, text);
    QCOMPARE(GetDisplayDateStringFromDate(value), text);
    QLocale::setDefault(QLocale::c());
}

LUMICORD_TEST_MAIN_CORE(HeaderChoicesTest)
#include "tst_header_choices.moc"
