#pragma once

#include <QWidget>

namespace lumicord {

/// A movie player of a slot or a collage tile with its controller strip. It keeps its designed
/// settings; playing is not built yet, so it shows nothing so far.
class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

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
};

} // namespace lumicord
