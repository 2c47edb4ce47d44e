#pragma once

#include <QWidget>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;

namespace lumicord {

/// A movie player of a slot or a collage tile: the movie's picture above a 16-pixel controller
/// strip (play/stop button and position bar). The media engine is made when the movie first
/// plays and goes with the movie, so players that do not play cost nothing.
class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripHeight = 16;

    explicit MoviePlayer(QWidget *parent = nullptr);
    ~MoviePlayer() override;

    /// Gives the player the movie in `file`; false, and no movie, when it cannot be opened as one.
    bool setMovieFile(const QString &file);
    /// Takes the movie out of the player.
    void clearMovie();
    /// The file of the player's movie; empty when it has none.
    QString movieFile() const { return mMovieFile; }
    /// True while the player has a movie.
    bool hasMovie() const { return !mMovieFile.isEmpty(); }

    /// Starts playing its movie and raises Play; without a movie it only raises Play.
    void play();
    /// Stops playing, keeping the position, and raises Stop; nothing when it does not play.
    void stop();
    /// True while the movie plays (its rate is not 0).
    bool isPlaying() const { return mPlaying; }
    /// The position in the movie, in milliseconds.
    qint64 position() const;
    /// Where the whole player (picture and controller strip) lies, in the player's own
    /// coordinates: a player cut to the part of it in view keeps its picture at full size, and
    /// what lies outside the widget is clipped rather than shrunk. An empty rectangle (the start)
    /// is the widget itself.
    void setContentRect(const QRect &content);
    /// The rectangle the whole player takes, in its own coordinates.
    QRect contentRect() const { return mContent.isEmpty() ? rect() : mContent; }

    int PlayerType = 2;
    int Controller = 2;   ///< a controller strip
    bool HasStep = true;
    bool Speaker = true;
    bool AutoResize = true;
    bool Border = true;
    bool AutoPlay = false;
    bool Looping = false;
    bool Palindrome = false;

signals:
    void Open();
    void Play();
    void Stop();
    void MouseEnter();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeEngine();
    void dropEngine();
    void placeVideo();
    QRect stripRect() const;
    QRect buttonRect() const;
    QRect barRect() const;

    QString mMovieFile;
    QMediaPlayer *mPlayer = nullptr;
    QAudioOutput *mAudio = nullptr;
    QVideoWidget *mVideo = nullptr;
    bool mPlaying = false;
    qint64 mPosition = 0;
    qint64 mDuration = 0;
    QRect mContent;
};

} // namespace lumicord
