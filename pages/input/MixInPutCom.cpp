#include "MixInPutCom.h"

#include "DataDefine.h"
#include "DialogSetup.h"
#include "KTV_Data.h"
#include "Skins.h"
#include "StripEdits.h"
#include "Sync.h"

#include <QPainter>

#include <algorithm>

namespace {
// Template 965: 10 pt, 559 x 323 dialog units; the view fits it to its container.
constexpr DialogTemplate kTemplate{10, 559, 323, DialogTemplate::Size::Initial};
constexpr int kBackground = 993;   // one picture for both languages
// Column i sits at x = first + step * i.
constexpr int kColumnFirstX = 112;
constexpr int kColumnStep = 117;
constexpr int kColumnY = 4;
constexpr int kColumnWidth = 92;
constexpr int kColumnHeight = 441;
}

CMixInPutCom::CMixInPutCom(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMixInPutCom::CreateColumns()
{
    for (int i = 0; i < kVisibleColumns; ++i)
        m_rcColumn[i] = QRect(kColumnFirstX + kColumnStep * i, kColumnY, kColumnWidth, kColumnHeight);
    LoadColumns();
}

QRect CMixInPutCom::ColumnRect(int column) const
{
    return column >= 0 && column < kColumns ? m_rcColumn[column] : QRect();
}

void CMixInPutCom::LoadColumns()
{
    CommandLock lock(g_csCommand);
    for (int column = 0; column < kColumns; ++column)
        for (int k = 0; k < kInputs; ++k)
            m_levels[column][k] = g_curPresetImage[OutputOffset(column) + OUT_MIX_1_8 + k];
}

int CMixInPutCom::ColumnLevel(int column, int input) const
{
    if (column < 0 || column >= kColumns || input < 1 || input > kInputs)
        return 0;
    return m_levels[column][input - 1];
}

void CMixInPutCom::RelabelColumns()
{
    update();
}

namespace {
bool IsCell(int column, int input)
{
    return IsOutputIndex(column) && IsMixInput(input);
}
}

int CMixInPutCom::RememberedLevel(int column, int input) const
{
    return IsCell(column, input) ? m_rowLevel[column][input - 1] : 0;
}

void CMixInPutCom::SetRememberedLevel(int column, int input, int level)
{
    if (IsCell(column, input))
        m_rowLevel[column][input - 1] = level;
}

void CMixInPutCom::ShowRowLevel(int column, int input, int level)
{
    if (!IsCell(column, input))
        return;
    m_levels[column][input - 1] = static_cast<uint8_t>(std::clamp(level, 0, 255));
    update(ColumnRect(column));
}

void CMixInPutCom::SetDefaultMix(int column, int)
{
    if (!m_pKtvData || column < 0 || column >= kColumns)
        return;
    CommandLock lock(g_csCommand);
    const CKTV_OutData& out = m_pKtvData->GetOut(column);
    for (int k = 1; k <= kInputs; ++k)
        m_levels[column][k - 1] = static_cast<uint8_t>(out.GetMixInLevel(k));
    update(ColumnRect(column));
}

void CMixInPutCom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, LoadBitmap(kBackground));
}
