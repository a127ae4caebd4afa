// The framework's default behaviours of a window, which the windows of this
// program are written against, given once for every window here instead of
// Qt's own where the two differ. Each behaviour lives in a unit of its own
// beside the key walk (KeyWalk.h); this installs the ones that watch every
// window. A window's own code answers only what it adds on top of these.
//
// Window thread only.
#pragma once

// Installs the application-wide behaviours; called once, right after the
// QApplication is made (the program, the test programs, the benches).
void InstallWindowBehaviours();
