/*
 * Prints pages from first to last, stepping backwards when last is lower, and starts a new sheet
 * before every page except the first.
 */
#include "PageLoop.h"

#include <QPagedPaintDevice>

bool PrintPageRange(QPagedPaintDevice& device, int first, int last, const std::function<bool(int page)>& preparePage,
                    const std::function<void(int page)>& printPage, const std::function<bool()>& goOn)
{
    const int step = last >= first ? 1 : -1;
    // Stopping at last plus step still prints last: with first 3 and last 1 the pages are 3, 2, 1.
    for (int page = first; page != last + step; page += step) {
        if (!preparePage(page))
            return true;
        if (page != first && !device.newPage())
            return false;
        printPage(page);
        if (goOn && !goOn())
            return false;
    }
    return true;
}
