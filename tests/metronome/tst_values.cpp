/*
 * Checks the metronome's calculations against tables of input and expected result, with no window,
 * player process or real clock. Each test function is paired with one ending in _data, which Qt
 * Test calls first to fill the rows. The tempo rows centre on the range of 40 to 260 beats a
 * minute, taking values on the limits and just beyond them. The remaining rows fix the exact bytes
 * of the startup messages and the pitch number that belongs to each click sound.
 */
#include "metronome/MetronomeSettings.h"
#include "metronome/TempoEntry.h"

#include "TestMain.h"

#include <optional>

using namespace lumicord;

// Qt Test carries column values as meta types, so the optional types have to be declared before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)

class ValuesTest : public QObject {
    Q_OBJECT
private slots:
    void editedTempo_data();
    void editedTempo();
    void steppedTempo_data();
    void steppedTempo();
    void tapTempo_data();
    void tapTempo();
    void startupMessages_data();
    void startupMessages();
    void clickSounds_data();
    void clickSounds();
};

// The text keeps its tenths while the slider holds whole numbers, so "80.3" stays as typed with
// the slider at 80. Out-of-range input is replaced by the nearest limit, and input without a
// leading number ends at the minimum, as "" gives "40".
void ValuesTest::editedTempo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slider");
    QTest::newRow("above the range") << "300" << "260" << 260;
    QTest::newRow("just above") << "260.1" << "260" << 260;
    QTest::newRow("empty") << "" << "40" << 40;
    QTest::newRow("no number") << "." << "40" << 40;
    QTest::newRow("below the range") << "39.9" << "40" << 40;
    QTest::newRow("tenths kept") << "80.3" << "80.3" << 80;
    QTest::newRow("a half rounds up") << "80.5" << "80.5" << 81;
    QTest::newRow("whole") << "120" << "120" << 120;
    QTest::newRow("leading number only") << "96abc" << "96abc" << 96;
}

void ValuesTest::editedTempo()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, slider);
    // The namespace has to be written out: inside the class the plain name means the test function
    // itself, which hides the free function.
    const EditedTempo edited = lumicord::editedTempo(typed);
    QCOMPARE(edited.text, text);
    QCOMPARE(edited.slider, slider);
}

// "tenths" is a signed count of 0.1 steps. A whole result loses its decimal, so "80.9" goes up to
// "81", and an empty optional means that no step was possible, as at 260 going up.
void ValuesTest::steppedTempo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<std::optional<QString>>("stepped");
    QTest::newRow("up from the start") << "80.0" << 1 << std::optional<QString>("80.1");
    QTest::newRow("up to a whole number") << "80.9" << 1 << std::optional<QString>("81");
    QTest::newRow("ten tenths make one") << "80.1" << 1 << std::optional<QString>("80.2");
    QTest::newRow("up to the maximum") << "259.9" << 1 << std::optional<QString>("260");
    QTest::newRow("up at the maximum") << "260" << 1 << std::optional<QString>();
    QTest::newRow("down") << "81" << -1 << std::optional<QString>("80.9");
    QTest::newRow("down to the minimum") << "40.1" << -1 << std::optional<QString>("40");
    QTest::newRow("down at the minimum") << "40" << -1 << std::optional<QString>();
}

void ValuesTest::steppedTempo()
{
    QFETCH(QString, text);
    QFETCH(int, tenths);
    QFETCH(std::optional<QString>, stepped);
    QCOMPARE(lumicord::steppedTempo(text, tenths), stepped);
}

// The interval is in microseconds and the tempo is 60,000,000 divided by it. At 1,500,000 that is
// exactly 40; one microsecond more falls just under and gives nothing. At 230,770 it is about
// 259.999, while 230,769 gives about 260.0003 and is refused.
void ValuesTest::tapTempo_data()
{
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<std::optional<double>>("tempo");
    QTest::newRow("half a second") << qint64(500'000) << std::optional<double>(120.0);
    QTest::newRow("slowest") << qint64(1'500'000) << std::optional<double>(40.0);
    QTest::newRow("too slow") << qint64(1'500'001) << std::optional<double>();
    QTest::newRow("two seconds") << qint64(2'000'000) << std::optional<double>();
    QTest::newRow("fastest") << qint64(230'770) << std::optional<double>(60'000'000.0 / 230'770);
    QTest::newRow("too fast") << qint64(230'769) << std::optional<double>();
    QTest::newRow("same moment") << qint64(0) << std::optional<double>();
}

void ValuesTest::tapTempo()
{
    QFETCH(qint64, interval);
    QFETCH(std::optional<double>, tempo);
    // 5,000 seconds in microseconds, more than 32 bits can hold. Measured from 0 it would mean
    // 0.012 beats a minute, far below 40.
    const qint64 now = 5'000'000'000;
    // Optionals are compared exactly, without the tolerance QCOMPARE has for plain doubles, which
    // is why the "fastest" row writes out the division instead of a rounded result.
    QCOMPARE(lumicord::tapTempo(now, now - interval), tempo);
    // The first tap measures from 0, the start of the clock's count: never a tempo.
    QCOMPARE(lumicord::tapTempo(now, 0), std::optional<double>());
}

// Only the last two messages differ between the rows: the number before the slash becomes the
// beats per measure, so "12/8" sends 12, and the flag becomes Yes or No.
void ValuesTest::startupMessages_data()
{
    QTest::addColumn<QString>("timeSignature");
    QTest::addColumn<bool>("halfBeats");
    QTest::addColumn<QByteArray>("burst");
    QTest::newRow("as the window opens")
        << "4/4" << true
        << QByteArray("BeatsPerMinute,80\rPitch,85\rOneBeatVolume,127\rBeatVolume,65\rHalfBeatVolume,26\r"
                      "BeatsPerMeasure,4\rClickOnHalfBeats,Yes\r");
    QTest::newRow("12/8 without half beats")
        << "12/8" << false
        << QByteArray("BeatsPerMinute,80\rPitch,85\rOneBeatVolume,127\rBeatVolume,65\rHalfBeatVolume,26\r"
                      "BeatsPerMeasure,12\rClickOnHalfBeats,No\r");
}

void ValuesTest::startupMessages()
{
    QFETCH(QString, timeSignature);
    QFETCH(bool, halfBeats);
    QFETCH(QByteArray, burst);
    // Tempo, pitch and volumes are left at their defaults, so the expected bytes pin those
    // defaults down as well.
    MetronomeSettings settings;
    settings.timeSignature = timeSignature;
    settings.clickOnHalfBeats = halfBeats;
    QByteArray sent;
    // Joining the messages by index checks their order and their number along with their contents.
    for (int i = 0; i < kStartupMessageCount; ++i)
        sent += startupMessage(i, settings);
    QCOMPARE(sent, burst);
}

void ValuesTest::clickSounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pitch");
    // The position in this list is the index in the sound menu, so reordering the sounds would
    // change what a menu choice plays.
    const QList<QPair<QString, int>> expected{
        {"Click", 85}, {"Sticks", 37}, {"Woodblock", 76}, {"Kick", 35}, {"Snare", 38}, {"HiHat", 42},
        {"Ride", 59}, {"Cowbell", 56}, {"Tambourine", 54}, {"Brushes", 69}, {"Triangle", 81}, {"Bell", 68}};
    for (int i = 0; i < expected.size(); ++i)
        QTest::addRow("%d %s", i, qPrintable(expected[i].first)) << i << expected[i].first << expected[i].second;
}

void ValuesTest::clickSounds()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, pitch);
    QCOMPARE(QString::fromLatin1(kClickSounds[std::size_t(index)].name), name);
    QCOMPARE(clickSoundPitch(index), std::optional<int>(pitch));
    // Valid indexes run from 0 to 11; one step outside at either end gives an empty optional, not
    // a neighbouring pitch.
    QCOMPARE(clickSoundPitch(-1), std::optional<int>());
    QCOMPARE(clickSoundPitch(12), std::optional<int>());
}

LUMICORD_TEST_MAIN_CORE(ValuesTest)
#include "tst_values.moc"
