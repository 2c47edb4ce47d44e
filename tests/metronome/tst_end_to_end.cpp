#include "MetronomeFixture.h"

#include "beatkeeper/ClickOnsets.h"
#include "library/Preferences.h"
#include "shell/TextField.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace lumicord;
using test::MetronomeFixture;

namespace {

constexpr int kRate = 44100;

// The two channels of a WAV file as beatkeeper writes it (16 bits, two channels, a 44-byte
// header), mixed to one; empty when the file is not one.
std::vector<float> readWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt "
        || qFromLittleEndian<quint16>(bytes.constData() + 22) != 2
        || qFromLittleEndian<quint32>(bytes.constData() + 24) != quint32(kRate)
        || qFromLittleEndian<quint16>(bytes.constData() + 34) != 16)
        return {};
    std::vector<float> samples;
    for (qsizetype at = 44; at + 4 <= bytes.size(); at += 4) {
        const float left = float(qFromLittleEndian<qint16>(bytes.constData() + at)) / 32767.0f;
        const float right = float(qFromLittleEndian<qint16>(bytes.constData() + at + 2)) / 32767.0f;
        samples.push_back(std::abs(left) > std::abs(right) ? left : right);
    }
    return samples;
}

// A click: where it starts and how loud it gets.
struct Click {
    qint64 start = 0;
    float peak = 0;
};

// Finds where the clicks start: a sample above the quiet level and well above the 10 ms before
// the click's own rise, so that a click is found on the ringing of the one before.
std::vector<Click> findClicks(const std::vector<float> &samples)
{
    constexpr float kFloor = 0.0005f;
    constexpr float kRise = 4.0f;
    constexpr qint64 kLookBack = kRate / 100;
    constexpr qint64 kRiseTime = 64;
    constexpr qint64 kShortest = kRate / 20;
    std::vector<Click> clicks;
    const qint64 n = qint64(samples.size());
    for (qint64 i = 0; i < n; ++i) {
        const float level = std::abs(samples[std::size_t(i)]);
        if (level < kFloor || (!clicks.empty() && i - clicks.back().start < kShortest))
            continue;
        float before = 0;
        for (qint64 k = std::max<qint64>(0, i - kRiseTime - kLookBack); k < i - kRiseTime; ++k)
            before = std::max(before, std::abs(samples[std::size_t(k)]));
        if (level < kRise * before)
            continue;
        Click click{i, 0};
        for (qint64 k = i; k < std::min(n, i + kShortest); ++k)
            click.peak = std::max(click.peak, std::abs(samples[std::size_t(k)]));
        clicks.push_back(click);
    }
    return clicks;
}

// The longest run of clicks that follow each other `interval` frames apart, give or take the
// few frames by which a click's start shows later on the ringing of a louder one.
std::vector<Click> longestRun(const std::vector<Click> &clicks, double interval)
{
    std::vector<Click> best;
    std::vector<Click> run;
    for (const Click &click : clicks) {
        if (!run.empty() && std::abs(double(click.start - run.back().start) - interval) > 30)
            run.clear();
        run.push_back(click);
        if (run.size() > best.size())
            best = run;
    }
    return best;
}

// Where the first accent of a run lies: its loudest clicks, one in six.
int accentOffset(const std::vector<Click> &run)
{
    const auto loudest = std::max_element(run.begin(), run.begin() + std::min<std::ptrdiff_t>(6, run.size()),
                                          [](const Click &a, const Click &b) { return a.peak < b.peak; });
    return int(loudest - run.begin());
}

// Three beats a bar with half beats: the first beat of each bar loudest, half beats softest,
// and the bars exactly six half beats apart.
void checkBars(const std::vector<Click> &run, double interval)
{
    const int first = accentOffset(run);
    float softestAccent = 1, loudestBeat = 0, softestBeat = 1, loudestHalf = 0;
    for (int i = 0; i < int(run.size()); ++i) {
        const int place = ((i - first) % 6 + 6) % 6;
        const float peak = run[std::size_t(i)].peak;
        if (place == 0)
            softestAccent = std::min(softestAccent, peak);
        else if (place % 2 == 0)
            loudestBeat = std::max(loudestBeat, peak), softestBeat = std::min(softestBeat, peak);
        else
            loudestHalf = std::max(loudestHalf, peak);
        if (place == 0 && i >= 6) {
            const qint64 bar = run[std::size_t(i)].start - run[std::size_t(i - 6)].start;
            QVERIFY2(std::abs(double(bar) - 6 * interval) <= 1, qPrintable(QStringLiteral("bar of %1 frames").arg(bar)));
        }
    }
    QVERIFY2(softestAccent > loudestBeat && softestBeat > loudestHalf,
             qPrintable(QStringLiteral("accents from %1, beats %2 to %3, half beats to %4")
                            .arg(softestAccent).arg(softestBeat).arg(loudestBeat).arg(loudestHalf)));
}

// How alike two stretches of 512 frames are: 1 for the same shape.
double similarity(const std::vector<float> &samples, qint64 a, qint64 b)
{
    double ab = 0, aa = 0, bb = 0;
    for (qint64 k = 0; k < 512; ++k) {
        const double x = samples[std::size_t(a + k)];
        const double y = samples[std::size_t(b + k)];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return ab / std::sqrt(aa * bb);
}

// The measured spacing of a run: the shortest and longest click to click, and the bar.
QString intervals(const std::vector<Click> &run)
{
    qint64 shortest = std::numeric_limits<qint64>::max(), longest = 0;
    for (std::size_t i = 1; i < run.size(); ++i) {
        shortest = std::min(shortest, run[i].start - run[i - 1].start);
        longest = std::max(longest, run[i].start - run[i - 1].start);
    }
    const int first = accentOffset(run);
    const qint64 bar = run[std::size_t(first + 6)].start - run[std::size_t(first)].start;
    return QStringLiteral("%1 clicks, %2 to %3 frames apart, bars of %4 frames (%5 ms)")
        .arg(run.size()).arg(shortest).arg(longest).arg(bar).arg(double(bar) * 1000.0 / kRate, 0, 'f', 3);
}

void press(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void clicksFollowTheWindow();
};

void EndToEndTest::clicksFollowTheWindow()
{
    QTemporaryDir scratch;
    const QString wav = scratch.filePath(QStringLiteral("clicks.wav"));
    auto f = std::make_unique<MetronomeFixture>(true);
    MetronomeLink &link = f->link();
    link.setProgram(qEnvironmentVariable("LUMICORD_BIN_DIR") + QStringLiteral("/beatkeeper"));
    link.setWavFile(wav);
    f->metronome().SetupMetronome();
    // Connected as soon as beatkeeper listens, rather than five seconds on.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(link.socketPath()), 30000);
    f->w().controls().metronomeInitializationTimer->stop();
    f->metronome().metronomeInitializationTimer_Action();
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 10000);
    // beatkeeper serves its socket once its sounds are loaded: a second connection is then
    // refused, so the clicks start as soon as Start is sent.
    QLocalSocket probe;
    probe.connectToServer(link.socketPath());
    QVERIFY(probe.waitForConnected(10000));
    QTRY_COMPARE_WITH_TIMEOUT(probe.state(), QLocalSocket::UnconnectedState, 60000);

    f->clickMetronomeButton();
    QVERIFY(f->waitForBurst());
    MetronomeWindow &window = *f->metronomeWindow();
    const MetronomeWindowControls &c = window.controls();

    // Three volumes that stand apart, each sent when its slider is let go.
    for (auto [slider, volume] : {std::pair{c.Slider3, 90}, std::pair{c.Slider4, 50}}) {
        slider->setSliderDown(true);
        slider->setSliderPosition(volume);
        slider->setSliderDown(false);
    }
    // 150 a minute, typed; three beats a bar, with half beats.
    c.BPM->setText(QStringLiteral("150"));
    QTest::keyClick(c.BPM, Qt::Key_Return);
    QCOMPARE(c.BeatSlider->value(), 150);
    c.PopupMenu1->setCurrentIndex(2);
    QTRY_VERIFY(!c.SendTempoTimer->isActive());
    press(c.SButton);
    QCOMPARE(c.SButton->text(), QStringLiteral("Stop"));
    QTest::qWait(3000);

    // 200 a minute on the slider, and the woodblock.
    c.BeatSlider->setValue(200);
    c.InstrumentSelector->setCurrentIndex(2);
    QTest::qWait(2500);
    press(c.SButton);
    QTest::qWait(500);

    // Closing Lumicord ends beatkeeper, which completes the file.
    QSignalSpy quit(&f->w(), &Window1::quitRequested);
    const qint64 pid = link.processId();
    const QString folder = link.folder();
    QVERIFY(!f->w().close());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!link.isRunning(), 10000);
    f.reset();
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QVERIFY(!QFileInfo::exists(folder));

    const std::vector<float> samples = readWav(wav);
    QVERIFY2(!samples.empty(), "no WAV file");
    const std::vector<Click> clicks = findClicks(samples);
    // Half beats at 150 and at 200 a minute, in frames.
    const std::vector<Click> first = longestRun(clicks, kRate * 60.0 / 150 / 2);
    const std::vector<Click> second = longestRun(clicks, kRate * 60.0 / 200 / 2);
    QVERIFY2(first.size() >= 9, qPrintable(QStringLiteral("%1 clicks at 150").arg(first.size())));
    QVERIFY2(second.size() >= 9, qPrintable(QStringLiteral("%1 clicks at 200").arg(second.size())));
    QVERIFY(first.back().start < second.front().start);
    checkBars(first, kRate * 60.0 / 150 / 2);
    checkBars(second, kRate * 60.0 / 200 / 2);
    if (QTest::currentTestFailed())
        return;

    // The same sound at the same volume is the same, sample for sample; the woodblock is not the click.
    const auto accent = [](const std::vector<Click> &run, int bar) { return run[accentOffset(run) + 6 * bar].start; };
    QVERIFY(similarity(samples, accent(first, 0), accent(first, 1)) > 0.999);
    QVERIFY(similarity(samples, accent(second, 0), accent(second, 1)) > 0.999);
    const double changed = similarity(samples, accent(first, 0), accent(second, 0));
    QVERIFY2(changed < 0.9, qPrintable(QString::number(changed)));
    // "Stop": nothing after it.
    QVERIFY(qint64(samples.size()) - clicks.back().start > kRate / 4);
    QCOMPARE(clicks.back().start, second.back().start);

    qInfo().noquote() << QStringLiteral("at 150/min: %1; at 200/min: %2; click against woodblock: %3")
                             .arg(intervals(first), intervals(second))
                             .arg(changed, 0, 'f', 3);
}

LUMICORD_TEST_MAIN_WIDGETS(EndToEndTest)
#include "tst_end_to_end.moc"
