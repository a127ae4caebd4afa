/*
 * Holds the view pointer, null until a device link publishes one.
 */
#include "WindowMessage.h"

std::atomic<MessageTarget*> g_pNotifyView{nullptr};
