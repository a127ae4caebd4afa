// One cell's content: text, state bits, format, colours, font and user data.
#pragma once

#include "GridDefines.h"

class CGridCell {
public:
    UINT state = 0;
    UINT nFormat = 0;
    QString szText;
    QString szSecondText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    QFont lfFont;
    intptr_t lParam = 0;
};
