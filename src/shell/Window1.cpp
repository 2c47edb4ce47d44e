#include "shell/Window1.h"

#include <QPalette>
#include <QResizeEvent>

namespace lumicord {

namespace {

// Placeholder colours until each region paints itself; they make the layout visible.
void giveBackground(QWidget *w, QColor color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

Window1::Window1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Lumicord"));

    // The design measures the content area; the menu bar, where the desktop draws it inside the
    // window, comes on top of that, so the limits are set on the content and the frame follows.
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("content"));
    mContent->setMinimumSize(MinimumSize);
    mContent->setMaximumSize(MaximumSize);
    setCentralWidget(mContent);

    giveBackground(addRegion("RiffHeader", {283, 0, 959, 182}, "L T R"), QColor(0xe8, 0xe8, 0xe8));
    giveBackground(addRegion("LibraryListbox", {0, 0, 282, 815}, "L T B"), Qt::white);
    addRegion("ScrollBar1", {1227, 182, 16, 633}, "T R B")->setEnabled(false);
    giveBackground(addRegion("SlotList", {283, 182, 944, 633}, "L T R B"), QColor(0xf7, 0xf7, 0xf7));
    giveBackground(addRegion("LowerToolbarBackground", {0, 815, 1242, 28}, "L R B"), QColor(0xc8, 0xc8, 0xc8));

    mContent->resize(DesignSize);
    resize(DesignSize);
    layoutControls();
}

QWidget *Window1::addRegion(const char *name, const QRect &design, const char *locks)
{
    auto *w = new QWidget(mContent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(design);
    mPlaced.push_back({w, design, EdgeLocks::fromLetters(locks)});
    return w;
}

QWidget *Window1::control(const QString &name) const
{
    for (const Placed &p : mPlaced) {
        if (p.widget->objectName() == name)
            return p.widget;
    }
    return nullptr;
}

void Window1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void Window1::layoutControls()
{
    const QSize current = mContent->size();
    for (const Placed &p : mPlaced)
        p.widget->setGeometry(anchoredGeometry(p.design, p.locks, DesignSize, current));
}

} // namespace lumicord
