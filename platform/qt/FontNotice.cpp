/*
 * Sets a window's font, then sends WM_SETFONT every time, even when the font is unchanged.
 */
#include "FontNotice.h"

#include "WindowEvent.h"

#include <QFont>
#include <QWidget>

void SetWindowFont(QWidget* window, const QFont& font, bool redraw)
{
    if (!window)
        return;
    window->setFont(font);
    SendWindowMessage(window, WM_SETFONT, reinterpret_cast<intptr_t>(&font), redraw ? 1 : 0);
}
