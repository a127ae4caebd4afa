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
QFont SetUpDialog(QWidget* dialog, const DialogTemplate& t);
