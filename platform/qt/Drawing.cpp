/*
 * Builds Arial fonts from Windows cell heights, fills the shared fonts and dialog brush, fits text
 * with a cache, converts dialog units from a template font, and keeps control ids both as a
 * property and as an object name, which FindCtrl searches by.
 */
#include "Drawing.h"

#include "Language.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
const char* const kCtrlIdProperty = "ctrlId";
// Arial's ascent + descent is 2355/2048 of its em: a Windows cell height of
// h pixels is an em of h * 2048 / 2355 pixels.
constexpr double kArialCellToEm = 2048.0 / 2355.0;
}

double RelativeLuminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

QString Shown(const TwoLanguageText& text)
{
    return QString::fromUtf8(text.Current());
}

QString PrefixedTextShown(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A mark is dropped; "&&" keeps its second "&".
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        shown += text[i];
    }
    return shown;
}

QFont g_font16A;
QFont g_font108;
QFont g_font14;
QFont g_font12;
QFont g_font15;
QFont g_font16Bold;
QFont g_font24Bold;
QFont g_font16B;
QFont g_font16Heavy;
QBrush g_brushDlgBack;

QFont ArialFont(int height, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Example: a 16-pixel cell gives 16 * 2048 / 2355 = 13.9, rounded to 14 pixels of em; the
    // result is never below 1.
    font.setPixelSize(std::max(1, static_cast<int>(height * kArialCellToEm + 0.5)));
    // Weights outside 100..900 are clamped, so 1200 becomes 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return font;
}

QFont SystemFont()
{
    constexpr int kSystemCellHeight = 16;
    return ArialFont(kSystemCellHeight, 700);
}

QFont FitFont(QFont font, const QString& text, const QSize& room, int smallestPixels)
{
    // Controls fit their text at every paint: the size found is kept per
    // font, text and room (window thread only).
    static QHash<QString, int> fitted;
    constexpr qsizetype kMostFitted = 1024;
    // Every input that changes the result is in the key, so a cached pixel size is reused only for
    // the same font, hinting, room, minimum and text.
    const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6")
                            .arg(font.key())
                            .arg(int(font.hintingPreference()))
                            .arg(room.width())
                            .arg(room.height())
                            .arg(smallestPixels)
                            .arg(text);
    if (const auto found = fitted.constFind(key); found != fitted.constEnd()) {
        font.setPixelSize(*found);
        return font;
    }
    // The cache is emptied whole once it holds 1024 sizes, which bounds its memory.
    if (fitted.size() >= kMostFitted)
        fitted.clear();
    const auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };
    // Qt takes no pixel size below 1, whatever the room.
    const int smallest = std::max(1, smallestPixels);
    // A font sized in points reports no pixel size, so its real pixel size is resolved first and
    // the loop can step down in pixels.
    if (font.pixelSize() <= 0) {
        int pixels = QFontInfo(font).pixelSize();
        if (pixels <= 0)   // a font made before the application has no size at all
            pixels = QFontInfo(QGuiApplication::font()).pixelSize();
        font.setPixelSize(std::max(smallest, pixels));
    }
    // Example: from 14 pixels with a minimum of 7, sizes 13, 12 and so on are tried until one
    // fits; at 7 it stops even if the text still overflows.
    while (font.pixelSize() > smallest && !fits(font))
        font.setPixelSize(font.pixelSize() - 1);
    fitted.insert(key, font.pixelSize());
    return font;
}

void CreateSharedDrawingObjects()
{
    CreateSharedFonts();
    CreateDialogBrush();
}

void CreateSharedFonts()
{
    g_font16A = ArialFont(16, 400);
    g_font108 = ArialFont(108, 400);
    g_font14 = ArialFont(14, 400);
    g_font12 = ArialFont(12, 400);
    g_font15 = ArialFont(15, 400);
    g_font16Bold = ArialFont(16, 700);
    g_font24Bold = ArialFont(24, 700);
    g_font16B = ArialFont(16, 400);
    g_font16Heavy = ArialFont(16, 1200);
}

void CreateDialogBrush()
{
    g_brushDlgBack = QBrush(FromColorref(DIALOG_BACK_COLOR));
}

namespace {
// The layout is fixed at 96 DPI. Points become pixels rounded to the nearest
// pixel, as the system's MulDiv does: 8 points are 11 pixels.
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
int PointsToPixels(int points)
{
    return (points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
}
}

QFont DialogFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PointsToPixels(pointSize));
    return font;
}

namespace {
int AverageCharWidth(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' advance divided by 26 is twice the average width; adding one and halving
    // rounds it, so 312 pixels gives 12, then 6.
    return (width / 26 + 1) / 2;
}
}

int DluToPixelsX(int du, const QFont& templateFont)
{
    // Four dialog units per average character: 100 units at a 6-pixel average are 150 pixels.
    return du * AverageCharWidth(templateFont) / 4;
}

int DluToPixelsY(int du, const QFont& templateFont)
{
    // Eight units per line height, truncated: 50 units at a 14-pixel height are 87 pixels.
    return du * QFontMetrics(templateFont).height() / 8;
}

QRect DluToPixels(const TemplateRect& r, const QFont& templateFont)
{
    return QRect(DluToPixelsX(r.x, templateFont), DluToPixelsY(r.y, templateFont), DluToPixelsX(r.cx, templateFont),
                 DluToPixelsY(r.cy, templateFont));
}

void SetCtrlId(QWidget* w, int id)
{
    w->setProperty(kCtrlIdProperty, id);
    // FindCtrl finds a control by this object name, not by the property.
    w->setObjectName(QStringLiteral("ctrl%1").arg(id));
}

int CtrlId(const QWidget* w)
{
    return w ? w->property(kCtrlIdProperty).toInt() : 0;
}

QWidget* FindCtrl(const QWidget* parent, int id)
{
    return parent ? parent->findChild<QWidget*>(QStringLiteral("ctrl%1").arg(id)) : nullptr;
}
