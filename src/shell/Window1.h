#pragma once

#include "platform/EdgeLocks.h"

#include <QMainWindow>
#include <QRect>
#include <QVector>

class QWidget;

namespace lumicord {

/// The main window's frame: the five regions of the design, kept in place by their edge locks.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    /// Size of the content area the control geometry is designed for.
    static constexpr QSize DesignSize{1242, 843};
    static constexpr QSize MinimumSize{1242, 740};
    static constexpr QSize MaximumSize{2000, 32000};

    explicit Window1(QWidget *parent = nullptr);

    /// The region or control with this object name, or nullptr.
    QWidget *control(const QString &name) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        QWidget *widget;
        QRect design;
        EdgeLocks locks;
    };

    QWidget *addRegion(const char *name, const QRect &design, const char *locks);
    void layoutControls();

    QWidget *mContent = nullptr;
    QVector<Placed> mPlaced;
};

} // namespace lumicord
