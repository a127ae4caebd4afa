// Reading the device's current preset and system bytes back, into buffers of
// the soak's own: the read frames (whole blocks of preset 0, the effect
// region's items past what a whole-block reply carries, every system
// sub-type) and the device's side assembled from their replies.
#pragma once

#include "DevsimFrame.h"
#include "StateComparison.h"

#include <vector>

// The frames that read the device's side, in order.
std::vector<devsim::Frame> ReadbackRequests();

// The device's side from one reply per request. A refused or short reply
// leaves its bytes unknown, so they are counted as unread, not as differing.
DeviceState AssembleDeviceState(const std::vector<devsim::Frame>& requests, const std::vector<devsim::Frame>& replies);
