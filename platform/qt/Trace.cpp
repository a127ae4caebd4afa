/*
 * Defines the trace category; its debug messages stay off unless enabled.
 */
#include "Trace.h"

Q_LOGGING_CATEGORY(lcTrace, "rvt.trace", QtInfoMsg)
