// Where the mouse pointer is and moving it: the output page moves it off the
// graph while the keyboard walks the band edits. Tests put their own here.
#pragma once

#include <QPoint>

class PointerWarp {
public:
    virtual ~PointerWarp() = default;
    virtual QPoint Position() const;      // screen coordinates
    virtual void MoveTo(const QPoint& screen);
};
