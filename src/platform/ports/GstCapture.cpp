/*
 * Previews and records camera and microphone through GStreamer pipelines, tells whether a movie
 * can be played, and converts a take's sound to AIFF. Pipelines are built as text from shared
 * fragments, and the element names in that text let later code find the file sink and the preview
 * and tie an error to a device. GStreamer's threads pass frames and errors to the grabber's thread
 * by queued calls, with locks and atomics around what both sides use. InitSound(), InitVideo() and
 * SetDataOutput() have to come before StartRecord(), which builds only the branches they made
 * possible.
 */
#include "platform/ports/GstCapture.h"

#include "platform/FileItems.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>
#include <sndfile.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumicord {

namespace {

constexpr int GenericError = -1;

bool gstreamerReady()
{
    // The result of the first call is kept for the whole process, a failure included. C++ runs
    // this initialiser once even when several threads arrive together, as movieOpens() callers
    // may.
    static const bool ready = [] {
        GError *error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return ok;
    }();
    return ready;
}

bool hasElement(const char *name)
{
    GstElementFactory *factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    // The lookup hands over a reference, given back at once because only the factory's existence
    // matters.
    gst_object_unref(factory);
    return true;
}

// True when the device monitor finds a device of this class ("Audio/Source", "Video/Source").
bool deviceAvailable(const char *deviceClass)
{
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    bool found = false;
    if (gst_device_monitor_start(monitor)) {
        // The list and a reference to each device belong to the caller, hence the full free. An
        // empty GList is a null pointer, so the null test is the whole answer; a monitor that
        // cannot start counts as no device.
        GList *devices = gst_device_monitor_get_devices(monitor);
        found = devices != nullptr;
        g_list_free_full(devices, gst_object_unref);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
    return found;
}

// The sources are named, so that an error can say which device failed.
QString videoSource(CaptureSources sources)
{
    return sources == CaptureSources::Test ? QStringLiteral("videotestsrc name=camera is-live=true pattern=ball")
                                           : QStringLiteral("v4l2src name=camera");
}

QString soundSource(CaptureSources sources)
{
    if (sources == CaptureSources::Test)
        return QStringLiteral("audiotestsrc name=microphone is-live=true wave=sine freq=440 volume=0.3");
    // missingElements() makes the same choice between the two sound sources, so both have to
    // change together.
    return hasElement("pulsesrc") ? QStringLiteral("pulsesrc name=microphone")
                                  : QStringLiteral("autoaudiosrc name=microphone");
}

// The first error waiting on the pipeline's bus, or an empty text.
QString pendingError(GstElement *pipeline, int *code = nullptr)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    // The filtered pop throws away messages of other kinds that it meets on the way. exportAiff()
    // can afford that because it learns of the end of the stream from its sink, not from the bus.
    GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message)
        return QString();
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    // Codes are handed on as negative numbers: an error code of 9 becomes -9. Without an error
    // `code` is not written, so the caller's preset value stands.
    if (code)
        *code = error ? -qAbs(error->code) : GenericError;
    if (error)
        g_error_free(error);
    gst_message_unref(message);
    return text;
}

// The part of the capture an element belongs to, by the names the pipelines give their sources
// and their file; an element inside a source (autoaudiosrc's) belongs to it.
CapturePart partOf(GstObject *element)
{
    CapturePart part = CapturePart::Other;
    GstObject *at = element ? GST_OBJECT(gst_object_ref(element)) : nullptr;
    // Climbs from the element to its parents until a known name turns up. The parent's reference
    // is taken before the child's is released, so one is held at each step. An error from the
    // muxer climbs past the pipeline to null and stays Other.
    while (at && part == CapturePart::Other) {
        const char *name = GST_OBJECT_NAME(at);
        if (name && std::strcmp(name, "microphone") == 0)
            part = CapturePart::Microphone;
        else if (name && std::strcmp(name, "camera") == 0)
            part = CapturePart::Camera;
        else if (name && std::strcmp(name, "out") == 0)
            part = CapturePart::MovieFile;
        GstObject *parent = gst_object_get_parent(at);
        gst_object_unref(at);
        at = parent;
    }
    if (at)
        gst_object_unref(at);
    return part;
}

// What a pipeline's error means to the user, in words: which device or file failed and how.
QString reasonOf(GstMessage *message)
{
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    CaptureFailure failure = CaptureFailure::Running;
    // Codes have a meaning only within their domain, since other domains use the same numbers.
    // Errors from elsewhere, and resource errors not listed here, stay Running.
    if (error && error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
        case GST_RESOURCE_ERROR_NO_SPACE_LEFT:
            failure = CaptureFailure::DiskFull;
            break;
        case GST_RESOURCE_ERROR_NOT_FOUND:
        case GST_RESOURCE_ERROR_BUSY:
        case GST_RESOURCE_ERROR_OPEN_READ:
        case GST_RESOURCE_ERROR_OPEN_WRITE:
        case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
        case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
        case GST_RESOURCE_ERROR_SETTINGS:
            failure = CaptureFailure::Opening;
            break;
        default:
            break;
        }
    }
    const QString text = captureFailureText(partOf(GST_MESSAGE_SRC(message)), failure,
                                            error ? QString::fromUtf8(error->message) : QString());
    if (error)
        g_error_free(error);
    return text;
}

// Owns at most one pipeline, for preview or for recording, and each start takes down the one
// before. onBusMessage() and onSample() run on GStreamer's threads; the other methods use
// mPipeline, mRecording and mFailed without a lock, so they belong on the grabber's own thread.
class GstGrabber final : public MyGrabber {
public:
    explicit GstGrabber(CaptureSources sources)
        : mSources(sources)
    {
    }

    // The pipeline's callbacks hold a bare pointer to this object, so it has to be gone before the
    // members they use are destroyed.
    ~GstGrabber() override
    {
        // A take dropped while it records still ends as a complete movie.
        stopPipeline();
    }

    bool InitFrameBuffer(int width, int height) override
    {
        if (width <= 0 || height <= 0)
            return false;
        // Only the size is kept, for the caps of the next pipeline; onSample() makes a new image
        // for each frame.
        mWidth = width;
        mHeight = height;
        return true;
    }

    void InitGrabber() override { mLastError = gstreamerReady() ? 0 : GenericError; }

    void InitSound() override
    {
        mHasSound = gstreamerReady() && GstCapture::missingElements(mSources, false).isEmpty()
            && (mSources == CaptureSources::Test || deviceAvailable("Audio/Source"));
        // A missing GStreamer element is reported as NoDeviceError too, just like a missing
        // device. Test sources skip the device search.
        mLastError = mHasSound ? 0 : NoDeviceError;
    }

    void InitVideo() override
    {
        // With `true` the list still holds the muxer and the sound elements, so video also counts
        // as absent when one of those is not installed.
        mHasVideo = gstreamerReady() && GstCapture::missingElements(mSources, true).isEmpty()
            && (mSources == CaptureSources::Test || deviceAvailable("Video/Source"));
        mLastError = mHasVideo ? 0 : NoDeviceError;
    }

    int LastError() const override { return mLastError; }

    void VideoCompressor(const QString &code) override
    {
        // The encoder is fixed in StartRecord(), so the code is checked but not stored.
        mLastError = code == QLatin1String("avc1") ? 0 : GenericError;
    }

    void SetVideoChannelSize(int, int, int width, int height) override
    {
        // A size that is not positive leaves the earlier one in force, since the caps need a real
        // size.
        if (width > 0 && height > 0) {
            mWidth = width;
            mHeight = height;
        }
    }

    void Prepare() override { mLastError = gstreamerReady() ? 0 : GenericError; }

    void StartPreview() override
    {
        // Stopping comes before the test for video, so that a grabber without a picture still ends
        // whatever was running.
        stopPipeline();
        // An audio take shows no picture: nothing to preview.
        if (!mHasVideo)
            return;
        startPipeline(videoChain() + QStringLiteral(" ! ") + previewBranch());
    }

    void Stop() override { stopPipeline(); }

    // The name is read at the next StartRecord(); a recording already running keeps its file.
    void SetDataOutput(const QString &file, int) override { mOutput = file; }

    void StartRecord() override
    {
        stopPipeline();
        if (mOutput.isEmpty() || (!mHasVideo && !mHasSound)) {
            mLastError = GenericError;
            return;
        }
        QStringList parts;
        // The muxer has a part of its own, and each branch ends in `mux.` to link to it by name. A
        // take with sound alone therefore uses the same muxer and gets a movie with one sound
        // track.
        parts << QStringLiteral("qtmux name=mux ! filesink name=out");
        if (mHasVideo) {
            parts << videoChain() + QStringLiteral(" ! tee name=t");
            parts << QStringLiteral("t. ! ") + previewBranch();
            // Each branch behind the tee starts with a queue and so runs on its own thread. The
            // parser is needed because the encoder puts out H.264 as a byte stream, while the
            // muxer takes it in the packaged form used in movie files.
            parts << QStringLiteral("t. ! queue ! videoconvert ! video/x-raw,format=I420 ! openh264enc bitrate=2000000 "
                                    "! h264parse ! queue ! mux.");
        }
        if (mHasSound) {
            parts << soundSource(mSources)
                    + QStringLiteral(" ! audioconvert ! audioresample ! "
                                     "audio/x-raw,format=S16LE,rate=44100,channels=1 ! queue ! mux.");
        }
        // The flag is set only after a good start because it makes stopPipeline() wait for the end
        // of the stream. A start that failed is taken down without that wait.
        if (startPipeline(parts.join(QLatin1Char(' ')), mOutput))
            mRecording = true;
    }

    QImage CurrentFrame() const override
    {
        // The lock needs to cover only the copy. QImage shares its pixels, and onSample() replaces
        // mFrame with a new image instead of painting into it, so a frame handed out does not
        // change later.
        QMutexLocker lock(&mFrameLock);
        return mFrame;
    }

    QString AskAudioSettings() override
    {
        if (!mHasSound)
            return QStringLiteral("No sound input is in use.");
        // The first word of the source's description is its element: "pulsesrc name=microphone"
        // gives "pulsesrc".
        return QStringLiteral("Sound input: %1, 16-bit, 44,100 Hz, mono.").arg(soundSource(mSources).section(u' ', 0, 0));
    }

    QString AskVideoSettings() override
    {
        if (!mHasVideo)
            return QStringLiteral("No video input is in use.");
        return QStringLiteral("Video input: %1, %2 x %3 at 30 frames a second, H.264.")
            .arg(videoSource(mSources).section(u' ', 0, 0))
            .arg(mWidth)
            .arg(mHeight);
    }

private:
    QString videoChain() const
    {
        // The converters let the fixed caps hold whatever the device delivers: videoscale fits the
        // size, and videorate repeats or drops frames to reach 30 a second.
        return videoSource(mSources)
            + QStringLiteral(" ! videoconvert ! videoscale ! videorate ! video/x-raw,width=%1,height=%2,framerate=30/1")
                  .arg(mWidth)
                  .arg(mHeight);
    }

    static QString previewBranch()
    {
        // Only the newest picture matters here: the queue keeps two buffers and the sink one, and
        // both drop older ones, so a slow window does not hold up the recording behind the same
        // tee. BGRx matches the bytes of QImage's Format_RGB32 on little-endian machines, which
        // lets onSample() copy rows as they are.
        return QStringLiteral("queue leaky=downstream max-size-buffers=2 ! videoconvert ! video/x-raw,format=BGRx ! "
                              "appsink name=preview sync=false max-buffers=1 drop=true");
    }

    // Callers stop the old pipeline first, because mPipeline is overwritten here without being
    // released.
    bool startPipeline(const QString &description, const QString &output = QString())
    {
        GError *error = nullptr;
        GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
        // The parser can report an error and still return a partly built pipeline, so both are
        // released.
        if (error) {
            g_error_free(error);
            if (pipeline)
                gst_object_unref(pipeline);
            mLastError = GenericError;
            return false;
        }
        if (!output.isEmpty()) {
            GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
            // The path is set as a property and not written into the description, where spaces or
            // quotes would need escaping.
            g_object_set(sink, "location", QFile::encodeName(output).constData(), nullptr);
            gst_object_unref(sink);
        }
        // An audio take has no preview branch and skips this block.
        if (GstElement *preview = gst_bin_get_by_name(GST_BIN(pipeline), "preview")) {
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = &GstGrabber::onSample;
            gst_app_sink_set_callbacks(GST_APP_SINK(preview), &callbacks, this, nullptr);
            gst_object_unref(preview);
        }
        // Stored before the state change, because the failure path below takes the pipeline down
        // through this member.
        mPipeline = pipeline;
        // An error while the capture runs (a full disk, a device gone) is told on this
        // grabber's thread at once; the pipeline's own thread only passes it on.
        GstBus *bus = gst_element_get_bus(pipeline);
        {
            // Cleared before the handler is attached, so that an error of the previous pipeline is
            // not told as this one's.
            QMutexLocker lock(&mErrorLock);
            mFirstError.clear();
        }
        gst_bus_set_sync_handler(bus, &GstGrabber::onBusMessage, this, nullptr);
        gst_object_unref(bus);
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            // A device that cannot be opened fails here: the window hears why, in words.
            QString reason;
            {
                // The handler runs at once on the thread that posts the message, so a cause posted
                // during the state change is already here.
                QMutexLocker lock(&mErrorLock);
                reason = mFirstError;
            }
            if (reason.isEmpty())
                reason = captureFailureText(CapturePart::Other, CaptureFailure::Opening, QString());
            mLastError = GenericError;
            // This raises the generation, so the call that onBusMessage() may have queued for the
            // same error finds itself outdated and Failed is raised once, from the line below.
            // That call is queued too, so the caller gets its return value before the signal.
            stopPipeline();
            QMetaObject::invokeMethod(this, [this, reason] { emit Failed(reason); }, Qt::QueuedConnection);
            return false;
        }
        mLastError = 0;
        return true;
    }

    void stopPipeline()
    {
        if (!mPipeline)
            return;
        // Errors of a pipeline being taken down are not news.
        GstBus *ownBus = gst_element_get_bus(mPipeline);
        gst_bus_set_sync_handler(ownBus, nullptr, nullptr, nullptr);
        gst_object_unref(ownBus);
        // Calls still queued by onBusMessage() carry the old number and do nothing when they run.
        ++mGeneration;
        if (mRecording && !mFailed) {
            // The muxer writes the movie's index only when the end of the stream reaches it.
            gst_element_send_event(mPipeline, gst_event_new_eos());
            GstBus *bus = gst_element_get_bus(mPipeline);
            // The wait ends with the end of the stream, with an error or after 10 seconds. An
            // error can reach the bus only because the handler, which drops errors, was detached
            // above.
            GstMessage *message = gst_bus_timed_pop_filtered(
                bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
            if (message)
                gst_message_unref(message);
            gst_object_unref(bus);
        }
        // Going to the null state ends the streaming threads, so no callback uses this object
        // afterwards. GStreamer also requires that state before the last reference is released.
        gst_element_set_state(mPipeline, GST_STATE_NULL);
        gst_object_unref(mPipeline);
        mPipeline = nullptr;
        // Both flags describe the pipeline just released, so the next one starts without them.
        mRecording = false;
        mFailed = false;
    }

    // Runs on the pipeline's streaming threads: an error is handed to the grabber's thread.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
            return GST_BUS_PASS;
        auto *self = static_cast<GstGrabber *>(data);
        const QString reason = reasonOf(message);
        {
            QMutexLocker lock(&self->mErrorLock);
            // Later errors often only follow from the first, so its text is the one kept.
            if (self->mFirstError.isEmpty())
                self->mFirstError = reason;
        }
        // The number ties the error to its pipeline. If it is raised at generation 4 and Stop()
        // runs before the queued call, the call compares 4 with 5 and returns.
        const quint64 generation = self->mGeneration.load();
        QMetaObject::invokeMethod(
            self,
            [self, reason, generation] {
                // Only the first error of the pipeline still running counts.
                if (generation != self->mGeneration.load() || !self->mPipeline || self->mFailed)
                    return;
                // Set first so that stopPipeline() skips its wait for the end of the stream; that
                // call clears it again. The signal comes last, when the grabber is ready for
                // another start.
                self->mFailed = true;
                self->stopPipeline();
                emit self->Failed(reason);
            },
            Qt::QueuedConnection);
        return GST_BUS_DROP;
    }

    static GstFlowReturn onSample(GstAppSink *sink, gpointer data)
    {
        auto *self = static_cast<GstGrabber *>(data);
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstVideoInfo info;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
            && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const int width = GST_VIDEO_INFO_WIDTH(&info);
            const int height = GST_VIDEO_INFO_HEIGHT(&info);
            const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
            // The whole plane has to lie within the mapped buffer before rows are read: 640 x 480
            // with a stride of 2,560 needs 1,228,800 bytes. Rows are copied one at a time because
            // the stride may be longer than the four bytes per pixel that are used.
            if (width > 0 && height > 0 && gsize(stride) * gsize(height) <= map.size) {
                QImage frame(width, height, QImage::Format_RGB32);
                for (int y = 0; y < height; ++y)
                    memcpy(frame.scanLine(y), map.data + gsize(y) * gsize(stride), size_t(width) * 4);
                {
                    QMutexLocker lock(&self->mFrameLock);
                    // The image is filled before the lock is taken, so CurrentFrame() waits only
                    // for this move.
                    self->mFrame = std::move(frame);
                }
                // One pending notice at a time: the window takes the latest frame when it comes.
                if (!self->mFramePending.exchange(true)) {
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            // Cleared before the signal, so a frame that arrives while the slots
                            // run queues a notice of its own.
                            self->mFramePending = false;
                            emit self->NewFrame();
                        },
                        Qt::QueuedConnection);
                }
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    CaptureSources mSources;
    GstElement *mPipeline = nullptr;
    bool mRecording = false;
    bool mHasVideo = false;
    bool mHasSound = false;
    int mLastError = 0;
    int mWidth = 640;
    int mHeight = 480;
    QString mOutput;
    mutable QMutex mFrameLock;
    QImage mFrame;
    std::atomic<bool> mFramePending{false};
    std::atomic<quint64> mGeneration{0}; ///< counts the pipelines taken down
    bool mFailed = false;                ///< the pipeline stopped by an error: no end-of-stream comes
    QMutex mErrorLock;
    QString mFirstError;                 ///< the first error of the pipeline being started, in words
};

// The name lies in the target's own folder, so the final rename stays within one file system. The
// random number is written in base 16 without padding: 255 would give ".export-ff.aif".
QString temporaryNameBeside(const QString &file)
{
    const QFileInfo info(file);
    return info.absolutePath() + QStringLiteral("/.export-%1.aif").arg(QRandomGenerator::global()->generate64(), 0, 16);
}

} // namespace

CaptureSources captureSourcesFromEnvironment()
{
    // Only the word "test", in upper or lower case, selects the test sources; an unset variable or
    // another value means real devices.
    return qEnvironmentVariable("LUMICORD_CAPTURE_SOURCES").compare(QLatin1String("test"), Qt::CaseInsensitive) == 0
        ? CaptureSources::Test
        : CaptureSources::Devices;
}

GstCapture::GstCapture(CaptureSources sources)
    : mSources(sources)
{
}

QStringList GstCapture::missingElements(CaptureSources sources, bool video)
{
    QStringList missing;
    // No element can be looked up before the library has started, so the library itself is the one
    // entry returned.
    if (!gstreamerReady())
        return {QStringLiteral("gstreamer")};
    QList<const char *> needed{"qtmux", "filesink", "queue", "audioconvert", "audioresample"};
    // With real devices autoaudiosrc is asked for only when pulsesrc is absent, as in
    // soundSource(); pulsesrc itself is therefore not listed as missing.
    if (sources == CaptureSources::Test)
        needed << "audiotestsrc";
    else if (!hasElement("pulsesrc"))
        needed << "autoaudiosrc";
    if (video) {
        needed << "videoconvert" << "videoscale" << "videorate" << "tee" << "appsink" << "openh264enc" << "h264parse";
        needed << (sources == CaptureSources::Test ? "videotestsrc" : "v4l2src");
    }
    for (const char *name : needed) {
        if (!hasElement(name))
            missing << QString::fromLatin1(name);
    }
    return missing;
}

std::shared_ptr<MyGrabber> GstCapture::newGrabber()
{
    return std::make_shared<GstGrabber>(mSources);
}

bool GstCapture::movieIsComplete(const QString &movie)
{
    return quickTimeFileIsComplete(movie);
}

bool GstCapture::movieOpens(const QString &file)
{
    // An audio take as it is kept (a whole AIFF of plain samples) is answered from its chunks:
    // the discoverer would start the media framework, then read and preroll every take of every
    // riff opened.
    if (isWholePcmAiff(file))
        return true;
    if (!gstreamerReady() || !QFileInfo(file).isFile())
        return false;
    // A QuickTime movie cut off before its index may still show streams to the discoverer, but
    // no player can play it.
    if (isQuickTimeFile(file) && !quickTimeFileIsComplete(file))
        return false;
    // The discoverer reads the container and prerolls its streams as the player would.
    constexpr GstClockTime Patience = 10 * GST_SECOND;
    GError *error = nullptr;
    GstDiscoverer *discoverer = gst_discoverer_new(Patience, &error);
    if (error)
        g_error_free(error);
    if (!discoverer)
        return false;
    // A URI needs an absolute path. When none can be made the discovery is skipped, and the file
    // counts as one that does not open.
    gchar *uri = gst_filename_to_uri(QFile::encodeName(QFileInfo(file).absoluteFilePath()).constData(), nullptr);
    GstDiscovererInfo *info = uri ? gst_discoverer_discover_uri(discoverer, uri, &error) : nullptr;
    if (error)
        g_error_free(error);
    bool opens = false;
    if (info) {
        switch (gst_discoverer_info_get_result(info)) {
        case GST_DISCOVERER_OK: {
            GList *audio = gst_discoverer_info_get_audio_streams(info);
            GList *video = gst_discoverer_info_get_video_streams(info);
            // A container that reads well but holds neither sound nor picture does not count as a
            // movie.
            opens = audio || video;
            gst_discoverer_stream_info_list_free(audio);
            gst_discoverer_stream_info_list_free(video);
            break;
        }
        case GST_DISCOVERER_TIMEOUT:
            // A file that is slow to read (a remote disk) is not shown as broken on a guess.
            opens = true;
            break;
        default:
            break;
        }
        gst_discoverer_info_unref(info);
    }
    g_free(uri);
    g_object_unref(discoverer);
    return opens;
}

// Decodes the sound to 16-bit mono samples, writes them to a temporary file, and gives that file
// its final name only after closing and syncing have worked. Once the temporary name is chosen
// there is no early return: each failure is put in `result`, and the clean-up at the end runs for
// all of them.
AiffExport GstCapture::exportAiff(const QString &movie, const QString &aiff, BackgroundProgress &progress)
{
    using Outcome = AiffExport::Outcome;
    if (movie.isEmpty() || !QFileInfo(movie).isFile())
        return {Outcome::MovieUnreadable, GenericError, QStringLiteral("no movie")};
    if (!gstreamerReady())
        return {Outcome::ExporterMissing, GenericError, QStringLiteral("GStreamer cannot be started.")};
    for (const char *name : {"filesrc", "decodebin", "audioconvert", "audioresample", "appsink"}) {
        if (!hasElement(name))
            return {Outcome::ExporterMissing, GenericError,
                    QStringLiteral("The GStreamer element \"%1\" is not installed.").arg(QString::fromLatin1(name))};
    }
    // Asked before the work starts, so that a long conversion is not run for a name already taken.
    if (FileItems::exists(aiff) || FileItems::isSymLink(aiff))
        return {Outcome::ConversionFailed, GenericError, QStringLiteral("a file of that name is there already")};

    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(
        "filesrc name=src ! decodebin ! audioconvert ! audioresample ! "
        "audio/x-raw,format=S16LE,rate=44100,channels=1,layout=interleaved ! appsink name=sink sync=false",
        &error);
    if (error) {
        const QString text = QString::fromUtf8(error->message);
        g_error_free(error);
        if (pipeline)
            gst_object_unref(pipeline);
        return {Outcome::ExporterMissing, GenericError, text};
    }
    GstElement *source = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    g_object_set(source, "location", QFile::encodeName(movie).constData(), nullptr);
    gst_object_unref(source);
    GstElement *sinkElement = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    // The cast adds no reference, so the one in sinkElement is kept until the pipeline has
    // stopped.
    GstAppSink *sink = GST_APP_SINK(sinkElement);

    const QString temporary = temporaryNameBeside(aiff);
    SF_INFO format{};
    // Rate, channel count and sample size repeat the caps in the pipeline text, because the
    // samples are written without conversion; change both together.
    format.samplerate = 44100;
    format.channels = 1;
    format.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(temporary).constData(), SFM_WRITE, &format);
    // The outcome starts as Written, so the steps below only have to record what goes wrong.
    AiffExport result;
    if (!file) {
        // libsndfile takes every format asked here; what fails is making the file (a full disk,
        // a folder without write permission).
        result = {Outcome::ConversionFailed, GenericError, QString::fromUtf8(sf_strerror(nullptr))};
    } else if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        int code = GenericError;
        const QString text = pendingError(pipeline, &code);
        result = {Outcome::ConversionFailed, code, text.isEmpty() ? QStringLiteral("cannot start") : text};
    } else {
        for (;;) {
            // Asked between samples, and at least five times a second while none comes.
            if (progress.cancelled) {
                result = {Outcome::Cancelled, 0, QString()};
                break;
            }
            int code = GenericError;
            const QString text = pendingError(pipeline, &code);
            if (!text.isEmpty()) {
                result = {Outcome::ConversionFailed, code, text};
                break;
            }
            // Asked again in each round until it is known, since the length may not be available
            // before decoding has begun. Two seconds give 88,200 frames of two bytes, a total of
            // 176,400. The scaling helper keeps nanoseconds times 44,100 from overflowing.
            if (gint64 duration = 0;
                progress.total == 0 && gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
                progress.total = qint64(gst_util_uint64_scale(guint64(duration), 44100, GST_SECOND)) * 2;
            GstSample *sample = gst_app_sink_try_pull_sample(sink, GST_SECOND / 5);
            // No sample means either that the fifth of a second ran out or that the stream has
            // ended; only the second leaves the loop, with the outcome still Written.
            if (!sample) {
                if (gst_app_sink_is_eos(sink))
                    break;
                continue;
            }
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                // A frame is one 16-bit sample, so a buffer of 4,096 bytes holds 2,048 frames and
                // moves the progress on by 4,096.
                const sf_count_t frames = sf_count_t(map.size / 2);
                const bool written = sf_writef_short(file, reinterpret_cast<const short *>(map.data), frames) == frames;
                gst_buffer_unmap(buffer, &map);
                progress.done += frames * 2;
                if (!written) {
                    result = {Outcome::ConversionFailed, GenericError, QString::fromUtf8(sf_strerror(file))};
                    gst_sample_unref(sample);
                    break;
                }
            }
            gst_sample_unref(sample);
        }
    }
    // The pipeline is stopped before its references are released, whichever branch was taken
    // above.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sinkElement);
    gst_object_unref(pipeline);
    // Closing also completes the file's header, so it can fail after good writes. It runs after a
    // failure or a cancel as well, but then the earlier result stands.
    if (file && sf_close(file) != 0 && result.outcome == Outcome::Written)
        result = {Outcome::ConversionFailed, GenericError, QStringLiteral("the file could not be completed")};
    // The samples are on the disk before the file takes its name: a full disk shows here at the
    // latest, and the movie is kept rather than traded for an AIFF cut short.
    if (result.outcome == Outcome::Written) {
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        // Saved at once, because close() may overwrite errno before the message is made.
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            result = {Outcome::ConversionFailed, GenericError, QString::fromLocal8Bit(std::strerror(err))};
    }
    if (result.outcome == Outcome::Written) {
        const FileResult renamed = FileItems::renameNoReplace(temporary, aiff);
        if (!renamed)
            result = {Outcome::ConversionFailed, GenericError, renamed.error};
    }
    // Covers a cancel, a failed write and a failed rename alike. The existence test is there
    // because the file may never have been made.
    if (result.outcome != Outcome::Written && QFileInfo::exists(temporary))
        (void)FileItems::deleteItem(temporary);
    return result;
}

} // namespace lumicord
