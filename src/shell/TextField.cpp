/*
 * Offers each key press to the owner's handler as one character before the line edit acts on it,
 * and signals when the keyboard focus has gone.
 */
#include "shell/TextField.h"

#include <QKeyEvent>

namespace lumicord {

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    const QString key = keyText(event->key(), event->text());
    // A key without text, such as Shift alone, skips the handler. A consumed key never reaches
    // QLineEdit, so it neither edits the text nor moves the cursor.
    if (mKeyDown && !key.isEmpty() && mKeyDown(key))
        return;
    QLineEdit::keyPressEvent(event);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    // The base class finishes its own focus handling before listeners hear of the loss.
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

QString keyText(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return text.left(1);
    }
}

} // namespace lumicord
