#pragma once

#include <QWidget>

class QLabel;

namespace lumicord {

class Canvas;
class PictureStore;

/// The About box: the program's icon, its name and its version, in a small window with a close
/// box only.
class AboutBoxWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize Size{600, 162};

    /// An About box showing the icon from `pictures`; it deletes itself when closed.
    explicit AboutBoxWindow(const PictureStore &pictures, QWidget *parent = nullptr);

    /// Shows the word Version and the program's short version in the version line.
    void VersionText_Open();

    Canvas *Canvas1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *VersionText = nullptr;
};

/// Returns where the About box goes for a main window whose bounds are `window` and whose riff
/// page lies at `slotList` inside it: centred over the riff page, 150 pixels below the window's top.
QPoint aboutBoxPosition(const QRect &window, const QRect &slotList);

} // namespace lumicord
