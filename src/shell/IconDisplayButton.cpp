#include "shell/IconDisplayButton.h"

#include <QPainter>

namespace lumicord {

namespace {

// How much white covers each colour component of a disabled icon; more on green and blue than
// on red.
constexpr double WashRed = 1.0 - 0x73 / 255.0;
constexpr double WashGreenBlue = 1.0 - 0x33 / 255.0;

int washed(int component, int alpha, double wash)
{
    // Premultiplied: white at full coverage is the pixel's own alpha.
    return int(component + (alpha - component) * wash + 0.5);
}

} // namespace

IconDisplayButton::IconDisplayButton(const ClockPort &clock, QWidget *parent)
    : ClickableCanvas(clock, parent)
{
}

QPoint IconDisplayButton::iconPosition() const
{
    const QSizeF icon = Icon.deviceIndependentSize();
    return QPoint(int((width() - icon.width()) / 2.0 + IconDx), int((height() - icon.height()) / 2.0 + IconDy));
}

QImage IconDisplayButton::face() const
{
    const qreal ratio = devicePixelRatioF();
    QImage face(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter p(&face);
    if (isEnabled()) {
        p.drawImage(QPoint(0, 0), Pressed ? PicPressed : PicNormal);
        p.drawImage(iconPosition(), Icon);
    } else {
        p.drawImage(QPoint(0, 0), PicDisabled);
        p.drawImage(iconPosition(), paleIcon(Icon));
    }
    return face;
}

void IconDisplayButton::Released(bool inside)
{
    update();
    if (inside)
        emit Action();
}

void IconDisplayButton::Event_Paint(QPainter &g)
{
    // Drawn over the backdrop its creator set, which stays.
    g.drawImage(QPoint(0, 0), face());
}

QImage paleIcon(const QImage &icon)
{
    QImage pale = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pale.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(pale.scanLine(y));
        for (int x = 0; x < pale.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            line[x] = qRgba(washed(qRed(pixel), alpha, WashRed), washed(qGreen(pixel), alpha, WashGreenBlue),
                            washed(qBlue(pixel), alpha, WashGreenBlue), alpha);
        }
    }
    return pale;
}

} // namespace lumicord
