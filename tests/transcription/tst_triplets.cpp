/*
 * Checks which columns get a triplet mark and which of them are joined in threes. The table writes
 * the elements as text, and the test builds a slot from them and compares the result as one
 * string: commas join the columns of one group, semicolons separate the marks, and a column on its
 * own is a single mark.
 */
#include "library/RiffSlot.h"
#include "transcription/layout/TripletColumns.h"

#include "LayoutTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

namespace {

/// Elements of one kind and row in each of the columns, in the long form.
QString repeated(const QString &kind, const QList<int> &columns, int row = 5)
{
    // The result has no separator at either end, so callers put "; " between it and further
    // elements.
    QStringList items;
    for (int column : columns)
        items << QStringLiteral("%1 %2/%3").arg(kind).arg(column).arg(row);
    return items.join(QLatin1String("; "));
}

} // namespace

class TripletsTest : public QObject {
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
};

void TripletsTest::lists_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("lists");

    const QString eighth = QStringLiteral("8th Triplet Note");
    const QString barAt6 = QStringLiteral("; Bar Line 6/18");
    QTest::newRow("no elements") << "" << "";
    QTest::newRow("no triplets") << "8th Note 0/5; Quarter Note 2/5; Bar Line 4/18" << "";
    QTest::newRow("a run before a bar line") << repeated(eighth, {0, 2, 4}) + barAt6 << "0,2,4";
    QTest::newRow("a run in the last columns: three single marks") << repeated(eighth, {0, 2, 4}) << "0; 2; 4";
    QTest::newRow("notes and rests of one value mix")
        << "Quarter Triplet Note 0/5; Quarter Triplet Rest 2/18; Quarter Triplet Note 4/5; Quarter Note 6/5"
        << "0,2,4";
    // The quarter in column 0 leaves two 8ths, too few for a group of three.
    QTest::newRow("values do not mix")
        << "Quarter Triplet Note 0/5; 8th Triplet Note 2/5; 8th Triplet Note 4/5; Quarter Note 6/5" << "0; 2; 4";
    QTest::newRow("six in a row") << repeated(eighth, {0, 2, 4, 6, 8, 10}) + QLatin1String("; Bar Line 12/18")
                                  << "0,2,4; 6,8,10";
    // Groups of three are taken from the left, so column 6 is left over and marked alone.
    QTest::newRow("four in a row") << repeated(eighth, {0, 2, 4, 6}) + QLatin1String("; Bar Line 8/18") << "0,2,4; 6";
    QTest::newRow("five in a row, away from the end")
        << repeated(eighth, {0, 2, 4, 6, 8}) + QLatin1String("; Bar Line 10/18; Quarter Note 12/5") << "0,2,4; 6; 8";
    QTest::newRow("X and slash forms are not marked")
        << repeated(QStringLiteral("8th Triplet X Note"), {0, 2, 4}) + barAt6 + QLatin1String("; 8th Triplet Slash Note 8/5")
        << "";
    QTest::newRow("a chord counts once")
        << "8th Triplet Note 0/5; 8th Triplet Note 2/5; 8th Triplet Note 2/7; 8th Triplet Note 4/5" + barAt6 << "0,2,4";
    // The note and the rest share value and column and give one mark. The quarter note is listed
    // last although its column comes first.
    QTest::newRow("a lone chord is marked once") << "16th Triplet Note 2/5; 16th Triplet Rest 2/18; Quarter Note 0/5" << "2";
    // Both values run through the same three columns, yet those columns appear in the result once.
    QTest::newRow("triplets of two values in the same columns")
        << repeated(eighth, {0, 2, 4}) + QLatin1String("; ") + repeated(QStringLiteral("Quarter Triplet Note"), {0, 2, 4}, 9)
               + barAt6
        << "0,2,4";
    QTest::newRow("letter case ignored") << repeated(QStringLiteral("8TH TRIPLET NOTE"), {0, 2, 4}) + barAt6 << "0,2,4";
    QTest::newRow("off the grid and odd columns are not marked")
        << "8th Triplet Note -2/5; 8th Triplet Note 3/5; 8th Triplet Note 70000/5; Quarter Note 4/5" << "";
    // Rows do not matter to a run: 30, 32 and 34 lie on rows 8, 9 and 8 and are still joined.
    // Columns 22 and 24 are just two before a plain 8th, so they stay single, and 38, 40 and 42
    // are joined because a note follows in column 44.
    QTest::newRow("twenty-three elements")
        << repeated(QStringLiteral("8th Note"), {0, 2}, 3) + QLatin1String("; ")
               + repeated(QStringLiteral("Quarter Triplet Note"), {4, 6, 8}, 3) + QLatin1String("; ")
               + repeated(eighth, {10, 12, 14}, 7) + QLatin1String("; 8th Note 16/3; 16th Triplet Note 18/11; ")
               + QLatin1String("8th Note 20/3; ") + repeated(eighth, {22, 24}, 3) + QLatin1String("; ")
               + repeated(QStringLiteral("8th Note"), {26, 28}, 3)
               + QLatin1String("; 8th Triplet Note 30/8; 8th Triplet Note 32/9; 8th Triplet Note 34/8; 8th Note 36/3; ")
               + repeated(eighth, {38, 40, 42}, 11) + QLatin1String("; 8th Note 44/3")
        << "4,6,8; 10,12,14; 18; 22; 24; 30,32,34; 38,40,42";
}

void TripletsTest::lists()
{
    QFETCH(QString, elements);
    QFETCH(QString, lists);
    const RiffSlot slot = notationSlot(elements);
    // Makes sure the long text was read in full before its result is judged. The check is tied to
    // the row's name, so renaming the row would silently skip it.
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("twenty-three elements"))
        QCOMPARE(slot.TranscriptionItem.size(), 23);
    // The order of the marks counts as well. An empty result joins to an empty string, which is
    // what the rows without marks expect.
    QCOMPARE(GetTripletColumnLists(slot).join(QLatin1String("; ")), lists);
}

LUMICORD_TEST_MAIN_CORE(TripletsTest)
#include "tst_triplets.moc"
