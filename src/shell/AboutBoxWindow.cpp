#include "shell/AboutBoxWindow.h"

#include "shell/AppVersion.h"
#include "shell/Canvas.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"

#include <QFontMetrics>
#include <QLabel>
#include <QtMath>

namespace lumicord {

namespace {

QLabel *staticText(QWidget *parent, const char *name, const QRect &place, const QString &text, const QFont &font,
                   const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

AboutBoxWindow::AboutBoxWindow(const PictureStore &pictures, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBoxWindow"));
    setWindowTitle(QStringLiteral("About Lumicord"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Size);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(1, 1, 160, 160);
    Canvas1->setBackdrop(pictures.picture(QStringLiteral("AppIcon160Image")));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(60);
    title.setBold(true);
    title.setItalic(true);
    const QFont system = systemFont(DefaultFontPixelSize);
    // The name is centred in its space and the "TM" stands at its own place after it: the name
    // takes the largest size up to the designed one whose letters (their italic overhang
    // included), measured in the font used, end before the mark, whatever the name's width.
    const QString name = QStringLiteral("Lumicord");
    const QRect nameSpace(167, 14, 407, 61);
    const QRect markPlace(506, 21, 28, 20);
    constexpr int MarkGap = 2;
    const auto inkRight = [&](const QFont &font) {
        // The label centres the name's advance; the letters' ink may reach beyond it.
        const QFontMetrics metrics(font);
        const int advance = metrics.horizontalAdvance(name);
        const int textLeft = nameSpace.left() + (nameSpace.width() - advance) / 2;
        return textLeft + std::max(advance, metrics.boundingRect(name).right() + 1);
    };
    while (title.pixelSize() > 12 && inkRight(title) > markPlace.left() - MarkGap)
        title.setPixelSize(title.pixelSize() - 1);
    StaticText1 = staticText(this, "StaticText1", nameSpace, name, title, QColor(0x47, 0x6D, 0xA8), Qt::AlignHCenter);
    StaticText2 = staticText(this, "StaticText2", markPlace, QStringLiteral("TM"), system, Qt::black, Qt::AlignLeft);
    VersionText = staticText(this, "VersionText", {233, 107, 341, 20}, QStringLiteral("Version 1.0"), system,
                             Qt::black, Qt::AlignLeft);
    VersionText_Open();
}

void AboutBoxWindow::VersionText_Open()
{
    VersionText->setText(QStringLiteral("Version ") + AppVersion::ShortVersion());
}

QPoint aboutBoxPosition(const QRect &window, const QRect &slotList)
{
    const double left = window.left() + slotList.left() + slotList.width() / 2.0 - AboutBoxWindow::Size.width() / 2.0;
    return QPoint(int(left), window.top() + 150);
}

} // namespace lumicord
