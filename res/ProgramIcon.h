// The program's icon, our own drawing: a response curve over a dark panel.
// One picture serves the window, the About box and the installed PNG.
#pragma once

#include <QIcon>
#include <QImage>

// The icon as a square ARGB image of the given side in pixels.
QImage DrawProgramIcon(int size);

// The icon at the sizes window managers ask for.
QIcon ProgramIcon();
