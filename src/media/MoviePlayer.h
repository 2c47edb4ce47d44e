#pragma once

#include <QWidget>

namespace lumicord {

/// A movie player of a slot or a collage tile with its controller strip. It keeps its designed
/// settings; playing is not built yet, so it only remembers its movie's file so far.
class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Gives the player the movie in `file`; false, and no movie, when it cannot be opened as one.
    bool setMovieFile(const QString &file);
    /// Takes the movie out of the player.
    void clearMovie();
    /// The file of the player's movie; empty when it has none.
    QString movieFile() const { return mMovieFile; }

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

private:
    QString mMovieFile;
};

} // namespace lumicord
