#include "GainDlg.h"

#include "DialogSetup.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Skins.h"

#include <QPainter>

#include <algorithm>

namespace {
// Template 737: 8 pt, 53 x 140 dialog units; the view moves it to 94 x 203.
constexpr DialogTemplate kTemplate{8, 53, 140, DialogTemplate::Size::Initial};

// Backgrounds by [Chinese][locked].
constexpr int kBackgrounds[2][2] = {{1153, 1212}, {739, 1211}};
}

CGainDlg::CGainDlg(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGainDlg::SetBackgroundBitmap(int id)
{
    m_nBackground = id;
    update();
}

void CGainDlg::SetUnitButtonBitmaps(int normal, int hover)
{
    m_unitBitmaps[0] = normal;
    m_unitBitmaps[1] = hover;
}

void CGainDlg::SelectUnit(int index)
{
    if (index >= 0 && index < m_unitTexts.size())
        m_nUnitSel = index;
}

void CGainDlg::SetLevelRange(int first, int last, bool redraw)
{
    m_nFirst = first;
    m_nLast = std::max(first, last);
    m_nLevel = std::clamp(m_nLevel, m_nFirst, m_nLast);
    if (redraw)
        update();
}

void CGainDlg::SetLevel(int level)
{
    m_nLevel = std::clamp(level, m_nFirst, m_nLast);
}

void CGainDlg::SetLanguageBitmaps()
{
    update();
}

void CGainDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, LoadBitmap(kBackgrounds[g_bChinese ? 1 : 0][g_bDataLocked ? 1 : 0]));
}
