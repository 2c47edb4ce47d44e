/*
 * Renders drum notes from the installed General MIDI SoundFont through `DrumKitSounds` and
 * measures the samples. `initTestCase` loads one kit, which the other tests share. If the font is
 * missing it skips, and Qt Test then skips all tests of the class. One test compares the kit with
 * a note rendered here directly by FluidSynth and ended at once.
 */
#include "beatkeeper/DrumKitSounds.h"

#include "TestMain.h"

#include <QFile>

#include <fluidsynth.h>

#include <cmath>

using namespace lumicord;

namespace {

constexpr int kRate = 44100;

// Frames from the first sample to the last one louder than `level`.
std::size_t ringLength(const std::vector<float> &left, float level)
{
    // Stays 0 when no sample is louder, so silence gives a length of 1, not 0.
    std::size_t last = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::fabs(left[i]) > level)
            last = i;
    return last + 1;
}

// What the same note gives when it is ended at once, as a note-off right after the note-on does.
std::vector<float> renderWithImmediateNoteOff(int pitch, int velocity)
{
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    // Reverb and chorus would add a tail of their own and hide how early the note-off cuts the
    // note.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t *synth = new_fluid_synth(settings);
    const int font = fluid_synth_sfload(synth, QFile::encodeName(DrumKitSounds::defaultSoundFontPath()), 1);
    // Channel 9, counted from 0, is the MIDI drum channel, and bank 128 is where SoundFonts keep
    // their drum kits.
    fluid_synth_program_select(synth, 9, font, 128, 0);
    fluid_synth_noteon(synth, 9, pitch, velocity);
    fluid_synth_noteoff(synth, 9, pitch);
    // Four seconds, 176400 frames per side. Whatever still sounds after that is not measured.
    std::vector<float> left(std::size_t(kRate) * 4), right(left.size());
    fluid_synth_write_float(synth, int(left.size()), left.data(), 0, 1, right.data(), 0, 1);
    // The synth goes first, because it uses the settings for as long as it exists.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return left;
}

} // namespace

class DrumKitSoundsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyMenuSoundRings_data();
    void everyMenuSoundRings();
    void ringsLongerThanWithANoteOff();
    void velocityMakesItLouder();
    void silentNotesGiveNoSound();
    void missingSoundFontIsReported();

private:
    std::unique_ptr<DrumKitSounds> mKit;
};

void DrumKitSoundsTest::initTestCase()
{
    silenceFluidSynthLog();
    if (!QFile::exists(DrumKitSounds::defaultSoundFontPath()))
        QSKIP("the General MIDI SoundFont is not installed");
    QString error;
    mKit = DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), kRate, &error);
    QVERIFY2(mKit, qPrintable(error));
}

void DrumKitSoundsTest::everyMenuSoundRings_data()
{
    QTest::addColumn<int>("pitch");
    for (int pitch : {85, 37, 76, 35, 38, 42, 59, 56, 54, 69, 81, 68})
        QTest::addRow("note %d", pitch) << pitch;
}

void DrumKitSoundsTest::everyMenuSoundRings()
{
    QFETCH(int, pitch);
    const auto sound = mKit->sound(pitch, 127);
    QVERIFY(sound);
    QCOMPARE(sound->right.size(), sound->left.size());
    // It starts on its first sample and ends when it has died away, within the longest ring.
    QVERIFY(sound->left.front() != 0.0f || sound->right.front() != 0.0f);
    // More than 441 frames, a hundredth of a second, so a lone click of a few samples does not
    // count as a sound.
    QVERIFY(sound->frames() > std::size_t(kRate / 100));
    QVERIFY(sound->frames() <= std::size_t(DrumKitSounds::kLongestRingSeconds * kRate));
    // The last sample must be nearly silent, otherwise the sound was chopped off while still
    // ringing and would end with an audible click.
    QVERIFY(std::fabs(sound->left.back()) < 1e-3f);
    QCOMPARE(mKit->sound(pitch, 127), sound); // rendered once
}

void DrumKitSoundsTest::ringsLongerThanWithANoteOff()
{
    for (int pitch : {56, 59}) { // cowbell, ride cymbal
        const auto sound = mKit->sound(pitch, 127);
        QVERIFY(sound);
        const std::size_t cut = ringLength(renderWithImmediateNoteOff(pitch, 127), 1e-4f);
        // At least 2205 frames, 50 ms, beyond the cut note, so that a difference of a few samples
        // cannot pass as ringing on.
        QVERIFY2(ringLength(sound->left, 1e-4f) > cut + std::size_t(kRate / 20),
                 qPrintable(QStringLiteral("note %1 rings %2 frames, cut %3")
                                .arg(pitch).arg(ringLength(sound->left, 1e-4f)).arg(cut)));
    }
}

void DrumKitSoundsTest::velocityMakesItLouder()
{
    const auto peak = [](const ClickSound &s) {
        float p = 0;
        for (float v : s.left)
            p = std::max(p, std::fabs(v));
        return p;
    };
    // Pitch 85 with 127, 65 and 27 are the default pitch and volumes of `AppState`, so this also
    // shows that the three default clicks can be told apart by loudness.
    const auto loud = mKit->sound(85, 127);
    const auto middle = mKit->sound(85, 65);
    const auto soft = mKit->sound(85, 27);
    QVERIFY(loud && middle && soft);
    QVERIFY(peak(*loud) > peak(*middle));
    QVERIFY(peak(*middle) > peak(*soft));
    QVERIFY(peak(*soft) > 0);
}

void DrumKitSoundsTest::silentNotesGiveNoSound()
{
    // Velocity 0 means note-off in MIDI. The other two pitches lie just outside the range 0 to
    // 127. All three give null, which callers must be ready for.
    QVERIFY(!mKit->sound(85, 0));
    QVERIFY(!mKit->sound(-1, 100));
    QVERIFY(!mKit->sound(128, 100));
}

void DrumKitSoundsTest::missingSoundFontIsReported()
{
    QString error;
    QVERIFY(!DrumKitSounds::load(QStringLiteral("/nonexistent/none.sf2"), kRate, &error));
    // The message has to name the file, so that a user can see which font was looked for.
    QVERIFY(error.contains(QLatin1String("none.sf2")));
}

LUMICORD_TEST_MAIN_CORE(DrumKitSoundsTest)
#include "tst_sounds.moc"
