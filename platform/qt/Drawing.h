// Shared drawing helpers of the windows: colours, the program's fonts and
// brush, dialog units and control ids.
#pragma once

#include "Colors.h"
#include "TwoLanguageText.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

inline QColor FromColorref(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QColor FromArgb(ARGBColor c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

// A two-language text in the current language, for a window.
QString Shown(const TwoLanguageText& text);

// The painter of a window that draws the program's pictures. They have the
// pixels of a 96-DPI screen and are drawn at their logical size, through
// DrawPicture (ScaledPictures.h): on a screen of another pixel ratio each is
// scaled smoothly once and kept. What else this painter scales, it scales
// smoothly too.
class WindowPainter : public QPainter {
public:
    explicit WindowPainter(QPaintDevice* device) : QPainter(device) { setRenderHint(SmoothPixmapTransform); }
};

// A colour's relative luminance (0 black to 1 white), as the accessibility
// guidelines define it for the contrast of a text with what it stands on.
double RelativeLuminance(QRgb colour);

// An Arial (Liberation Sans) font from a Windows cell height in pixels and weight.
QFont ArialFont(int height, int weight);

// The stand-in for the system's stock font, which controls size themselves
// by before any font is given them: a bold sans-serif of a 16-pixel cell.
QFont SystemFont();

// The framework's prefix processing of a control's text, which Qt's mnemonic
// drawing matches: "&&" shows one "&", a single "&" is not drawn and marks
// the character after it. Qt's mnemonic-reading setters (a button's, a group
// box's, a menu item's text) take the framework's text as it is, so "&&"
// makes no shortcut there and "&x" makes Alt+X one. A control that draws its
// own text draws it with this flag unless its style says no prefix; a
// window's caption and a plain list's items are shown literally, by both.
constexpr int kPrefixProcessing = Qt::TextShowMnemonic;
// The characters such a text shows, its marks taken out: what it is measured by.
QString PrefixedTextShown(const QString& text);

// The font shrunk, one pixel at a time, until text fits room (width and
// height) or the font reaches smallestPixels (never below 1 pixel). A field
// keeps its place; its text gets smaller instead.
QFont FitFont(QFont font, const QString& text, const QSize& room, int smallestPixels = 7);

// The nine shared fonts and the dialog brush, made once by CreateSharedDrawingObjects.
extern QFont g_font16A;
extern QFont g_font108;
extern QFont g_font14;
extern QFont g_font12;
extern QFont g_font15;
extern QFont g_font16Bold;
extern QFont g_font24Bold;
extern QFont g_font16B;
extern QFont g_font16Heavy;
extern QBrush g_brushDlgBack;
void CreateSharedDrawingObjects();
// Its two halves, for the start-up, which reads the system language between them.
void CreateSharedFonts();
void CreateDialogBrush();

// Dialog units of a template to pixels, from the template's font as the
// original dialogs measure it (average character width and height).
QFont DialogFont(int pointSize);
int DluToPixelsX(int du, const QFont& templateFont);
int DluToPixelsY(int du, const QFont& templateFont);

// A control's place in a dialog template, in dialog units.
struct TemplateRect {
    int x, y, cx, cy;
};
QRect DluToPixels(const TemplateRect& r, const QFont& templateFont);

// Control ids: every control carries the id its owner and tests find it by.
void SetCtrlId(QWidget* w, int id);
int CtrlId(const QWidget* w);   // 0 when none
QWidget* FindCtrl(const QWidget* parent, int id);
