#include "beatkeeper/ClickMixer.h"

#include "TestMain.h"

#include <map>

using namespace lumicord;

namespace {

/// Sounds that are easy to recognise: `length` frames of the value velocity/100, the first frame
/// doubled; the right channel is the negative of the left. Pitch 0 makes no sound. Each request
/// makes a new sound that only its holders keep; the source counts where the sounds are freed.
class ShapedSounds final : public ClickSoundSource {
public:
    explicit ShapedSounds(int length) : mLength(length) {}

    std::shared_ptr<const ClickSound> sound(int pitch, int velocity) override
    {
        ++mRequests;
        if (pitch == 0)
            return nullptr;
        std::shared_ptr<ClickSound> s(new ClickSound, [this](const ClickSound *done) {
            ++mFreed;
            if (mRendering)
                ++mFreedWhileRendering;
            delete done;
        });
        ++mMade;
        s->left.assign(std::size_t(mLength), float(velocity) / 100.0f);
        s->left[0] *= 2;
        for (float v : s->left)
            s->right.push_back(-v);
        return s;
    }

    int mRequests = 0;
    int mMade = 0;
    int mFreed = 0;
    int mFreedWhileRendering = 0;
    bool mRendering = false; // set while the mixer renders

private:
    int mLength;
};

/// Renders `frames` frames in blocks of `block`; returns the left channel, checking the right.
/// `sounds`, when given, is told when the mixer renders.
std::vector<float> renderLeft(ClickMixer &mixer, int frames, int block, ShapedSounds *sounds = nullptr)
{
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        if (sounds)
            sounds->mRendering = true;
        mixer.render(left.data() + done, right.data() + done, n);
        if (sounds)
            sounds->mRendering = false;
    }
    for (std::size_t i = 0; i < left.size(); ++i)
        if (right[i] != -left[i])
            qFatal("channels differ at %zu", i);
    return left;
}

/// An output that lets the mixer go back a fixed number of frames, and renders nothing itself.
class FixedReplacer final : public ClickMixer::AheadReplacer {
public:
    explicit FixedReplacer(qint64 frames) : mFrames(frames) {}
    void replaceAhead(const std::function<void(qint64 frames)> &rewindAndReplan) override { rewindAndReplan(mFrames); }

private:
    qint64 mFrames;
};

// The frames whose value is not zero, as "frame=value*100" runs for compact comparison.
QStringList nonZero(const std::vector<float> &audio)
{
    QStringList out;
    for (std::size_t i = 0; i < audio.size(); ++i)
        if (audio[i] != 0.0f)
            out << QStringLiteral("%1=%2").arg(i).arg(qRound(audio[i] * 100));
    return out;
}

} // namespace

class ClickMixerTest : public QObject {
    Q_OBJECT
private slots:
    void clicksStartAtTheirFrame_data();
    void clicksStartAtTheirFrame();
    void retractTakesBackOnlyWhatHasNotStarted();
    void lateClickStartsAtOnce();
    void voicesAreBounded();
    void renderingFreesNothing();
    void goingBackReplacesWhatWasRendered_data();
    void goingBackReplacesWhatWasRendered();
};

void ClickMixerTest::clicksStartAtTheirFrame_data()
{
    QTest::addColumn<int>("block");
    QTest::newRow("blocks of 64") << 64;
    QTest::newRow("blocks of 7") << 7;
    QTest::newRow("one frame at a time") << 1;
    QTest::newRow("one block") << 200;
}

void ClickMixerTest::clicksStartAtTheirFrame()
{
    QFETCH(int, block);
    ShapedSounds sounds(3);
    ClickMixer mixer(1000, &sounds);
    mixer.schedule(5, 1, 10);
    mixer.schedule(63, 1, 20);
    mixer.schedule(64, 1, 30); // rings over the previous one
    mixer.schedule(100, 0, 50); // silent
    mixer.schedule(150, 1, 40);
    QCOMPARE(nonZero(renderLeft(mixer, 200, block)),
             QStringList({"5=20", "6=10", "7=10", "63=40", "64=80", "65=50", "66=30", "150=80", "151=40",
                          "152=40"}));
    QCOMPARE(mixer.renderPosition(), 200);
}

void ClickMixerTest::retractTakesBackOnlyWhatHasNotStarted()
{
    ShapedSounds sounds(3);
    ClickMixer mixer(1000, &sounds);
    mixer.schedule(10, 1, 10);
    mixer.schedule(40, 1, 20);
    mixer.schedule(70, 1, 30);
    const std::vector<float> first = renderLeft(mixer, 41, 41); // the click at 40 has started
    QCOMPARE(mixer.retractPending(), 1);
    QCOMPARE(mixer.retractPending(), 0);
    mixer.schedule(80, 1, 50);
    const std::vector<float> rest = renderLeft(mixer, 59, 59);
    QCOMPARE(nonZero(first), QStringList({"10=20", "11=10", "12=10", "40=40"}));
    QCOMPARE(nonZero(rest), QStringList({"0=20", "1=20", "39=100", "40=50", "41=50"})); // the ring of 40, then 80
}

void ClickMixerTest::lateClickStartsAtOnce()
{
    ShapedSounds sounds(2);
    ClickMixer mixer(1000, &sounds);
    renderLeft(mixer, 100, 100);
    mixer.schedule(50, 1, 10);
    QCOMPARE(nonZero(renderLeft(mixer, 10, 10)), QStringList({"0=20", "1=10"}));
}

void ClickMixerTest::voicesAreBounded()
{
    ShapedSounds sounds(1000);
    ClickMixer mixer(1000, &sounds);
    for (int i = 0; i < ClickMixer::kMaxVoices + 10; ++i)
        mixer.schedule(i, 1, 1);
    const std::vector<float> audio = renderLeft(mixer, 200, 64);
    // At most kMaxVoices sounds of 0.01 ring together (a sound's first frame is twice that).
    QCOMPARE(qRound(audio[199] * 100), ClickMixer::kMaxVoices);
    QVERIFY(qRound(*std::max_element(audio.begin(), audio.end()) * 100) <= ClickMixer::kMaxVoices + 1);
}

void ClickMixerTest::renderingFreesNothing()
{
    // The mixer holds the only reference to each sound: the sounds that end, the clicks beyond
    // the voices of a block and the voices ended for newer ones are all released, but never by
    // the renderer, which must not free memory.
    ShapedSounds sounds(500);
    {
        ClickMixer mixer(1000, &sounds);
        for (int i = 0; i < ClickMixer::kMaxVoices + 6; ++i)
            mixer.schedule(5, 1, i + 1);
        for (int i = 0; i < 10; ++i)
            mixer.schedule(100 + i, 1, i + 1);
        renderLeft(mixer, 400, 16, &sounds);
        mixer.schedule(700, 1, 1);
        QCOMPARE(mixer.retractPending(), 1);
        // Sounds that ended are kept as long as the mixer can go back over them.
        renderLeft(mixer, 1000 + ClickMixer::kRewindMilliseconds, 16, &sounds);
        QCOMPARE(sounds.mFreedWhileRendering, 0);
        mixer.releaseFinished();
        QCOMPARE(sounds.mFreed, sounds.mMade); // every sound has finished and is released
    }
    QCOMPARE(sounds.mFreed, ClickMixer::kMaxVoices + 6 + 10 + 1);
}

void ClickMixerTest::goingBackReplacesWhatWasRendered_data()
{
    // Sounds of 100 frames at 1000 frames a second; after going back, the mixer must render
    // exactly what it would have, had only the clicks begun before that point and the clicks
    // planned again been queued.
    QTest::addColumn<QList<int>>("clicks");   // queued first
    QTest::addColumn<int>("rendered");        // frames rendered before going back
    QTest::addColumn<int>("back");            // frames the output lets it go back
    QTest::addColumn<QList<int>>("replanned"); // queued again after going back
    QTest::addColumn<int>("taken");
    QTest::newRow("a click begun after the point is taken back") << QList<int>{10, 300} << 400 << 150 << QList<int>{} << 1;
    QTest::newRow("queued clicks are taken back with it")
        << QList<int>{10, 300, 500, 600} << 400 << 150 << QList<int>{} << 3;
    QTest::newRow("a sound ended since rings on from the point") << QList<int>{10} << 200 << 150 << QList<int>{} << 0;
    QTest::newRow("a sound ringing at the point rings on") << QList<int>{200} << 280 << 30 << QList<int>{} << 0;
    QTest::newRow("the clicks planned again sound at their frames")
        << QList<int>{10, 300} << 400 << 150 << QList<int>{260, 330} << 1;
    QTest::newRow("an output that holds nothing replaceable: queued clicks only")
        << QList<int>{10, 500} << 400 << 0 << QList<int>{450} << 1;
}

void ClickMixerTest::goingBackReplacesWhatWasRendered()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, rendered);
    QFETCH(int, back);
    QFETCH(QList<int>, replanned);
    QFETCH(int, taken);
    constexpr int kAfter = 300;
    ShapedSounds sounds(100);
    ClickMixer mixer(1000, &sounds);
    for (const int frame : clicks)
        mixer.schedule(frame, 1, 50);
    renderLeft(mixer, rendered, 16);
    FixedReplacer replacer(back);
    mixer.setAheadReplacer(&replacer);
    int takenBack = -1;
    mixer.retakeAhead([&](int n) {
        takenBack = n;
        for (const int frame : replanned)
            mixer.schedule(frame, 1, 70);
    });
    mixer.setAheadReplacer(nullptr);
    const int point = rendered - back;
    QCOMPARE(takenBack, taken);
    QCOMPARE(mixer.renderPosition(), qint64(point));
    const std::vector<float> after = renderLeft(mixer, kAfter, 16);

    ClickMixer reference(1000, &sounds);
    for (const int frame : clicks)
        if (frame < point)
            reference.schedule(frame, 1, 50);
    for (const int frame : replanned)
        reference.schedule(frame, 1, 70);
    const std::vector<float> whole = renderLeft(reference, point + kAfter, 16);
    QCOMPARE(nonZero(after), nonZero(std::vector<float>(whole.begin() + point, whole.end())));
}

LUMICORD_TEST_MAIN_CORE(ClickMixerTest)
#include "tst_mixer.moc"
