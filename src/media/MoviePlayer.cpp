/*
 * Shows one movie in a widget with a control strip along its bottom edge. Setting a file only
 * stores its path; the first play builds the media engine, its sound output and the video child,
 * and changing or clearing the file takes them down again. The engine's signals copy position and
 * duration into fields that painting and seeking read. mPlaying is the widget's own record of
 * playing: it changes before Play or Stop is emitted, so a slot that asks for the opposite at once
 * is obeyed.
 */
#include "media/MoviePlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVideoWidget>

namespace lumicord {

MoviePlayer::MoviePlayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

MoviePlayer::~MoviePlayer() = default;

// True means a readable regular file was accepted, not that it can be decoded; that shows only on
// playing. A refused file also empties the player.
bool MoviePlayer::setMovieFile(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isReadable()) {
        clearMovie();
        return false;
    }
    const QString path = info.absoluteFilePath();
    // The same path again keeps the engine, its position and a running movie. To have the file
    // reopened, call clearMovie first.
    if (path == mMovieFile)
        return true;
    dropEngine();
    mMovieFile = path;
    update();
    return true;
}

void MoviePlayer::clearMovie()
{
    dropEngine();
    mMovieFile.clear();
    update();
}

void MoviePlayer::makeEngine()
{
    mPlayer = new QMediaPlayer(this);
    mAudio = new QAudioOutput(this);
    mPlayer->setAudioOutput(mAudio);
    mVideo = new QVideoWidget(this);
    // Mouse presses over the picture fall through to this widget instead of ending in the video
    // child.
    mVideo->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPlayer->setVideoOutput(mVideo);
    // The child is made after the last layout, so without this it would stay unplaced and hidden
    // until the next resize.
    placeVideo();
    connect(mPlayer, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        mPosition = position;
        update(stripRect());
    });
    connect(mPlayer, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        mDuration = duration;
        update(stripRect());
    });
    connect(mPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // A movie that played to its end stops like one stopped by hand, and starts again from
        // the beginning when played next.
        if (status == QMediaPlayer::EndOfMedia && mPlaying) {
            mPlaying = false;
            mPlayer->setPosition(0);
            update();
            emit Stop();
        }
    });
    connect(mPlayer, &QMediaPlayer::errorOccurred, this, [this] {
        // A file that cannot be played ends its playing at once.
        if (mPlaying) {
            mPlaying = false;
            update();
            emit Stop();
        }
    });
    mPosition = 0;
    mDuration = 0;
    // The source comes last, so that whatever loading reports finds the handlers connected and the
    // fields reset.
    mPlayer->setSource(QUrl::fromLocalFile(mMovieFile));
}

// Takes the engine down without emitting Stop, even in mid-play. Deletion is deferred because a
// slot of Stop may get here while the engine is still emitting its own signal.
void MoviePlayer::dropEngine()
{
    mPlaying = false;
    mPosition = 0;
    mDuration = 0;
    if (mPlayer) {
        mPlayer->stop();
        mPlayer->deleteLater();
        mPlayer = nullptr;
    }
    if (mAudio) {
        mAudio->deleteLater();
        mAudio = nullptr;
    }
    if (mVideo) {
        mVideo->hide();
        mVideo->deleteLater();
        mVideo = nullptr;
    }
}

void MoviePlayer::play()
{
    // A player without its movie still raises Play: that is where a preview loads one.
    if (!hasMovie()) {
        emit Play();
        return;
    }
    if (mPlaying)
        return;
    // The media engine is made on the first play, so that a page of takes opens no decoders.
    if (!mPlayer)
        makeEngine();
    // Set before the engine starts, because the error handler ignores errors while this is false.
    mPlaying = true;
    mPlayer->play();
    update();
    emit Play();
}

void MoviePlayer::stop()
{
    if (!mPlayer || !mPlaying)
        return;
    mPlaying = false;
    // Pausing keeps the position, so the next play goes on from here.
    mPlayer->pause();
    update();
    emit Stop();
}

qint64 MoviePlayer::position() const
{
    return mPosition;
}

void MoviePlayer::setContentRect(const QRect &content)
{
    if (content == mContent)
        return;
    mContent = content;
    placeVideo();
    update();
}

QRect MoviePlayer::stripRect() const
{
    const QRect content = contentRect();
    // QRect's bottom() is the last row inside: content from 0 with height 100 has bottom 99, so
    // the strip ends on row 99.
    return QRect(content.left(), content.bottom() + 1 - StripHeight, content.width(), StripHeight);
}

QRect MoviePlayer::buttonRect() const
{
    const QRect strip = stripRect();
    return QRect(strip.left(), strip.top(), StripHeight, StripHeight);
}

QRect MoviePlayer::barRect() const
{
    const QRect strip = stripRect();
    // Leaves 4 pixels on either side of the bar; a strip too narrow for that gives width 0, which
    // painting and seeking check.
    return QRect(strip.left() + StripHeight + 4, strip.top() + 5, std::max(0, strip.width() - StripHeight - 8), 6);
}

void MoviePlayer::placeVideo()
{
    if (!mVideo)
        return;
    const QRect content = contentRect();
    const int videoHeight = content.height() - StripHeight;
    mVideo->setGeometry(content.left(), content.top(), content.width(), std::max(0, videoHeight));
    // With no room above the strip the video is hidden, leaving a player of controls only.
    mVideo->setVisible(videoHeight > 0 && height() > 0);
}

void MoviePlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeVideo();
}

void MoviePlayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect content = contentRect();
    if (content.height() > StripHeight)
        p.fillRect(QRect(content.topLeft(), QSize(content.width(), content.height() - StripHeight)), Qt::black);
    const QRect strip = stripRect();
    QLinearGradient shade(strip.topLeft(), strip.bottomLeft());
    shade.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    shade.setColorAt(1, QColor(0xC4, 0xC4, 0xC4));
    p.fillRect(strip, shade);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(strip.adjusted(0, 0, -1, -1));

    // A grey button on an enabled player still takes clicks, and play then emits Play without a
    // movie.
    const bool usable = isEnabled() && hasMovie();
    const QColor glyph = usable ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0);
    const QRectF button = QRectF(buttonRect()).adjusted(4, 3, -4, -3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(glyph);
    if (mPlaying) {
        p.drawRect(QRectF(button.left(), button.top(), 3, button.height()));
        p.drawRect(QRectF(button.right() - 3, button.top(), 3, button.height()));
    } else {
        QPainterPath triangle;
        triangle.moveTo(button.topLeft());
        triangle.lineTo(button.right() + 1, button.center().y());
        triangle.lineTo(button.bottomLeft());
        triangle.closeSubpath();
        p.drawPath(triangle);
    }
    const QRect bar = barRect();
    if (bar.width() > 0) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        if (mDuration > 0) {
            // The border takes 2 pixels: a bar 102 wide at 30 of 120 seconds fills 100 * 0.25 =
            // 25.
            const int done = int(double(bar.width() - 2) * double(mPosition) / double(mDuration));
            p.fillRect(QRect(bar.left() + 1, bar.top() + 1, std::clamp(done, 0, bar.width() - 2), bar.height() - 2),
                       glyph);
        }
    }
}

void MoviePlayer::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !stripRect().contains(at)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (buttonRect().contains(at)) {
        if (mPlaying)
            stop();
        else
            play();
        return;
    }
    const QRect bar = barRect();
    // Before the first play there is no engine, so a click on the bar does nothing. Later, 25
    // pixels into a bar 100 wide seeks to a quarter of the duration; clicks beside the bar clamp
    // to its ends.
    if (mPlayer && mDuration > 0 && bar.width() > 0) {
        const double share = std::clamp(double(at.x() - bar.left()) / bar.width(), 0.0, 1.0);
        mPlayer->setPosition(qint64(share * double(mDuration)));
    }
}

void MoviePlayer::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit MouseEnter();
}

} // namespace lumicord
