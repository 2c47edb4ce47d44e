#include "slots/ExpandingFTC.h"

#include "slots/PastedText.h"

#include <QMimeData>
#include <QResizeEvent>
#include <QTextDocument>
#include <QWheelEvent>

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
    // Tab moves on to the next control; it is never typed into a note.
    setTabChangesFocus(true);
    // The slot list paints the note's paper; the field only draws its text over it.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, DefaultTextColor);
    setPalette(colors);
    // Nothing here is opaque: what lies below is painted first, so no stale pixels stay behind
    // the text when a control below moves away.
    for (QWidget *layer : {static_cast<QWidget *>(this), viewport()}) {
        layer->setAutoFillBackground(false);
        layer->setAttribute(Qt::WA_OpaquePaintEvent, false);
        layer->setAttribute(Qt::WA_NoSystemBackground, false);
    }
    // The document's own undo history has no limit, which keeps at least UndoLimit steps.
    document()->setUndoRedoEnabled(true);
    connect(this, &QTextEdit::textChanged, this, &ExpandingFTC::TextChanged);
}

void ExpandingFTC::setDefaultTabStop(double inches)
{
    DefaultTabStop = inches;
    setTabStopDistance(inches * 72);
}

void ExpandingFTC::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void ExpandingFTC::insertFromMimeData(const QMimeData *source)
{
    const int from = textCursor().selectionStart();
    QTextEdit::insertFromMimeData(source);
    if (source && source->hasHtml() && acceptRichText())
        mendPastedTables(*document(), from, textCursor().position(), source->html());
    ensureCursorVisible();
}

void ExpandingFTC::resizeEvent(QResizeEvent *event)
{
    // The first resize a field hears comes when it is first shown, with no former size: Qt's
    // editor then lays the whole document out again, though its text is already laid out for
    // this very width.
    if (lineWrapMode() == WidgetWidth && document()->textWidth() == viewport()->width()
        && event->oldSize().width() != event->size().width()) {
        QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
        QTextEdit::resizeEvent(&sameWidth);
        return;
    }
    QTextEdit::resizeEvent(event);
}

std::optional<QTextBlockFormat> ExpandingFTC::DefaultParagraphStyle() const
{
    return mParagraphStyle ? mParagraphStyle() : std::nullopt;
}

} // namespace lumicord
