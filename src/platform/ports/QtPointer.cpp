/*
 * Answers pointer queries from Qt's application-wide cursor and mouse button state, without
 * needing a window.
 */
#include "platform/ports/QtPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace lumicord {

QPoint QtPointer::globalPosition() const
{
    return QCursor::pos();
}

bool QtPointer::isButtonDown() const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

} // namespace lumicord
