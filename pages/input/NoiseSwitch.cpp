/*
 * Gives both noise-gate dialogs the same window setup, switch, hidden template buttons, background
 * and click handling. SetUp builds the window from the shared template and returns the switch
 * already showing IsNoiseGateOn. Toggle then changes the gate through NoiseGateByte and asks the
 * view to send the system block.
 */
#include "NoiseSwitch.h"

#include "BitButton.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "InputPagesHost.h"
#include "Language.h"
#include "NoiseGateByte.h"
#include "ScaledPictures.h"
#include "Skins.h"

#include <QDialog>
#include <QPainter>
#include <QPushButton>

namespace NoiseSwitch {
namespace {
// Both templates: Arial 7, 191 x 57 dialog units, caption and close box.
constexpr DialogTemplate kTemplate{7, 191, 57};
// Off, then on: normal, hover, pressed, checked normal, hover, pressed.
constexpr int kSwitchBitmaps[6] = {1215, 1215, 1216, 1216, 1216, 1215};
} // namespace

CBitButton* SetUp(QDialog* dialog, const TemplateRect& rect, int id)
{
    // The returned font is kept so that the switch's dialog-unit rect converts with the same
    // metrics as the window.
    const QFont font = SetUpDialog(dialog, kTemplate);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* button = new CBitButton(dialog);
    button->setGeometry(DluToPixels(rect, font));
    SetCtrlId(button, id);
    button->SetBitmaps(kSwitchBitmaps[0], kSwitchBitmaps[1], kSwitchBitmaps[2], kSwitchBitmaps[3],
                       kSwitchBitmaps[4], kSwitchBitmaps[5]);
    button->SetCheck(IsNoiseGateOn() ? 1 : 0);
    return button;
}

void AddHiddenButton(QDialog* dialog, const TemplateRect& rect, int id)
{
    auto* button = new QPushButton(dialog);
    button->setGeometry(DluToPixels(rect, DialogFont(kTemplate.fontPoints)));
    button->setAutoDefault(false);
    button->hide();
    button->setEnabled(false);
    SetCtrlId(button, id);
}

void Toggle(CBitButton* button, InputPagesHost* view)
{
    // The new state is the opposite of what the button shows, not of the stored byte.
    const bool on = button->GetCheck() == 0;
    SetNoiseGateOn(on);
    button->SetCheck(on ? 1 : 0);
    // With no view, the byte still changes but nothing is sent.
    if (view)
        view->SendSystemCommand(SYS_SYSTEM_DATA, 0);
}

void PaintBackground(QDialog* dialog, const QPixmap& chinese, const QPixmap& english)
{
    WindowPainter painter(dialog);
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? chinese : english);
}
} // namespace NoiseSwitch
