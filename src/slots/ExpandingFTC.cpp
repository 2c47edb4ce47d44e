#include "slots/ExpandingFTC.h"

#include <QTextDocument>

namespace lumicord {

ExpandingFTC::ExpandingFTC(QWidget *parent)
    : QTextEdit(parent)
{
    setDefaultTabStop(DefaultTabStop);
    // "Arial" is Liberation Sans here; sizes count pixels as the design counts points.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(DefaultFontSize);
    document()->setDefaultFont(font);
    setTextColor(DefaultTextColor);
    setReadOnly(false);
    setAcceptDrops(DragAndDrop);
    setAcceptRichText(true);
    // No focus ring and no scroll bars: the field grows with its text.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::white);
    colors.setColor(QPalette::Text, DefaultTextColor);
    setPalette(colors);
    connect(this, &QTextEdit::textChanged, this, &ExpandingFTC::TextChanged);
}

void ExpandingFTC::setDefaultTabStop(double inches)
{
    DefaultTabStop = inches;
    setTabStopDistance(inches * 72);
}

std::optional<QTextBlockFormat> ExpandingFTC::DefaultParagraphStyle() const
{
    return mParagraphStyle ? mParagraphStyle() : std::nullopt;
}

} // namespace lumicord
