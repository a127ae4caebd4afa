// The speaker-position popup the output page and the strips share: position
// 0 on top, then the front, rear, centre and subwoofer positions in nested
// popups; each item carries the command 4100 + position. Built in the
// current language; its check and enable marks persist between uses.
//
// Window thread only.
#pragma once

class QAction;
class QMenu;

// Null until first built; owned here.
extern QMenu* g_menuSpeaker;

// The popup, built in the current language when it does not exist yet.
QMenu* SpeakerMenu();
// Drops the popup and builds it again in the current language, or in the
// one asked for.
void LoadSpeakerMenu();
void LoadSpeakerMenu(bool chinese);
// The item of position 0..24; null outside.
QAction* SpeakerMenuItem(int position);
// The popup gone (at the end of the run and between tests).
void DestroySpeakerMenu();
