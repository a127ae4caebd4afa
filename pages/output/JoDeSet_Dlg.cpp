/*
 * Runs the modal editor that splits channels 0..7 between a left list of movable channels and a
 * right list of grouped ones, then writes the result back as strip member masks. OnInitDialog,
 * which Run calls before exec, reads every channel's mask into m_linkMatrix, derives up to four
 * groups from it with BuildGroups and fills both lists with FillLists. A left click on a list
 * records its selected rows (eventFilter, then OnClickLeft or OnClickRight). The move buttons use
 * the recorded left rows, may ask whether to bring unselected group partners along, rebuild the
 * right list and set m_bChanged. OnOK turns the right list into one mask, stores it on every
 * member's strip, trims the links of channels left behind and posts WM_LINKGROUP_COPY to the
 * output page.
 */
#include "JoDeSet_Dlg.h"

#include "BitButton.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "Language.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "Prompt.h"
#include "TransparentStatic.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Template 963: Arial 10, 274 x 197 dialog units.
constexpr DialogTemplate kTemplate{10, 274, 197, DialogTemplate::Size::Fixed, DialogTemplate::Back::DialogBrush};

// One push button of the template: its control id, its place in dialog units and its caption.
struct ButtonRow {
    int id;
    TemplateRect rect;
    const char* text;
};
// The ">>" button overlaps ">>2". OnInitDialog shows ">>" only in new-group mode and hides every
// group button in that mode, so the two never show together. OK's caption is empty here;
// OnInitDialog sets it in the current language.
constexpr ButtonRow kButtons[] = {
    {CJoDeSet_Dlg::IDC_MOVE_GROUP1, {129, 61, 21, 13}, ">>1"},
    {CJoDeSet_Dlg::IDC_MOVE_GROUP2, {129, 81, 21, 13}, ">>2"},
    {CJoDeSet_Dlg::IDC_MOVE_RIGHT, {129, 92, 21, 13}, ">>"},
    {CJoDeSet_Dlg::IDC_MOVE_GROUP3, {129, 106, 21, 13}, ">>3"},
    {CJoDeSet_Dlg::IDC_MOVE_GROUP4, {129, 125, 21, 13}, ">>4"},
    {CJoDeSet_Dlg::IDC_RESET, {129, 145, 21, 13}, "<<"},
    {IDOK, {226, 174, 29, 12}, ""},
};
// The captions above the two lists, which start just below them.
constexpr TemplateRect kLeftLabelRect{22, 19, 90, 12};
constexpr TemplateRect kRightLabelRect{168, 19, 90, 12};
constexpr TemplateRect kLeftListRect{21, 33, 90, 134};
constexpr TemplateRect kRightListRect{166, 33, 90, 134};
// The group buttons ">>1".. ">>4" in group order.
constexpr int kGroupButtons[CJoDeSet_Dlg::kGroups] = {CJoDeSet_Dlg::IDC_MOVE_GROUP1, CJoDeSet_Dlg::IDC_MOVE_GROUP2,
                                                      CJoDeSet_Dlg::IDC_MOVE_GROUP3, CJoDeSet_Dlg::IDC_MOVE_GROUP4};
// The item data role that stores the channel number on a row's name cell; RowChannel reads it
// back.
constexpr int kChannelRole = Qt::UserRole;
const QColor kListBack(247, 247, 255);

// Returns the first descendant of view, in findChildren order, that is a COutputDlg, or nullptr
// when view is null or holds none. OnInitDialog uses it as the receiver of WM_LINKGROUP_COPY.
QWidget* FindOutputPage(QWidget* view)
{
    if (!view)
        return nullptr;
    for (QWidget* w : view->findChildren<QWidget*>())
        if (dynamic_cast<COutputDlg*>(w))
            return w;
    return nullptr;
}
} // namespace

// Only the widgets are made here. Their texts, the lists' rows and which buttons show come from
// OnInitDialog, which reads the fields the opener sets after construction.
CJoDeSet_Dlg::CJoDeSet_Dlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

CJoDeSet_Dlg::~CJoDeSet_Dlg() = default;

void CJoDeSet_Dlg::BuildControls()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The returned font is the one DluToPixels uses to turn every template rectangle into pixels.
    const QFont font = SetUpDialog(this, kTemplate);
    // In template order, which is the order of the tab stops.
    m_leftLabel = new CTransparentStatic(this);
    m_leftLabel->setGeometry(DluToPixels(kLeftLabelRect, font));
    SetCtrlId(m_leftLabel, IDC_LEFT_LABEL);
    m_rightLabel = new CTransparentStatic(this);
    m_rightLabel->setGeometry(DluToPixels(kRightLabelRect, font));
    SetCtrlId(m_rightLabel, IDC_RIGHT_LABEL);
    // Both lists are built alike: two columns (ID, name), whole-row extended selection, no
    // editing, no row header and a light background. Only their id and place differ.
    auto list = [&](int id, const TemplateRect& rect) {
        auto* l = new QTableWidget(0, 2, this);
        l->setGeometry(DluToPixels(rect, font));
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->setShowGrid(true);
        l->verticalHeader()->hide();
        l->setColumnWidth(0, 40);
        l->setColumnWidth(1, 110);
        QPalette p = l->palette();
        p.setColor(QPalette::Base, kListBack);
        p.setColor(QPalette::Text, Qt::black);
        l->setPalette(p);
        SetCtrlId(l, id);
        // A table's mouse events arrive at its viewport, so the viewport is what eventFilter must
        // watch to see clicks on rows.
        l->viewport()->installEventFilter(this);
        return l;
    };
    m_leftList = list(IDC_LEFT_LIST, kLeftListRect);
    m_rightList = list(IDC_RIGHT_LIST, kRightListRect);

    // Every button's clicked signal goes to one lambda, which picks the handler by the captured
    // id. The OK row goes to OnOK rather than straight to accept.
    for (const ButtonRow& row : kButtons) {
        auto* b = new CBitButton(this);
        b->setGeometry(DluToPixels(row.rect, font));
        b->setText(QString::fromUtf8(row.text));
        SetCtrlId(b, row.id);
        const int id = row.id;
        connect(b, &QAbstractButton::clicked, this, [this, id] {
            switch (id) {
            case IDC_MOVE_RIGHT: OnMoveRight(); break;
            case IDC_RESET: OnReset(); break;
            case IDC_MOVE_GROUP1: OnMoveToGroup1(); break;
            case IDC_MOVE_GROUP2: OnMoveToGroup2(); break;
            case IDC_MOVE_GROUP3: OnMoveToGroup3(); break;
            case IDC_MOVE_GROUP4: OnMoveToGroup4(); break;
            case IDOK: OnOK(); break;
            default: break;
            }
        });
    }
    // The member pointers are looked up by id after creation, so they point at the controls that
    // kButtons made.
    m_moveGroup1 = Button(IDC_MOVE_GROUP1);
    m_moveGroup2 = Button(IDC_MOVE_GROUP2);
    m_moveGroup3 = Button(IDC_MOVE_GROUP3);
    m_moveGroup4 = Button(IDC_MOVE_GROUP4);
    m_moveRight = Button(IDC_MOVE_RIGHT);
    m_reset = Button(IDC_RESET);
    m_ok = Button(IDOK);
}

CBitButton* CJoDeSet_Dlg::Button(int id) const
{
    // The cast is unchecked, so id must be one of the ids in kButtons.
    return static_cast<CBitButton*>(FindCtrl(this, id));
}

int CJoDeSet_Dlg::Run()
{
    // OnInitDialog runs here rather than in the constructor, so it sees m_pStrip, m_bNewGroup and
    // m_nCurChannel as the opener set them. The result is exec's result.
    OnInitDialog();
    return exec();
}

// --- Opening ------------------------------------------------------------------------------

void CJoDeSet_Dlg::OnInitDialog()
{
    // Clears the selections, the scratch masks and the groups before the groups are rebuilt below.
    ResetState();
    const QFont& font = g_bChinese ? g_font16Bold : g_font16B;
    for (QWidget* w : std::initializer_list<QWidget*>{m_leftList, m_rightList, m_leftLabel, m_rightLabel})
        w->setFont(font);
    setWindowTitle(QString::fromUtf8(Tr("联调设置", "Joint Debug Settings")));
    m_ok->setText(QString::fromUtf8(Tr("确定", "OK")));
    m_strNameTitle = QString::fromUtf8(Tr("通道名:", "Channel Name:"));
    m_leftLabel->SetText(QString::fromUtf8(Tr("可操作通道:", "Operable channel:")));
    m_rightLabel->SetText(QString::fromUtf8(Tr("联调关系:", "joint debug relations:")));
    for (QTableWidget* l : {m_leftList, m_rightList}) {
        l->setHorizontalHeaderLabels({QStringLiteral("ID"), m_strNameTitle});
        // The name column is left-aligned, its title too.
        l->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Row i holds channel i's member mask as 0/1 cells. With Mask(2) = 0b101, row 2 reads
    // 1,0,1,0,0,0,0,0. Without a strip, every mask is 1 << i, so only the diagonal is set and no
    // channel has links.
    for (int i = 0; i < kChannels; ++i) {
        const int mask = Mask(i);
        for (int j = 0; j < kChannels; ++j)
            m_linkMatrix[i][j] = (mask >> j) & 1;
    }
    // BuildGroups must come first, because FillLists labels rows with GroupOf and, in join mode,
    // sets m_bGroupInList.
    BuildGroups();
    FillLists();
    m_bLeftClicked = m_bRightClicked = 0;
    FreeNameNodes(m_pNameList);
    m_strGroupNo.clear();

    // New-group mode offers ">>" only. Join mode offers only the buttons of the groups that
    // FillLists put into the right list.
    m_moveRight->setVisible(m_bNewGroup != 0);
    for (int k = 0; k < kGroups; ++k) {
        CBitButton* b = Button(kGroupButtons[k]);
        if (m_bNewGroup || !m_bGroupInList[k])
            b->setVisible(false);
    }
    // A copy target that is already set is kept; otherwise one is looked for under the opening
    // strip's view.
    if (!m_pCopyTarget && m_pStrip)
        m_pCopyTarget = FindOutputPage(m_pStrip->View());
}

void CJoDeSet_Dlg::ResetState()
{
    // A value of -1 in m_clickRows and m_selMask means none. m_linkMatrix is left as it was read
    // at opening, and OnReset uses it again to rebuild the same lists.
    m_leftSel.fill(0);
    m_rightSel.fill(0);
    m_clickRows.fill(-1);
    for (QString& s : m_strSpareA)
        s.clear();
    for (QString& s : m_strSpareB)
        s.clear();
    m_selMask.fill(-1);
    m_bChanged = 0;
    for (CJoDeGroup& g : m_groups)
        g.Clear();
    m_bGroupInList.fill(0);
}

bool CJoDeSet_Dlg::HasLinks(int i) const
{
    // Diagonal cells are skipped, so a mask that holds only the channel itself counts as no links.
    for (int j = 0; j < kChannels; ++j)
        if (j != i && m_linkMatrix[i][j])
            return true;
    return false;
}

// Walks the channels in order. Each linked channel that is not yet in a group opens the next
// group, whose members are all the channels set in its own row, itself included. Example: masks 0
// → 0b11, 1 → 0b11, 4 → 0b110000, and the others only their own bit, give group 1 = {0,1} (channel
// 1 is then skipped) and group 2 = {4,5}. The walk stops after four groups, and any later linked
// channel keeps GroupOf 0.
void CJoDeSet_Dlg::BuildGroups()
{
    int a = 0;
    for (int i = 0; i < kChannels && a < kGroups; ++i) {
        if (!HasLinks(i) || GroupOf(i) != 0)
            continue;
        bool set = false;
        for (int j = 0; j < kChannels; ++j)
            if (m_linkMatrix[i][j]) {
                m_groups[a].SetMember(j);
                set = true;
            }
        // set is true for every channel that passed HasLinks, so a never moves past an empty
        // group.
        if (set)
            ++a;
    }
}

int CJoDeSet_Dlg::GroupOf(int c) const
{
    int found = 0;
    for (int k = 0; k < kGroups; ++k)
        if (m_groups[k].IsMember(c))
            found = k + 1;
    return found;
}

bool CJoDeSet_Dlg::IsLinkedWithCurrent(int n) const
{
    // Reads n's row: true when n's own mask names the current channel. It is false for any current
    // channel outside 0..7.
    return m_nCurChannel >= 0 && m_nCurChannel < kChannels && m_linkMatrix[n][m_nCurChannel];
}

void CJoDeSet_Dlg::FillLists()
{
    const int cur = m_nCurChannel;
    int running = 0;
    // Left rows are numbered 1, 2, ... in channel order, whichever branch adds them.
    auto left = [&](int c) { AddRow(m_leftList, QString::number(++running), c); };
    // New-group mode. The current channel's linked set goes right under its group number (0 if it
    // got none), and everything else goes left. A current channel without links goes right alone
    // under "1". A current channel outside 0..7 matches no c, so every channel goes left.
    if (m_bNewGroup) {
        if (cur >= 0 && cur < kChannels && HasLinks(cur)) {
            const int g = GroupOf(cur);
            const int mask = Mask(cur);
            for (int c = 0; c < kChannels; ++c) {
                if (mask & (1 << c))
                    AddRow(m_rightList, QString::number(g), c);
                else
                    left(c);
            }
        } else {
            for (int c = 0; c < kChannels; ++c) {
                if (c == cur)
                    AddRow(m_rightList, QStringLiteral("1"), c);
                else
                    left(c);
            }
        }
        return;
    }
    // Join mode. Channels whose masks name the current channel go left. Other linked channels go
    // right under their group number, or under "-1" when they are beyond the four groups. Unlinked
    // channels other than the current one appear in neither list.
    for (int n = 0; n < kChannels; ++n) {
        if (HasLinks(n) && IsLinkedWithCurrent(n)) {
            left(n);
        } else if (HasLinks(n)) {
            const int g = GroupOf(n);
            AddRow(m_rightList, g ? QString::number(g) : QStringLiteral("-1"), n);
            for (int k = 0; k < kGroups; ++k)
                if (m_groups[k].IsMember(n))
                    m_bGroupInList[k] = 1;
        } else if (n == cur) {
            left(n);
        }
    }
    // Only join mode sorts; new-group mode leaves the right list in channel order.
    SortRightList();
}

void CJoDeSet_Dlg::SortRightList()
{
    // The keys are the UTF-8 texts of the ID and name cells. The channel is gathered separately
    // because the rebuilt rows need it.
    std::vector<std::pair<QByteArray, QByteArray>> keys;
    std::vector<int> channels;
    for (int r = 0; r < m_rightList->rowCount(); ++r) {
        keys.push_back({m_rightList->item(r, 0)->text().toUtf8(), m_rightList->item(r, 1)->text().toUtf8()});
        channels.push_back(RowChannel(m_rightList, r));
    }
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Byte for byte, so "-1" comes before "1"; equal rows keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    // The rows are rebuilt in sorted order rather than moved. AddRow regenerates the name from the
    // channel, so only the ID text is carried over.
    m_rightList->setRowCount(0);
    for (int i : order)
        AddRow(m_rightList, QString::fromUtf8(keys[i].first), channels[i]);
}

// --- Rows -------------------------------------------------------------------------------

QString CJoDeSet_Dlg::ChannelName(int c) const
{
    // Shown numbers start at 1: channel 0 is "Channel1".
    return QString::fromUtf8(Tr("通道%1", "Channel%1")).arg(c + 1);
}

void CJoDeSet_Dlg::AddRow(QTableWidget* list, const QString& id, int channel)
{
    // Always appends; callers that need an order sort afterwards or rebuild the list.
    const int row = list->rowCount();
    list->insertRow(row);
    auto* idItem = new QTableWidgetItem(id);
    idItem->setTextAlignment(Qt::AlignCenter);
    list->setItem(row, 0, idItem);
    auto* name = new QTableWidgetItem(ChannelName(channel));
    // The row keeps its channel; its text is only what it shows.
    name->setData(kChannelRole, channel);
    list->setItem(row, 1, name);
}

int CJoDeSet_Dlg::RowChannel(const QTableWidget* list, int row) const
{
    const QTableWidgetItem* item = list->item(row, 1);
    // Returns -1 when the row has no name cell, as for a row past the end.
    return item ? item->data(kChannelRole).toInt() : -1;
}

void CJoDeSet_Dlg::WalkClickedRows() const
{
    const QTableWidget* list = m_bLeftClicked ? m_leftList : m_rightList;
    for (int row = 0; list && row < list->rowCount(); ++row)
        RowChannel(list, row);
}

int CJoDeSet_Dlg::Mask(int c) const
{
    // A channel without a sibling strip, or a dialog without m_pStrip, reads as linked only to
    // itself. For c = 3 that is 1 << 3 = 8.
    const COutRoute_Dlg* strip = m_pStrip ? m_pStrip->SiblingStrip(c) : nullptr;
    return strip ? strip->MemberMask() : 1 << c;
}

void CJoDeSet_Dlg::SetMask(int c, int mask)
{
    // Without a strip for c, the write is dropped.
    if (COutRoute_Dlg* strip = m_pStrip ? m_pStrip->SiblingStrip(c) : nullptr)
        strip->SetMemberMask(mask);
}

// --- Selection and moves ------------------------------------------------------------------

void CJoDeSet_Dlg::RecordSelection(QTableWidget* list, std::array<int, kChannels>& sel)
{
    // m_clickRows is scratch space: it is filled with up to eight selected row numbers and emptied
    // again before returning.
    m_clickRows.fill(-1);
    int n = 0;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        if (n < kChannels)
            m_clickRows[n++] = index.row();
    // Example: rows 0 and 2 selected in a three-row list give sel = 1,0,1. Entries past the last
    // row keep the values they had.
    for (int r = 0; r < list->rowCount() && r < kChannels; ++r)
        sel[r] = std::find(m_clickRows.begin(), m_clickRows.end(), r) != m_clickRows.end() ? 1 : 0;
    m_clickRows.fill(-1);
}

void CJoDeSet_Dlg::OnClickLeft()
{
    // The flags record which list was clicked last; the moves read only m_leftSel.
    m_bLeftClicked = 1;
    m_bRightClicked = 0;
    RecordSelection(m_leftList, m_leftSel);
}

void CJoDeSet_Dlg::OnClickRight()
{
    m_bLeftClicked = 0;
    m_bRightClicked = 1;
    RecordSelection(m_rightList, m_rightSel);
}

bool CJoDeSet_Dlg::AnySelectedHasLinks() const
{
    for (int c = 0; c < kChannels; ++c) {
        // -1 marks a channel that TakeSelectedNames has not taken. Entries are set back to -1 only
        // by ResetState.
        if (m_selMask[c] == -1)
            continue;
        for (int j = 0; j < kChannels; ++j)
            if (j != c && (m_selMask[c] & (1 << j)))
                return true;
    }
    return false;
}

void CJoDeSet_Dlg::TakeSelectedNames(Names& names)
{
    // For each selected left row, the channel's slot in names gets the row's shown name, and
    // m_selMask records the channel's current mask. Unselected channels keep an empty name.
    for (int r = 0; r < m_leftList->rowCount() && r < kChannels; ++r) {
        if (m_leftSel[r] != 1)
            continue;
        const int c = RowChannel(m_leftList, r);
        names[c] = m_leftList->item(r, 1)->text();
        m_selMask[c] = Mask(c);
    }
}

// For each selected left row, collects the unselected left rows that share a group with it and
// asks once whether to take them too. A yes selects those rows and adds their names, so later rows
// in the loop treat them as selected and skip them as partners.
void CJoDeSet_Dlg::AskPartners(Names& names)
{
    for (int r = 0; r < m_leftList->rowCount() && r < kChannels; ++r) {
        if (m_leftSel[r] != 1)
            continue;
        const int c = RowChannel(m_leftList, r);
        QString partners;
        std::vector<int> marked;
        for (const CJoDeGroup& group : m_groups) {
            if (!group.IsMember(c))
                continue;
            for (int j = 0; j < kChannels; ++j) {
                if (j == c || !group.IsMember(j))
                    continue;
                for (int rr = 0; rr < m_leftList->rowCount() && rr < kChannels; ++rr) {
                    if (RowChannel(m_leftList, rr) != j || m_leftSel[rr] == 1)
                        continue;
                    marked.push_back(rr);
                    partners += ChannelName(j) + QLatin1Char(' ');
                }
            }
        }
        if (partners.isEmpty())
            continue;
        // The question is the selected row's name, then the partner names each followed by a
        // space, then the question text.
        const QString question = m_leftList->item(r, 1)->text() + QString::fromUtf8("与") + partners +
                                 QString::fromUtf8(Tr("联调，是否添加未选中的联调项？",
                                                      " joint debugging, whether to add unselected joint debugging item?"));
        const int answer = ShowPrompt(question.toStdString(), MB_YESNO, PromptCaption());
        // Only IDYES adds the partners; any other answer leaves the selection as it was.
        if (answer != IDYES)
            continue;
        for (int rr : marked) {
            m_leftSel[rr] = 1;
            names[RowChannel(m_leftList, rr)] = m_leftList->item(rr, 1)->text();
        }
    }
}

void CJoDeSet_Dlg::DeleteSelectedLeftRows()
{
    // Rows are removed bottom up, so removing one doesn't shift the rows still to be checked: with
    // rows 1 and 3 selected, row 3 goes first, then row 1. The selection is cleared afterwards
    // because its row numbers no longer match the list.
    for (int r = std::min(m_leftList->rowCount(), kChannels) - 1; r >= 0; --r)
        if (m_leftSel[r] == 1)
            m_leftList->removeRow(r);
    m_leftSel.fill(0);
}

void CJoDeSet_Dlg::OnMoveRight()
{
    // With no selected left row, the move does nothing and m_bChanged stays as it was.
    if (std::none_of(m_leftSel.begin(), m_leftSel.end(), [](int s) { return s != 0; }))
        return;
    Names names;
    TakeSelectedNames(names);
    if (AnySelectedHasLinks())
        AskPartnersAndMove(names);
    else
        MoveRight(names);
    // The remaining left rows are renumbered 1..n after the removal.
    for (int r = 0; r < m_leftList->rowCount(); ++r)
        m_leftList->item(r, 0)->setText(QString::number(r + 1));
    m_bChanged = 1;
}

void CJoDeSet_Dlg::AskPartnersAndMove(Names& names)
{
    AskPartners(names);
    MoveRight(names);
}

void CJoDeSet_Dlg::MoveRight(Names& names)
{
    // Every moved row takes the first right row's label, so the right list stays one group.
    const QString label = m_rightList->rowCount() ? m_rightList->item(0, 0)->text() : QString();
    for (int r = 0; r < m_rightList->rowCount(); ++r)
        names[RowChannel(m_rightList, r)] = m_rightList->item(r, 1)->text();
    DeleteSelectedLeftRows();
    m_rightList->setRowCount(0);
    for (int c = 0; c < kChannels; ++c)
        if (!names[c].isEmpty())
            AddRow(m_rightList, label, c);
}

void CJoDeSet_Dlg::MoveToGroup(int k)
{
    if (std::none_of(m_leftSel.begin(), m_leftSel.end(), [](int s) { return s != 0; }))
        return;
    // OnOK reads this number to find the group to join, so the last group button pressed decides.
    m_strGroupNo = QString::number(k);
    Names names;
    TakeSelectedNames(names);
    if (AnySelectedHasLinks())
        AskPartners(names);
    // Moved rows are labelled with the group number; SortRightList then places them among that
    // group's rows.
    for (int c = 0; c < kChannels; ++c)
        if (!names[c].isEmpty())
            AddRow(m_rightList, m_strGroupNo, c);
    DeleteSelectedLeftRows();
    SortRightList();
    m_bChanged = 1;
}

void CJoDeSet_Dlg::OnReset()
{
    // Without a move since opening or since the last reset, there is nothing to undo.
    if (!m_bChanged)
        return;
    // Both lists are emptied first because FillLists only appends.
    m_leftList->setRowCount(0);
    m_rightList->setRowCount(0);
    ResetState();
    BuildGroups();
    FillLists();
    m_bLeftClicked = m_bRightClicked = 0;
    FreeNameNodes(m_pNameList);
    m_strGroupNo.clear();
    m_bChanged = 0;
}

// --- OK -----------------------------------------------------------------------------------

bool CJoDeSet_Dlg::IsInLeftList(int c) const
{
    for (int r = 0; r < m_leftList->rowCount(); ++r)
        if (RowChannel(m_leftList, r) == c)
            return true;
    return false;
}

void CJoDeSet_Dlg::ClearOutsideLinks()
{
    // Each channel still on the left drops from its strip's mask every linked channel that has
    // gone right. Example: channel 0 with mask 0b111, channel 1 still on the left and channel 2
    // moved right ends with 0b011.
    for (int r = 0; r < m_leftList->rowCount(); ++r) {
        const int c = RowChannel(m_leftList, r);
        int mask = Mask(c);
        for (int j = 0; j < kChannels; ++j)
            if (j != c && m_linkMatrix[c][j] && !IsInLeftList(j))
                mask &= ~(1 << j);
        SetMask(c, mask);
    }
}

void CJoDeSet_Dlg::OnOK()
{
    // With nothing moved, OK closes without touching any mask or posting a message.
    if (!m_bChanged) {
        accept();
        return;
    }
    int source = m_nCurChannel;
    QString linkedId;
    if (!m_bNewGroup) {
        // Join mode. The descending loop leaves source at the lowest-numbered member of the group
        // chosen with a group button. An empty group number, one outside 1..4, or an empty group
        // leaves it at -1.
        const int k = m_strGroupNo.toInt();
        source = -1;
        if (k >= 1 && k <= kGroups)
            for (int c = kChannels - 1; c >= 0; --c)
                if (m_groups[k - 1].IsMember(c))
                    source = c;
        if (source < 0) {
            // Say why OK does nothing yet; the dialog stays open.
            ShowPrompt(Tr("请先用 >>1 至 >>4 选择要加入的联调组!", "Choose the joint debug group to join with >>1 to >>4 first!"),
                       MB_OK, PromptCaption());
            return;
        }
        linkedId = m_strGroupNo;
    }
    ClearOutsideLinks();
    int mask = 0;
    std::vector<int> members;
    // In join mode only the rows labelled with the chosen group become members; in new-group mode
    // every right row does.
    for (int r = 0; r < m_rightList->rowCount(); ++r) {
        if (!m_bNewGroup && m_rightList->item(r, 0)->text() != linkedId)
            continue;
        const int c = RowChannel(m_rightList, r);
        // Example: members 1, 3 and 4 give mask 0b11010 = 26, which is written to all three
        // strips.
        mask |= 1 << c;
        members.push_back(c);
    }
    for (int c : members)
        SetMask(c, mask);
    if (m_pCopyTarget)
        PostWindowMessage(m_pCopyTarget, WM_LINKGROUP_COPY, source, m_bNewGroup ? 0 : 1);
    accept();
}

void CJoDeSet_Dlg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// A list reports a click when the left button comes up where no drag began;
// a drag, or another button, leaves the selection recorded as it was.
bool CJoDeSet_Dlg::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == m_leftList->viewport() || watched == m_rightList->viewport();
    if (!list)
        return QDialog::eventFilter(watched, event);
    // The cast result is only used in the three mouse cases below.
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pressAt = mouse->position().toPoint();
            m_bDragging = false;
        }
        break;
    case QEvent::MouseMove:
        // Moving with the left button held at least the start-drag distance (Manhattan length)
        // from the press turns the gesture into a drag.
        if ((mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
            m_bDragging = true;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton || m_bDragging)
            break;
        // The click handler reads the table's selection as it stands at release.
        if (watched == m_leftList->viewport())
            OnClickLeft();
        else
            OnClickRight();
        break;
    default:
        break;
    }
    // Events go on to the base filter whatever happened above.
    return QDialog::eventFilter(watched, event);
}
