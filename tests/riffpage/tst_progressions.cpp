/*
 * Checks the built-in chord progressions as raw records and through lookup by name. The records
 * must equal a text file line by line, then each is split to check its shape: a category, a second
 * text field and three bands of twelve cells. The lookup rows give a name and the three bands that
 * find() must return for it.
 */
#include "riffpage/StandardProgressions.h"

#include "TestMain.h"

#include <QFile>

using namespace lumicord;

class ProgressionsTest : public QObject {
    Q_OBJECT
private slots:
    void golden();
    void cells();
    void lookup_data();
    void lookup();
};

void ProgressionsTest::golden()
{
    QFile file(qEnvironmentVariable("LUMICORD_SOURCE_DIR") + QStringLiteral("/tests/riffpage/standard_progressions.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after a final newline, so 51 counts records only.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(expected.size(), 51);
    QCOMPARE(StandardProgressions::records(), expected);
    QCOMPARE(StandardProgressions::categories(),
             (QStringList{"2-Chord", "3-Chord", "Classic Rock", "Blues", "Jazz", "50's", "Circle", "Minor"}));
}

void ProgressionsTest::cells()
{
    QMap<QString, int> perCategory;
    int withNoBreakSpace = 0;
    for (const QString &record : StandardProgressions::records()) {
        const QStringList fields = record.split(u';');
        QCOMPARE(fields.size(), 5);
        QVERIFY(StandardProgressions::categories().contains(fields.at(0)));
        ++perCategory[fields.at(0)];
        // contains() adds 0 or 1, so this counts records, not no-break spaces.
        withNoBreakSpace += fields.at(1).contains(QChar(0x00A0));
        for (int band = 2; band <= 4; ++band)
            QCOMPARE(fields.at(band).split(u',').size(), 12);
    }
    QCOMPARE(perCategory.value("Blues"), 13);
    QCOMPARE(perCategory.value("Jazz"), 12);
    QCOMPARE(perCategory.value("Minor"), 3);
    QCOMPARE(withNoBreakSpace, 6);
}

void ProgressionsTest::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chords");
    QTest::addColumn<QString>("modifiers");
    QTest::addColumn<QString>("times");
    // Pads three cells to the full twelve: "I,VII,IV" plus nine times ",None".
    const QString nine = QStringLiteral(",None,None,None,None,None,None,None,None,None");
    QTest::newRow("I - bVII - IV") << "I - bVII - IV" << "I,VII,IV" + nine << "None,b,None" + nine
                                   << "4/4,4/4,4/4" + nine;
    QTest::newRow("ii - V - I") << "ii - V - I" << "ii,V,I" + nine << "None,None,None" + nine << "4/4,4/4,4/4" + nine;
    QTest::newRow("with no-break spaces")
        << QStringLiteral("Im7\u00A0 V7\u00A0-\u00A0Imaj7") << "I,V,I" + nine << "m7,7,maj7" + nine
        << "2/4,2/4,2/4,2/4,2/4,2/4,2/4,2/4,None,None,None,None";
}

void ProgressionsTest::lookup()
{
    QFETCH(QString, name);
    const auto bands = StandardProgressions::find(name);
    // Has to pass before bands is dereferenced below.
    QVERIFY(bands);
    QFETCH(QString, chords);
    QCOMPARE(bands->chords, chords);
    QFETCH(QString, modifiers);
    QCOMPARE(bands->modifiers, modifiers);
    QFETCH(QString, times);
    QCOMPARE(bands->timeSignatures, times);
    // A near miss must give an empty result: "ii - V - I" becomes "ii - v - ix", which no record
    // may match.
    QVERIFY(!StandardProgressions::find(name.toLower() + QStringLiteral("x")));
}

LUMICORD_TEST_MAIN_CORE(ProgressionsTest)
#include "tst_progressions.moc"
