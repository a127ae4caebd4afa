// Private window messages between the program's windows, and the interface
// through which code without windows (the link) reaches the view.
// A message is {number, wParam, lParam}; wParam is usually a channel, output
// or control id and lParam a value.
#pragma once

#include <atomic>
#include <cstdint>

constexpr unsigned WM_USER = 0x0400;

// Standard numbers the controls use when they report like the system's own.
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned BN_CLICKED = 0;
constexpr unsigned BN_DOUBLECLICKED = 5;
constexpr unsigned STN_CLICKED = 0;
constexpr unsigned STN_DBLCLK = 1;
constexpr unsigned PBM_SETPOS = WM_USER + 2;

constexpr intptr_t MakeWParam(unsigned low, unsigned high)
{
    return static_cast<intptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr unsigned LowWord(intptr_t value) { return static_cast<unsigned>(value) & 0xFFFF; }
constexpr unsigned HighWord(intptr_t value) { return (static_cast<unsigned>(value) >> 16) & 0xFFFF; }

// The control id of a WM_COMMAND that tells of a click; 0 for any other
// notice (a double click, a focus change).
constexpr int ClickedId(intptr_t wParam)
{
    return HighWord(wParam) == BN_CLICKED ? static_cast<int>(LowWord(wParam)) : 0;
}

// Graph and equaliser.
constexpr unsigned WM_CURVE_BAND_DRAG = WM_USER + 100;
constexpr unsigned WM_CURVE_LOSTFOCUS = WM_USER + 101;
constexpr unsigned WM_EQ_BAND_FOCUS = WM_USER + 102;

// Link to view.
constexpr unsigned WM_PRESET_RECEIVED = WM_USER + 110;
constexpr unsigned WM_ALLPRESETS_RECEIVED = WM_USER + 111;
constexpr unsigned WM_OUTMAP_RECEIVED = WM_USER + 112;      // sent, the worker waits
constexpr unsigned WM_INPUTSTATUS_RECEIVED = WM_USER + 113;
constexpr unsigned WM_EFFECT_RECEIVED = WM_USER + 119;
constexpr unsigned WM_PACKET_DONE = WM_USER + 150;
constexpr unsigned WM_FWUPDATE_DONE = WM_USER + 151;
constexpr unsigned WM_LINK_RETRY = WM_USER + 153;
constexpr unsigned WM_LINK_LOST = WM_USER + 154;
constexpr unsigned WM_USB_REOPEN = WM_USER + 155;
constexpr unsigned WM_VIEW_STARTUP = WM_USER + 156;
constexpr unsigned WM_NET_CONNECTED = WM_USER + 157;
constexpr unsigned WM_FWUPDATE_FAILED = WM_USER + 158;
constexpr unsigned WM_DEVICE_ABNORMAL = WM_USER + 160;
constexpr unsigned WM_VERSION_RECEIVED = WM_USER + 161;
constexpr unsigned WM_PRESETNAME_SENT = WM_USER + 162;
constexpr unsigned WM_UPDATE_POLL_RESULT = WM_USER + 200;
constexpr unsigned WM_SLIDER_TAKEFOCUS = WM_USER + 201;

// Output strips and pages to the view.
constexpr unsigned WM_OUTSTRIP_ONOFF = WM_USER + 202;
constexpr unsigned WM_OUTPUT_SELECT = WM_USER + 203;
constexpr unsigned WM_CHANNEL_COPY = WM_USER + 204;
constexpr unsigned WM_CHANNEL_PASTE = WM_USER + 205;
constexpr unsigned WM_OUTSTRIP_GAIN = WM_USER + 206;
constexpr unsigned WM_OUTSTRIP_POLARITY = WM_USER + 207;
constexpr unsigned WM_OUTSTRIP_DELAY = WM_USER + 208;
constexpr unsigned WM_OUTSTRIP_INPUT1 = WM_USER + 209;      // input k: WM_OUTSTRIP_INPUT1 + k - 1
constexpr unsigned WM_OUTSTRIP_INPUT16 = WM_USER + 224;
static_assert(WM_OUTSTRIP_INPUT16 - WM_OUTSTRIP_INPUT1 == 15, "one message per mix input");
constexpr unsigned WM_OUTSTRIP_POSITION = WM_USER + 225;
constexpr unsigned WM_OUTPUT_DEFAULTMIX = WM_USER + 226;
constexpr unsigned WM_BITBTN_CLICK = WM_USER + 220;         // bitmap button 2830 to its parent

constexpr unsigned WM_WIFI_RESET_DONE = WM_USER + 300;
constexpr unsigned WM_SKINBTN_REPEAT = WM_USER + 300;
constexpr unsigned WM_SHOW_PAGE2 = WM_USER + 301;
constexpr unsigned WM_XPBTN_REPEAT = WM_USER + 301;
constexpr unsigned WM_LINKGROUP_COPY = WM_USER + 302;
constexpr unsigned WM_SKINBTN_UNCHECK = WM_USER + 16;

constexpr unsigned WM_PRESETDLG_SAVE = WM_USER + 400;
constexpr unsigned WM_PRESETDLG_LOAD = WM_USER + 401;
constexpr unsigned WM_INPUTKIND_CHOSEN = WM_USER + 401;
constexpr unsigned WM_PRESETDLG_DELETE = WM_USER + 402;

constexpr unsigned WM_DEVICE_REACHABLE = WM_USER + 500;
constexpr unsigned WM_APPLY_LOCKSTATE = WM_USER + 501;

constexpr unsigned WM_INPUT_SELECT = WM_USER + 600;
constexpr unsigned WM_RX_BYTES = WM_USER + 600;
constexpr unsigned WM_INPUT_CHANGED = WM_USER + 601;
constexpr unsigned WM_CTRL_MOUSEOVER = WM_USER + 602;       // sent

constexpr unsigned WM_FOCUS_NEXT = WM_USER + 700;
constexpr unsigned WM_FOCUS_PAIR = WM_USER + 701;

constexpr unsigned WM_DROPLIST_SELECT = WM_USER + 802;
constexpr unsigned WM_SPIN_DELTA = WM_USER + 1100;

// Master strip and mixer.
constexpr unsigned WM_MASTER_LEVEL = WM_USER + 8024;
constexpr unsigned WM_DELAY_UNIT = WM_USER + 8025;
constexpr unsigned WM_MIXPAGE_TOGGLE = WM_USER + 8026;
constexpr unsigned WM_MIX_HILITE_INPUT = WM_USER + 8028;
constexpr unsigned WM_MIX_COLUMN_CLICK = WM_USER + 8029;
constexpr unsigned WM_MIX_LEVEL = WM_USER + 8030;
// wParam MakeWParam(output, input 1..16), lParam the level: the values
// themselves, so nothing is read back from the column later.
constexpr unsigned WM_MIX_LEVEL_RELAY = WM_USER + 8031;
constexpr unsigned WM_MIX_COLUMN_RELAY = WM_USER + 8032;

// Bitmap slider.
constexpr unsigned WM_SLIDER_MOVING = WM_USER + 9425;
constexpr unsigned WM_SLIDER_MOVED = WM_USER + 9426;

// What code without windows posts or sends to.
struct MessageTarget {
    // Queues the message and returns at once; callable from any thread.
    virtual void Post(unsigned msg, intptr_t wParam, intptr_t lParam) = 0;
    // Returns the handler's result once it has run; from another thread it
    // waits for the target's thread to handle it.
    virtual intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) = 0;
    virtual ~MessageTarget() = default;
};

// The view, as the data set reaches it: the device link publishes the view it
// was built with here while it lives; null otherwise (then nothing is told).
extern std::atomic<MessageTarget*> g_pNotifyView;

inline void PostToView(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    if (MessageTarget* view = g_pNotifyView.load())
        view->Post(msg, wParam, lParam);
}
