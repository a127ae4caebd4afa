/*
 * Default pointer access through QCursor, in global screen coordinates; tests override both.
 */
#include "PointerWarp.h"

#include <QCursor>

QPoint PointerWarp::Position() const
{
    return QCursor::pos();
}

void PointerWarp::MoveTo(const QPoint& screen)
{
    QCursor::setPos(screen);
}
