#include "Encryption.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "Language.h"
#include "ScaledPictures.h"
#include "Skins.h"

#include <QPainter>

namespace {
// Template 1134: 457 x 278 dialog units of its 10-point System font, measured
// as every template is: with the program's stand-in family at that size. The
// view fits the page to its container.
constexpr DialogTemplate kTemplate{10, 457, 278, DialogTemplate::Size::Initial};
}

CEncryption::CEncryption(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnInitDialog();
}

void CEncryption::OnInitDialog()
{
    m_bmpChinese = LoadBitmap(IDB_CHINESE);
    m_bmpEnglish = LoadBitmap(IDB_ENGLISH);
}

void CEncryption::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpChinese : m_bmpEnglish);
}
