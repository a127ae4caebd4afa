// What the two noise-gate dialogs share: their template's window, the
// switch's pictures and place, the background by language and the switch's
// click.
#pragma once

#include "Colors.h"

class CBitButton;
class InputPagesHost;
class QDialog;
class QPainter;
class QPixmap;
struct TemplateRect;

namespace NoiseSwitch {
constexpr int kBackCn = 1190;
constexpr int kBackEn = 1191;

// The dialog window of a 191 x 57 unit Arial 7 template with the keys that
// must not close it; returns the switch placed at rect, showing the gate.
CBitButton* SetUp(QDialog* dialog, const TemplateRect& rect, int id);
// A standard button of the template that stays hidden and disabled.
void AddHiddenButton(QDialog* dialog, const TemplateRect& rect, int id);
// The switch flips the gate byte, shows it, and the view queues the block.
void Toggle(CBitButton* button, InputPagesHost* view);
// The background of the current language at (0, 0).
void PaintBackground(QDialog* dialog, const QPixmap& chinese, const QPixmap& english);
} // namespace NoiseSwitch
