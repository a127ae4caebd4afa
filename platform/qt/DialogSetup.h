// What every dialog template sets before its controls: the template font,
// the window size from dialog units and, for the skinned dialogs, the
// program's dialog brush behind everything.
#pragma once

#include <QFont>
#include <QString>

#include <string>

class QWidget;

struct DialogTemplate {
    enum class Size { Fixed, Initial };   // Initial: the dialog fixes its own size later
    enum class Back { System, DialogBrush };

    int fontPoints;
    int width;    // dialog units
    int height;
    Size size = Size::Fixed;
    Back back = Back::System;
};

// Returns the template font, which the controls' rectangles are measured with.
// A dialog window gets the template's frame (SetTemplateFrame).
QFont SetUpDialog(QWidget* dialog, const DialogTemplate& t);

// Every template's popup window has a caption, a system menu and a modal
// frame, and no minimise or maximise box: the window manager is asked for a
// caption with a close box, and for no minimise, maximise or help. Other
// flags of the window (stay on top) are kept. A window whose own code gives
// it a minimise box (the main frame, the panels) sets its flags after this.
void SetTemplateFrame(QWidget* dialog);
