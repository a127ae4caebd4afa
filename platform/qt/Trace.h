// Diagnostic trace texts, for a developer only: they stand for the debugger
// output, which nobody else reads, so they are off unless the logging rule
// "rvt.trace.debug=true" turns them on (QT_LOGGING_RULES). Qt ends each line.
//     qCDebug(lcTrace, "%s: Setting redraw to %s", name, "TRUE");
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)
