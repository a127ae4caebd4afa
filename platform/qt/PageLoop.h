// The page loop every print run shares, in place of the spooler's page
// calls: pages from first to last, walked backwards when last is lower. Each
// page is prepared first, which may end the run early; a page after the
// first starts a new sheet, then the page is printed, then the run's abort
// check (when it has one) is asked whether to go on.
//
// Window thread only.
#pragma once

#include <functional>

class QPagedPaintDevice;

// False when a new sheet could not be started or the abort check answered
// false; the caller abandons the document. preparePage answering false ends
// the run normally.
bool PrintPageRange(QPagedPaintDevice& device, int first, int last, const std::function<bool(int page)>& preparePage,
                    const std::function<void(int page)>& printPage, const std::function<bool()>& goOn = {});
