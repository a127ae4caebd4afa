#include "MixInPutCom.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "InputPagesHost.h"
#include "KTV_Data.h"
#include "Language.h"
#include "MixRowNames.h"
#include "Prompt.h"
#include "RouteMixCom.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QPainter>
#include <QPushButton>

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

// The name column: the text's top edge and the input it names.
struct NameRow {
    int y;
    int input;
};
constexpr NameRow kNameRows[] = {{10, 1},   {50, 2},   {86, 3},   {120, 4},  {158, 5},  {197, 6},
                                 {234, 11}, {273, 12}, {308, 13}, {349, 14}, {385, 15}, {422, 16}};
constexpr int kNameX = 12;
constexpr COLORREF kNameGrey = RGB(156, 156, 156);
constexpr COLORREF kNameRed = RGB(254, 0, 0);

// Whether a highlight code has a row (or is 0): others leave the column empty.
bool ShowsNames(int code)
{
    return (code >= 0 && code <= 6) || (code >= 11 && code <= 16);
}
} // namespace

CMixInPutCom::CMixInPutCom(QWidget* parent) : QWidget(parent)
{
    SetUpDialog(this, kTemplate);
    SetCtrlId(this, IDD);
    // The template's OK and Cancel, which nothing shows or enables.
    for (int id : {IDOK, IDCANCEL}) {
        auto* b = new QPushButton(this);
        SetCtrlId(b, id);
        b->hide();
        b->setEnabled(false);
    }
}

CMixInPutCom::~CMixInPutCom()
{
    // The columns from the last to the first, then the English and the
    // Chinese background; the page's own window goes after them.
    for (auto column = m_column.rbegin(); column != m_column.rend(); ++column) {
        delete *column;
        *column = nullptr;
    }
    m_bmpBackEn = QPixmap();
    m_bmpBackCn = QPixmap();
}

void CMixInPutCom::CreateColumns()
{
    m_bmpBackCn = LoadBitmap(kBackground);
    m_bmpBackEn = LoadBitmap(kBackground);
    for (int i = 0; i < kColumns; ++i) {
        if (!m_column[i])
            m_column[i] = new CRouteMixCom(this);
        CRouteMixCom& column = *m_column[i];
        column.m_pMixPage = this;
        column.m_nOutput = i;
        column.m_pOutData = &m_pKtvData->GetOut(i);
        column.InitColumn();
        if (i < kVisibleColumns) {
            const QRect place(kColumnFirstX + kColumnStep * i, kColumnY, kColumnWidth, kColumnHeight);
            column.setGeometry(place);
            column.show();
            if (m_pView)
                m_pView->SetMixColumnRect(i, place);
        } else {
            column.hide();
        }
    }
    LoadColumns();
}

bool CMixInPutCom::HasColumn(int column) const
{
    return column >= 0 && column < kColumns && m_column[column];
}

void CMixInPutCom::LoadColumns()
{
    for (CRouteMixCom* column : m_column)
        if (column)
            column->LoadLevels();
}

int CMixInPutCom::ColumnLevel(int column, int input) const
{
    if (!HasColumn(column) || input < 1 || input > kInputs)
        return 0;
    return m_column[column]->ShownLevel(input);
}

void CMixInPutCom::RelabelColumns()
{
    for (CRouteMixCom* column : m_column)
        if (column)
            column->RelabelRows();
    update();
}

int CMixInPutCom::RememberedLevel(int column, int input) const
{
    return HasColumn(column) ? m_column[column]->RowLevel(input) : 0;
}

void CMixInPutCom::SetRememberedLevel(int column, int input, int level)
{
    if (HasColumn(column))
        m_column[column]->SetRowLevel(input, level);
}

void CMixInPutCom::ShowRowLevel(int column, int input, int level)
{
    if (HasColumn(column))
        m_column[column]->ShowRow(input, level);
}

void CMixInPutCom::SetDefaultMix(int column, int position)
{
    if (HasColumn(column))
        m_column[column]->SetDefaultMix(position);
}

void CMixInPutCom::SetHiliteInput(int input)
{
    m_nHiliteInput = input;
    update(kNameArea);
}

void CMixInPutCom::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    switch (message->Message()) {
    case WM_MIX_HILITE_INPUT:
        message->SetResult(OnMixHiliteInput(message->WParam()));
        break;
    case WM_MIX_COLUMN_CLICK:
        message->SetResult(OnMixColumnClick(message->WParam(), message->LParam()));
        break;
    case WM_MIX_LEVEL:
        message->SetResult(OnMixLevel(message->WParam(), message->LParam()));
        break;
    default:
        break;
    }
}

intptr_t CMixInPutCom::OnMixHiliteInput(intptr_t wParam)
{
    SetHiliteInput(static_cast<int>(wParam));
    return 1;
}

intptr_t CMixInPutCom::OnMixColumnClick(intptr_t wParam, intptr_t lParam)
{
    if (!m_pView)
        return 0;
    m_pView->Post(WM_MIX_COLUMN_RELAY, wParam, lParam);
    return 1;
}

intptr_t CMixInPutCom::OnMixLevel(intptr_t wParam, intptr_t lParam)
{
    if (!m_pView)
        return 0;
    m_pView->Post(WM_MIX_LEVEL_RELAY, wParam, lParam);
    return 1;
}

// The page draws its background and erases nothing; where the page area
// reaches below the background, the container's own colour shows.
void CMixInPutCom::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpBackCn : m_bmpBackEn);
    if (!ShowsNames(m_nHiliteInput))
        return;
    painter.setFont(g_bChinese ? g_font16Bold : g_font15);
    const QFontMetrics metrics(painter.font());
    for (const NameRow& row : kNameRows) {
        painter.setPen(FromColorref(row.input == m_nHiliteInput ? kNameRed : kNameGrey));
        painter.drawText(kNameX, row.y + metrics.ascent(), Shown(MixRowName(row.input)));
    }
}
