#include "Encryption.h"

#include "DialogSetup.h"
#include "Language.h"
#include "Skins.h"

#include <QPainter>

namespace {
// Template 1134: 10 pt, 457 x 278 dialog units; the view fits it to its container.
constexpr DialogTemplate kTemplate{10, 457, 278, DialogTemplate::Size::Initial};
constexpr int kPictureChinese = 1135;
constexpr int kPictureEnglish = 1136;
}

CEncryption::CEncryption(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CEncryption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, LoadBitmap(g_bChinese ? kPictureChinese : kPictureEnglish));
}
