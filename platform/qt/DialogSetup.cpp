/*
 * Prepares a template's window before its controls: a Qt::Dialog window gets the template frame,
 * then the font, the marks, a pixel size from dialog units and, when asked, the dialog brush. The
 * returned font is what the controls' rectangles are converted with.
 */
#include "DialogSetup.h"

#include "DialogFocus.h"
#include "Drawing.h"
#include "KeyWalk.h"

#include <QPalette>
#include <QWidget>

QFont SetUpDialog(QWidget* dialog, const DialogTemplate& t)
{
    // The pages are templates too, child windows without a frame.
    if (dialog->windowType() == Qt::Dialog)
        SetTemplateFrame(dialog);
    const QFont font = DialogFont(t.fontPoints);
    dialog->setFont(font);
    MarkDialogWindow(dialog);
    MarkTemplateDialog(dialog);
    const int w = DluToPixelsX(t.width, font);
    const int h = DluToPixelsY(t.height, font);
    // Fixed forbids any resizing; Initial only sets a starting size.
    if (t.size == DialogTemplate::Size::Fixed)
        dialog->setFixedSize(w, h);
    else
        dialog->resize(w, h);
    if (t.back == DialogTemplate::Back::DialogBrush) {
        QPalette pal = dialog->palette();
        pal.setBrush(QPalette::Window, g_brushDlgBack);
        dialog->setPalette(pal);
        // Without auto-fill, the palette's Window brush is not painted behind the widget.
        dialog->setAutoFillBackground(true);
    }
    return font;
}

void SetTemplateFrame(QWidget* dialog)
{
    constexpr Qt::WindowFlags kBoxesNotInTemplates =
        Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint;
    dialog->setWindowFlags((dialog->windowFlags() & ~kBoxesNotInTemplates) | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}
