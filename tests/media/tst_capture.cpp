// Captures on GStreamer with the test sources: real movies and AIFF files, read back with
// GStreamer's discoverer and libsndfile.

#include "../shell/ShellFixture.h"

#include "media/MediaController.h"
#include "media/MoviePlayer.h"
#include "platform/FileItems.h"
#include "platform/ports/GstCapture.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "slots/SlotsController.h"
#include "slots/SlotCanvasButton.h"

#include "TestMain.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace lumicord;

namespace {

// What the discoverer finds in a movie.
struct MovieFacts {
    bool readable = false;
    QString videoCaps;
    int width = 0;
    int height = 0;
    QString audioCaps;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
    QString problem; ///< why the discoverer could not read it, for a failing test's message
};

// How many times longer than on an idle machine a wait may take: the runnable tasks per core over
// the last minute, at least 1. A sanitizer suite run beside other builds can reach 4 or more.
double machineLoadFactor()
{
    double load = 0;
    const int cores = std::max(1, QThread::idealThreadCount());
    return getloadavg(&load, 1) == 1 ? std::max(1.0, load / cores) : 1.0;
}

// Milliseconds an idle machine would need at most, scaled to the machine's load now.
int loadScaled(int milliseconds)
{
    return int(std::min(milliseconds * machineLoadFactor(), 10.0 * milliseconds));
}

MovieFacts discoverWithin(const QString &path, int seconds, GstDiscovererResult &result)
{
    MovieFacts facts;
    result = GST_DISCOVERER_ERROR;
    GError *error = nullptr;
    GstDiscoverer *discoverer = gst_discoverer_new(GstClockTime(seconds) * GST_SECOND, &error);
    if (!discoverer) {
        g_clear_error(&error);
        return facts;
    }
    gchar *uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri, &error);
    g_free(uri);
    facts.problem = QStringLiteral("%1 bytes, result %2: %3")
                        .arg(QFileInfo(path).size())
                        .arg(info ? int(gst_discoverer_info_get_result(info)) : -1)
                        .arg(error ? QString::fromUtf8(error->message) : QString());
    g_clear_error(&error);
    if (info)
        result = gst_discoverer_info_get_result(info);
    if (info && result == GST_DISCOVERER_OK) {
        facts.readable = true;
        facts.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
        GList *videos = gst_discoverer_info_get_video_streams(info);
        if (videos) {
            auto *video = GST_DISCOVERER_VIDEO_INFO(videos->data);
            facts.width = int(gst_discoverer_video_info_get_width(video));
            facts.height = int(gst_discoverer_video_info_get_height(video));
            GstCaps *caps = gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(video));
            gchar *text = gst_caps_to_string(caps);
            facts.videoCaps = QString::fromUtf8(text);
            g_free(text);
            gst_caps_unref(caps);
        }
        gst_discoverer_stream_info_list_free(videos);
        GList *audios = gst_discoverer_info_get_audio_streams(info);
        if (audios) {
            auto *audio = GST_DISCOVERER_AUDIO_INFO(audios->data);
            facts.sampleRate = int(gst_discoverer_audio_info_get_sample_rate(audio));
            facts.channels = int(gst_discoverer_audio_info_get_channels(audio));
            GstCaps *caps = gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(audio));
            gchar *text = gst_caps_to_string(caps);
            facts.audioCaps = QString::fromUtf8(text);
            g_free(text);
            gst_caps_unref(caps);
        }
        gst_discoverer_stream_info_list_free(audios);
    }
    if (info)
        gst_discoverer_info_unref(info);
    g_object_unref(discoverer);
    return facts;
}

// The discoverer reads a movie until it knows its streams; how long that takes depends on how
// busy the machine is. Its budget grows with the load, and a read that still ran out of time is
// made once more, with twice the time, saying why.
MovieFacts discover(const QString &path)
{
    const int seconds = loadScaled(60 * 1000) / 1000;
    GstDiscovererResult result;
    MovieFacts facts = discoverWithin(path, seconds, result);
    if (result != GST_DISCOVERER_TIMEOUT)
        return facts;
    qWarning("The discoverer ran out of its %d s reading %s (%s); once more with %d s.", seconds, qPrintable(path),
             qPrintable(facts.problem), 2 * seconds);
    return discoverWithin(path, 2 * seconds, result);
}

// Records for about `milliseconds` with a fresh capture and returns it still recording.
std::shared_ptr<MyGrabber> startTake(GstCapture &capture, const QString &movie, bool video)
{
    auto q = capture.newGrabber();
    if (!q->InitFrameBuffer(640, 480))
        return nullptr;
    q->InitGrabber();
    q->InitSound();
    if (q->LastError() != 0)
        return nullptr;
    if (video) {
        q->InitVideo();
        if (q->LastError() != 0)
            return nullptr;
    }
    q->VideoCompressor(QStringLiteral("avc1"));
    q->SetVideoChannelSize(0, 0, 640, 480);
    q->Prepare();
    q->StartPreview();
    q->Stop();
    q->SetDataOutput(movie, 1);
    q->StartRecord();
    return q->LastError() == 0 ? q : nullptr;
}

// Writes `seconds` of a test tone as a QuickTime movie of plain 16-bit sound; false when it fails.
bool writeSoundMovie(const QString &movie, int seconds)
{
    const QByteArray description =
        QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=44100 ! "
                       "audio/x-raw,format=S16LE,rate=44100,channels=1 ! qtmux ! filesink location=\"%2\"")
            .arg(seconds)
            .arg(movie)
            .toUtf8();
    GstElement *pipeline = gst_parse_launch(description.constData(), nullptr);
    if (!pipeline)
        return false;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *end = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool written = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}

} // namespace

class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        const QStringList missing = GstCapture::missingElements(CaptureSources::Test, true);
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("GStreamer elements missing: ") + missing.join(u' ')));
    }

    void videoTakeIsH264At640x480WithSound_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped") << true;
        QTest::newRow("dropped while recording, as when the window closes") << false;
    }
    void videoTakeIsH264At640x480WithSound()
    {
        QFETCH(bool, stopped);
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("1-Movie.mov"));
        GstCapture capture(CaptureSources::Test);
        auto q = startTake(capture, movie, true);
        QVERIFY(q);
        QSignalSpy frames(q.get(), &MyGrabber::NewFrame);
        QVERIFY(frames.wait(loadScaled(10000)));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(movie).size() > 64 * 1024, loadScaled(30000));
        QTest::qWait(1000);
        const QImage frame = q->CurrentFrame();
        QCOMPARE(frame.size(), QSize(640, 480));
        if (stopped)
            q->Stop();
        q.reset();

        const MovieFacts facts = discover(movie);
        QVERIFY(facts.readable);
        QVERIFY2(facts.videoCaps.startsWith(QLatin1String("video/x-h264")), qPrintable(facts.videoCaps));
        QCOMPARE(facts.width, 640);
        QCOMPARE(facts.height, 480);
        QVERIFY2(facts.audioCaps.startsWith(QLatin1String("audio/x-raw")), qPrintable(facts.audioCaps));
        QCOMPARE(facts.sampleRate, 44100);
        QCOMPARE(facts.channels, 1);
        QVERIFY(facts.seconds > 0.5);
    }

    void audioTakeBecomesAiff()
    {
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("5-Movie.mov"));
        const QString aiff = dir.filePath(QStringLiteral("5-Audio.aif"));
        GstCapture capture(CaptureSources::Test);
        auto q = startTake(capture, movie, false);
        QVERIFY(q);
        // A loaded machine may start the source late: the take runs on from its first sound.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(movie).size() > 64 * 1024, loadScaled(30000));
        QTest::qWait(1500);
        q->Stop();
        q.reset();
        const MovieFacts facts = discover(movie);
        QVERIFY(facts.readable);
        QVERIFY(facts.videoCaps.isEmpty());

        BackgroundProgress progress;
        const AiffExport result = capture.exportAiff(movie, aiff, progress);
        QCOMPARE(int(result.outcome), int(AiffExport::Outcome::Written));
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(aiff).constData(), SFM_READ, &info);
        QVERIFY(file);
        sf_close(file);
        QCOMPARE(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
        QCOMPARE(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        QCOMPARE(info.samplerate, 44100);
        QCOMPARE(info.channels, 1);
        // Opening a riff answers for such a take from its chunks, without the media framework.
        QVERIFY(isWholePcmAiff(aiff));
        QVERIFY(capture.movieOpens(aiff));
        // As long as the movie's sound, within a twentieth of a second.
        QVERIFY2(qAbs(double(info.frames) / 44100 - facts.seconds) < 0.05,
                 qPrintable(QStringLiteral("%1 frames, movie %2 s").arg(info.frames).arg(facts.seconds)));
        // Nothing but the two files: the temporary file was renamed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The window's takes on the real capture: a video take and an audio take end as their files
    // in the riff's folder and in their slots' players.
    void takesOfTheWindowEndAsFiles()
    {
        test::ShellFixture f;
        f.fakes.ports.capture = std::make_unique<GstCapture>(CaptureSources::Test);
        f.w().slotControls().CloseControlArraysOnStartup();
        QTemporaryDir folder;
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder.path();
        f.w().state().SelectedSongRiff = riff;
        MediaController &media = f.w().media();
        SlotControls &sc = f.w().slotControls();
        for (const bool video : {true, false}) {
            if (video)
                media.CreateVideoCaptureSlot();
            else
                media.CreateAudioCaptureSlot();
            const int n = f.w().state().SlotNumberBeingRecordedTo;
            SlotCanvasToggleButton *button = video ? sc.RecordVideoButton(n) : sc.RecordAudioButton(n);
            QVERIFY(button);
            const auto click = [&] {
                button->Value = !button->Value;
                if (video)
                    media.RecordVideoButton_Action(n);
                else
                    media.RecordAudioButton_Action(n);
            };
            click();
            for (int tick = 0; tick < 4; ++tick)
                media.RecordingCountdownTimer_Action();
            QVERIFY(f.w().state().IsRecording);
            // A loaded machine may take a while to start the sources: the take lasts a little
            // more than a second from the moment its sound and pictures reach the file.
            const QString recording = f.w().state().MovieFileBeingRecorded;
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 64 * 1024, loadScaled(30000));
            QTest::qWait(1200);
            click();
            QVERIFY(!f.w().state().IsRecording);
        }
        const QString movie = QDir(folder.path()).filePath(QStringLiteral("1-Movie.mov"));
        const QString aiff = QDir(folder.path()).filePath(QStringLiteral("2-Audio.aif"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"1-Movie.mov", "2-Audio.aif"}));
        QCOMPARE(riff->Slot.at(0)->SlotFile, movie);
        QCOMPARE(riff->Slot.at(1)->SlotFile, aiff);
        QCOMPARE(sc.SlotAudioPlayer(0)->movieFile(), movie);
        QCOMPARE(sc.SlotAudioPlayer(1)->movieFile(), aiff);
        const MovieFacts facts = discover(movie);
        QCOMPARE(facts.width, 640);
        QCOMPARE(facts.sampleRate, 44100);
        // A conversion that went wrong says so here first, with the window's message.
        QVERIFY2(f.fakes.messageDialog.requests().isEmpty(),
                 qPrintable(f.fakes.messageDialog.requests().value(0).message));
        const MovieFacts sound = discover(aiff);
        QVERIFY2(sound.readable, qPrintable(sound.problem));
        QCOMPARE(sound.sampleRate, 44100);
        QCOMPARE(sound.channels, 1);
    }

    // A take on a small disk that fills: the take stops on its own with the reason, its movie,
    // which cannot be finished, is removed, and the riff's other files keep every byte.
    void takeStopsWhenTheDiskFills()
    {
        QTemporaryDir root;
        const QByteArray mountPoint = QFile::encodeName(root.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=2m") != 0)
            QSKIP(qPrintable(QStringLiteral("A small disk cannot be mounted here: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        const QString folder = QDir(root.path()).filePath(QStringLiteral("1-Blues"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray note("{\\rtf1 a note of the riff}");
        {
            QFile file(QDir(folder).filePath(QStringLiteral("1-Note.rtf")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(note);
        }
        test::ShellFixture f;
        f.fakes.ports.capture = std::make_unique<GstCapture>(CaptureSources::Test);
        f.w().slotControls().CloseControlArraysOnStartup();
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder;
        f.w().state().SelectedSongRiff = riff;
        MediaController &media = f.w().media();
        media.CreateVideoCaptureSlot();
        const int n = f.w().state().SlotNumberBeingRecordedTo;
        SlotCanvasToggleButton *button = f.w().slotControls().RecordVideoButton(n);
        QVERIFY(button);
        button->Value = true;
        media.RecordVideoButton_Action(n);
        for (int tick = 0; tick < 4; ++tick)
            media.RecordingCountdownTimer_Action();
        QVERIFY(f.w().state().IsRecording);
        // Two megabytes of H.264 at two megabits a second: a few seconds, more on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(!f.w().state().IsRecording, 120000);

        const QList<MessageDialogRequest> requests = f.fakes.messageDialog.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().message, QStringLiteral("The disk is full (No space left on device)."));
        QVERIFY2(requests.first().explanation.startsWith(QLatin1String("The recording stopped. ")),
                 qPrintable(requests.first().explanation));
        QVERIFY(riff->Slot.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"1-Note.rtf"});
        QFile file(QDir(folder).filePath(QStringLiteral("1-Note.rtf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), note);
    }

    // Cancel during the conversion of a long take: the conversion stops, no AIFF and no part of
    // one is left, and the take stays the movie it was, untouched.
    void cancelledConversionKeepsTheMovie_data()
    {
        QTest::addColumn<qint64>("cancelAfterBytes");
        QTest::newRow("cancelled as it starts") << qint64(0);
        QTest::newRow("cancelled part way") << qint64(1);
    }
    void cancelledConversionKeepsTheMovie()
    {
        QFETCH(qint64, cancelAfterBytes);
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("3-Movie.mov"));
        // Ten minutes of sound: far more than is converted before the Cancel comes.
        QVERIFY(writeSoundMovie(movie, 600));
        const QByteArray before = [&] {
            QFile file(movie);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(before.size() > 50 * 1000 * 1000);
        test::ShellFixture f;
        f.fakes.ports.capture = std::make_unique<GstCapture>(CaptureSources::Test);
        f.fakes.progress.cancelAfter(cancelAfterBytes);
        QCOMPARE(f.w().media().ConvertMovieToAIF(movie), QString());
        QCOMPARE(f.fakes.progress.texts(), QStringList{"Converting the recording…"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"3-Movie.mov"});
        QFile file(movie);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        QVERIFY(f.fakes.messageDialog.requests().isEmpty());
    }

    void failedConversionLeavesNoFile_data()
    {
        QTest::addColumn<QByteArray>("movieBytes");
        QTest::addColumn<bool>("aiffThere");
        QTest::addColumn<int>("outcome");
        QTest::newRow("not a movie") << QByteArray("this is not a movie at all") << false
                                     << int(AiffExport::Outcome::ConversionFailed);
        QTest::newRow("no movie") << QByteArray() << false << int(AiffExport::Outcome::MovieUnreadable);
        QTest::newRow("an AIFF of that name is kept") << QByteArray("whatever") << true
                                                      << int(AiffExport::Outcome::ConversionFailed);
    }
    void failedConversionLeavesNoFile()
    {
        QFETCH(QByteArray, movieBytes);
        QFETCH(bool, aiffThere);
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("2-Movie.mov"));
        const QString aiff = dir.filePath(QStringLiteral("2-Audio.aif"));
        if (!movieBytes.isEmpty()) {
            QFile file(movie);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(movieBytes);
        }
        if (aiffThere) {
            QFile file(aiff);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier take");
        }
        GstCapture capture(CaptureSources::Test);
        BackgroundProgress progress;
        const AiffExport result = capture.exportAiff(movie, aiff, progress);
        QTEST(int(result.outcome), "outcome");
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.contains(QStringLiteral("2-Audio.aif")), aiffThere);
        QCOMPARE(left.size(), int(!movieBytes.isEmpty()) + int(aiffThere));
        if (aiffThere) {
            QFile file(aiff);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier take"));
        }
    }

    // Files that do not open as movies, as a user meets them: text, random bytes, an empty file and
    // a take cut off before its index. GStreamer reads each; the riff page shows the notice in place
    // of their players, while a take the capture made plays.
    void moviesThatDoNotOpenShowTheNotice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a recorded take") << "take" << true;
        QTest::newRow("a text file") << "text" << false;
        QTest::newRow("5,000 random bytes") << "random" << false;
        QTest::newRow("an empty file") << "empty" << false;
        QTest::newRow("a take cut off before its index") << "cut" << false;
    }
    void moviesThatDoNotOpenShowTheNotice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        if (mTake.isEmpty()) {
            // One real take for every row: a second and a half of the test picture and tone.
            GstCapture capture(CaptureSources::Test);
            const QString movie = mTakes.filePath(QStringLiteral("take.mov"));
            auto q = startTake(capture, movie, true);
            QVERIFY(q);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(movie).size() > 64 * 1024, loadScaled(30000));
            QTest::qWait(800);
            q->Stop();
            QFile file(movie);
            QVERIFY(file.open(QIODevice::ReadOnly));
            mTake = file.readAll();
        }
        QByteArray bytes;
        if (kind == QLatin1String("take"))
            bytes = mTake;
        else if (kind == QLatin1String("text"))
            bytes = "These are the chords of the bridge.\n";
        else if (kind == QLatin1String("random"))
            for (int i = 0; i < 5000; ++i)
                bytes.append(char(QRandomGenerator::global()->bounded(256)));
        else if (kind == QLatin1String("cut"))
            bytes = mTake.left(mTake.size() / 2);

        test::ShellFixture f;
        f.fakes.ports.capture = std::make_unique<GstCapture>(CaptureSources::Test);
        f.w().show();
        f.w().resize(QSize(1242, 843) + (f.w().size() - f.w().centralWidget()->size()));
        f.w().slotControls().CloseControlArraysOnStartup();
        QTemporaryDir folder;
        const QString movie = QDir(folder.path()).filePath(QStringLiteral("1-Movie.mov"));
        {
            QFile file(movie);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(f.fakes.ports.capture->movieOpens(movie), opens);

        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder.path();
        f.w().state().SelectedSongRiff = riff;
        f.w().riffSlots().OpenSlotContents(*riff);
        f.w().media().movieChecks().waitForChecks();
        QCoreApplication::processEvents();
        QCOMPARE(riff->Slot.size(), 1);
        QCOMPARE(riff->Slot.at(0)->SlotFile, movie);
        MoviePlayer *player = f.w().slotControls().SlotAudioPlayer(0);
        QCOMPARE(player->hasMovie(), opens);
        QCOMPARE(player->isHidden(), !opens);
        // The grey box stands where the player would, its first line centred in it.
        Canvas *page = f.w().controls().SlotList;
        const QImage shot = page->grab().toImage();
        const QRect box((page->width() - 640) / 2, 5, 640, 496);
        QCOMPARE(QColor(shot.pixel(box.left() + 10, box.top() + 10)) == QColor(0xC0, 0xC0, 0xC0), !opens);
        int ink = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top() + 80; y <= box.top() + 105; ++y)
                ink += QColor(shot.pixel(x, y)) == QColor(0x80, 0x80, 0x80);
        QCOMPARE(ink > 100, !opens);
        // The retake button offers the way out.
        QVERIFY(!f.w().slotControls().SlotEditButton(0)->isHidden());
    }

private:
    QTemporaryDir mTakes;
    QByteArray mTake;
};

LUMICORD_TEST_MAIN_WIDGETS(TestCapture)
#include "tst_capture.moc"
