/*
 * Replaces QLabel's painting with its own, drawing the text as textFittingBox cuts it to the
 * contents rectangle.
 */
#include "shell/FittingLabel.h"

#include "shell/TextFit.h"

#include <QPainter>

namespace lumicord {

FittingLabel::FittingLabel(QWidget *parent)
    : QLabel(parent)
{
    // The default format would let QLabel take text with tags for rich text.
    setTextFormat(Qt::PlainText);
}

QString FittingLabel::shownText() const
{
    return textFittingBox(text(), font(), contentsRect().size());
}

void FittingLabel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setFont(font());
    g.setPen(palette().color(foregroundRole()));
    g.drawText(contentsRect(), int(alignment()), shownText());
}

} // namespace lumicord
