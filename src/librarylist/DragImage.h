#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace lumicord {

/// A floating picture that is dragged: it shows DragPicture at its own size and remembers where,
/// relative to the picture's top-left corner, the user grabbed it.
class DragImage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QImage DragPicture; ///< the picture shown; a null image shows nothing
    int GrabX = 0;
    int GrabY = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The timer of a picture drag: its user keeps TargetRow (the list row a drop would go to, -1 for
/// none) up to date from the ticks and raises the drop when the button is released.
class DragImageTimer : public QTimer {
    Q_OBJECT
public:
    explicit DragImageTimer(QObject *parent = nullptr);

    int TargetRow = -1;

    /// True while a drag runs: the timer is on and repeating.
    bool isDragging() const { return isActive() && !isSingleShot(); }
    /// Tells the user the picture was dropped.
    void RaiseDropEvent() { emit DropOccurred(); }

signals:
    void DropOccurred();
};

} // namespace lumicord
