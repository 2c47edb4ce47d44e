/*
 * Checks two helpers that judge playback from its position: one notices that the position has
 * stopped moving, the other works out the real sample rate. `RenderWatch` keeps its memory between
 * calls, so each row of readings is played to a fresh watch in order of time. The rate function is
 * plain arithmetic on frames and microseconds.
 */
#include "beatkeeper/RenderWatch.h"

#include "TestMain.h"

using namespace lumicord;

class RenderWatchTest : public QObject {
    Q_OBJECT
private slots:
    void stalled_data();
    void stalled();
    void nominalSampleRate_data();
    void nominalSampleRate();
};

void RenderWatchTest::stalled_data()
{
    // Readings "ms:position", or "from-to/step:position" for one every step; the reading that
    // reports the stall, or none.
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("reported");

    QTest::newRow("moving") << QStringList{"0:0", "50:100", "100:200", "150:300", "200:400", "250:500", "300:600"}
                            << QString();
    QTest::newRow("moving in large blocks")
        << QStringList{"0:0", "50:0", "100:0", "150:8192", "200:8192", "250:8192", "300:8192", "350:16384"}
        << QString();
    // The wait counts from 50 ms, the first reading at position 100, so it is over at 250. The
    // readings after that must stay quiet.
    QTest::newRow("stops: reported once, 200 ms after it was first seen standing")
        << QStringList{"0:0", "50:100", "100:100", "150:100", "200:100", "250:100", "300:100", "350:100", "400:100"}
        << QStringLiteral("250:100");
    // The position changes at 240 ms, 190 ms after it was first seen, and the wait starts afresh
    // from there.
    QTest::newRow("moves again just in time")
        << QStringList{"0:0", "50:100", "100:100", "150:100", "200:100", "240:101", "290:101", "340:101"}
        << QString();
    // Between 100 and 400 ms nobody looked, so that gap proves nothing about playback. The wait
    // restarts at 400 and ends at 600, not at once because 350 ms have passed since 50.
    QTest::newRow("the watcher itself held up: the wait starts again")
        << QStringList{"0:0", "50:100", "100:100", "400:100", "450:100", "500:100", "550:100", "600:100"}
        << QStringLiteral("600:100");
    QTest::newRow("reported once even when it stops again")
        << QStringList{"0:0", "50:5", "150:5", "250:5", "300:6", "350:6", "450:6", "550:6"} << QStringLiteral("250:5");
    // The first reading is already 64, so having started means a change of position, not a
    // position above zero. After the move at 2950 the short limit applies, and 150 ms of standing
    // still do not reach it.
    QTest::newRow("slow to start: allowed 3 s before it first moves")
        << QStringList{"0-2900/50:64", "2950:2048", "3000-3100/50:2048"} << QString();
    QTest::newRow("never starts") << QStringList{"0-3100/50:0"} << QStringLiteral("3000:0");
}

void RenderWatchTest::stalled()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, reported);
    RenderWatch watch;
    QStringList reports;
    for (const QString &reading : readings) {
        const QString when = reading.section(QLatin1Char(':'), 0, 0);
        const qint64 position = reading.section(QLatin1Char(':'), 1).toLongLong();
        // For `0-2900/50:64` this gives from 0, to 2900, step 50 and position 64. A single reading
        // such as `50:100` has no range, so `to` equals `from` and the loop below runs once.
        const qint64 from = when.section(QLatin1Char('-'), 0, 0).toLongLong();
        const qint64 to = when.contains(QLatin1Char('-')) ? when.section(QLatin1Char('-'), 1).section(QLatin1Char('/'), 0, 0).toLongLong() : from;
        const qint64 step = when.contains(QLatin1Char('/')) ? when.section(QLatin1Char('/'), 1).toLongLong() : 1;
        for (qint64 ms = from; ms <= to; ms += step) {
            // The table is in milliseconds, while the watch takes microseconds.
            if (watch.stalled(position, ms * 1000))
                reports << QStringLiteral("%1:%2").arg(ms).arg(position);
        }
    }
    // Compares the whole list, so a second report fails the row just as a missing one does.
    QCOMPARE(reports, reported.isEmpty() ? QStringList() : QStringList{reported});
}

void RenderWatchTest::nominalSampleRate_data()
{
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<int>("rate");
    QTest::newRow("44.1 kHz") << qint64(17640) << qint64(400'000) << 44100;
    // 19213 frames in 0.4003 s are about 47996 a second, close enough to be taken as 48000.
    QTest::newRow("48 kHz where 44.1 kHz was asked") << qint64(19213) << qint64(400'300) << 48000;
    QTest::newRow("96 kHz, a little off") << qint64(97000) << qint64(1'000'000) << 96000;
    QTest::newRow("no usual rate") << qint64(30000) << qint64(1'000'000) << 0;
    // About 4 percent away from both neighbours. The nearest usual rate must not be picked at that
    // distance, while the 1 percent of the 96 kHz row is accepted.
    QTest::newRow("between 44.1 and 48 kHz") << qint64(46000) << qint64(1'000'000) << 0;
    QTest::newRow("nothing played") << qint64(0) << qint64(400'000) << 0;
    // Without elapsed time there is no rate to work out, and the answer is 0, the same as for an
    // unusual rate.
    QTest::newRow("no time") << qint64(100) << qint64(0) << 0;
}

void RenderWatchTest::nominalSampleRate()
{
    QFETCH(qint64, frames);
    QFETCH(qint64, microseconds);
    QFETCH(int, rate);
    // The namespace is needed: inside this class the plain name means the test slot, which hides
    // the function.
    QCOMPARE(lumicord::nominalSampleRate(frames, microseconds), rate);
}

LUMICORD_TEST_MAIN_CORE(RenderWatchTest)
#include "tst_watch.moc"
