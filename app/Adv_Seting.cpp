/*
 * Builds the advanced settings dialog and keeps it in step with shared device state. Level and
 * time bytes live in g_sysMisc and g_sysMaster and are read and written under g_csCommand; after
 * each change the view is asked to send them. Limiter threshold, attack and release go to the
 * output object of the selected channel row. Controls report edits as WM_COMMAND window events,
 * which customEvent routes through PairOf and the kPairs table to OnValueChanged; focus moves
 * arrive the same way. The constructor creates the controls before OnInitDialog wires them, and
 * the dialog stays registered in g_pAdvSeting until it is destroyed.
 */
#include "Adv_Seting.h"

#include "Adv_ComBox.h"
#include "BitButton.h"
#include "COM_EXT_LIMStatic.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "FrameRequest.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "ListCtrlCl.h"
#include "MsgBox.h"
#include "Net_Socket.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "Prompt.h"
#include "ScaledPictures.h"
#include "ShellDialogHost.h"
#include "ShellGlobals.h"
#include "Skins.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "WindowSize.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Template 675 in dialog units of Arial 8.
constexpr DialogTemplate kTemplate{8, 592, 207, DialogTemplate::Size::Initial};
// The window is the picture and this much more, for its caption and border.
constexpr QSize kFrameAroundPicture = {6, 28};
constexpr TemplateRect kAddressRect = {55, 16, 73, 10};
constexpr TemplateRect kPortRect = {56, 31, 53, 8};
constexpr TemplateRect kApplyRect = {72, 45, 39, 12};
constexpr TemplateRect kLoadDefaultRect = {11, 45, 39, 12};
constexpr TemplateRect kAuxDisplayRect = {11, 110, 50, 9};
constexpr TemplateRect kChannelsRect = {150, 16, 133, 96};
constexpr TemplateRect kLimiterRect = {292, 16, 128, 96};
constexpr TemplateRect kSourceComboRect = {467, 187, 68, 30};
constexpr TemplateRect kQuitRect = {530, 133, 39, 12};
constexpr TemplateRect kSourceButtonRect = {339, 143, 67, 10};
constexpr TemplateRect kDescriptionRect = {150, 164, 193, 20};

constexpr int kPortMax = 65535;
// Five characters, the width of 65535.
constexpr int kPortLimit = 5;
constexpr int kPortKind = 20;
constexpr int kRowHeight = 18;
// The list's background, which its rows are filled with under their white
// texts: a grey dark enough for 4.5:1 (white on mid grey is below it).
constexpr COLORREF kListBack = RGB(96, 96, 96);
// The selected row, white on it as on the skins' checked buttons.
constexpr COLORREF kListSelection = RGB(13, 118, 123);
constexpr COLORREF kListText = RGB(255, 255, 255);
// The template's band of the hidden spin buttons: y 152 to 173.
constexpr int kSpinBandTop = 152;
constexpr int kSpinBandHeight = 21;
constexpr COLORREF kLinkMark = RGB(255, 0, 0);
// Column indices of the channel list. Column 0 holds the CHn name, 1 the speaker position, 2 the
// Edit mark of the selected row, and 3 the Link mark of the rows linked to it.
constexpr int kColumnPosition = 1;
constexpr int kColumnEdit = 2;
constexpr int kColumnLink = 3;
constexpr int kDescriptionHeight = 15;
// Source variant 6 means off, and it is stored in the routing byte as 255 rather than 6.
constexpr int kSourceOff = 6;
constexpr uint8_t kSourceOffByte = 255;
constexpr int kSourceItems = 7;
constexpr int kMenuGap = 2;
// WM_FOCUS_NEXT's lParam: the arrow key that asked.
constexpr intptr_t kKeyRight = 39;
constexpr intptr_t kKeyLeft = 37;

// One list header with both language texts and its column width, in list order.
struct ColumnHead {
    TwoLanguageText text;
    int width;
};
constexpr ColumnHead kColumns[] = {
    {{"通道", "Channel"}, 45}, {{"通道设置", "Channel Map"}, 90}, {{"编辑", "Edit"}, 30}, {{"", ""}, 30}};

// The source menu's items that carry a language.
struct SourceItem {
    int id;
    TwoLanguageText text;
};
// Menu order is variant order: item i chooses variant i, and OnSourceButton enables it from
// m_currentRow[i].
constexpr SourceItem kSourceItemTexts[kSourceItems] = {
    {174, {"数字", "S/PDIF"}}, {175, {"高电平", "Hi.Level"}}, {176, {"蓝牙", "Phone"}}, {177, {"AUX1", "AUX1"}},
    {178, {"AUX2", "AUX2"}},   {179, {"AUX3", "AUX3"}},       {180, {"关闭", "OFF"}},
};

// A bitmap button's looks in both languages.
struct ButtonLooks {
    // Six bitmap ids per language in SetBitmaps order, then one disabled bitmap per language, 0
    // for none.
    int chinese[6];
    int english[6];
    int disabledChinese;
    int disabledEnglish;
};
constexpr ButtonLooks kApplyLooks = {{7204, 7205, 7206, 0, 0, 0}, {7200, 7201, 7202, 0, 0, 0}, 7207, 7203};
constexpr ButtonLooks kLoadDefaultLooks = {{7214, 7215, 7216, 0, 0, 0}, {7210, 7211, 7212, 0, 0, 0}, 7217, 7213};
constexpr ButtonLooks kAuxDisplayLooks = {{706, 706, 707, 707, 707, 706}, {704, 704, 705, 705, 705, 704}, 0, 0};
constexpr ButtonLooks kQuitLooks = {{793, 795, 794, 0, 0, 0}, {790, 792, 791, 0, 0, 0}, 0, 0};

// Picks the set for the current language. SetLanguageTexts runs it again, so a language change
// reaches the buttons.
void ApplyLooks(CBitButton* b, const ButtonLooks& l)
{
    const int* ids = g_bChinese ? l.chinese : l.english;
    b->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    const int disabled = g_bChinese ? l.disabledChinese : l.disabledEnglish;
    if (disabled)
        b->SetDisabledBitmaps(disabled, disabled);
}

// Where a changed value goes.
enum class Target { MiscByte3, MiscByte4, MiscByte5, MasterByte2, MasterByte3, Threshold, Threshold2, Attack, Release };

// One edit and its hidden spin. It carries the spin's range, the edit's kind, scale, offset and
// unit, an optional character limit, and where a change is written.
struct ValuePair {
    int spin;
    int edit;
    TemplateRect editRect;
    bool shown;
    int min;
    int max;
    int kind;
    double scale;
    double offset;
    const char* unit;
    int limit;   // 0: none
    Target target;
};

// The order of the spin and edit arrays.
constexpr ValuePair kPairs[] = {
    {2732, 2731, {395, 164, 36, 8}, false, 0, 120, 26, 1.0, 120.0, "", 8, Target::MiscByte3},
    {2793, 2791, {395, 177, 36, 8}, false, 0, 120, 26, 1.0, 120.0, "dB", 8, Target::MiscByte4},
    {2794, 2792, {395, 191, 36, 8}, false, 2, 30, 20, 1.0, 1.0, "s", 6, Target::MiscByte5},
    {2735, 2734, {95, 96, 36, 8}, false, 0, 100, 14, 0.01, 100.0, "s", 6, Target::MasterByte2},
    {2060, 2765, {95, 79, 34, 8}, true, 0, 100, 23, 1.0, 120.0, "dBu", 8, Target::MasterByte3},
    {2761, 2758, {319, 127, 36, 8}, true, 0, 420, 30, 0.1, 30.0, "", 7, Target::Threshold},
    {2780, 2778, {386, 127, 36, 8}, true, 0, 420, 32, 0.1, 30.0, "", 0, Target::Threshold2},
    {2762, 2759, {149, 127, 36, 8}, true, 0, 206, 5, 0.0, 0.0, "", 7, Target::Attack},
    {2763, 2760, {233, 127, 36, 8}, true, 50, 5000, 6, 0.0, 0.0, "ms", 7, Target::Release},
};
// Indices into kPairs, and so into m_spins and m_edits; each must match the row with that target.
constexpr int kPairThreshold = 5;
constexpr int kPairThreshold2 = 6;
constexpr int kPairAttack = 7;
constexpr int kPairRelease = 8;
constexpr int kPairSourceLevel = 0;
constexpr int kPairMasterTime = 3;
constexpr int kPairSystemLevel = 4;
// Ids visited by arrows, Enter and Tab in this order, wrapping at both ends.
constexpr int kFocusOrder[Adv_Seting::kFocusOrderSize] = {2731, 2791, 2792, 2734, 2765, 2741, 2759, 2760, 2758, 2778};
} // namespace

Adv_Seting* CurrentAdvSeting()
{
    // Null when no dialog is registered or the registered window is of another type.
    return dynamic_cast<Adv_Seting*>(g_pAdvSeting);
}

Adv_Seting::Adv_Seting(ShellDialogHost* view, CKTV_Data* data, QWidget* parent)
    : QDialog(parent), m_pView(view), m_pData(data)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CreateControls();
    OnInitDialog();
}

Adv_Seting::~Adv_Seting()
{
    // Cleared only if it still points here, so a newer dialog's registration survives this one's
    // destruction.
    if (g_pAdvSeting == this)
        g_pAdvSeting = nullptr;
}

void Adv_Seting::CreateControls()
{
    const QFont font = SetUpDialog(this, kTemplate);
    auto place = [&](auto* c, int id, const TemplateRect& r) {
        c->setGeometry(DluToPixels(r, font));
        SetCtrlId(c, id);
        return c;
    };
    m_ipAddress = place(new QLineEdit(this), IDC_ADDRESS, kAddressRect);
    m_edtPort = place(new CNumEdit(this), IDC_PORT, kPortRect);
    m_btnApply = place(new CBitButton(this), IDC_APPLY, kApplyRect);
    m_btnLoadDefault = place(new CBitButton(this), IDC_LOAD_DEFAULT, kLoadDefaultRect);
    m_btnAuxDisplay = place(new CBitButton(this), IDC_AUX_DISPLAY, kAuxDisplayRect);
    m_lstChannels = place(new CListCtrlCl(this), IDC_CHANNELS, kChannelsRect);
    m_stcLimiter = place(new CCOM_EXT_LIMStatic(this), IDC_LIMITER, kLimiterRect);
    m_cmbSource = place(new Adv_ComBox(this), IDC_SOURCE_COMBO, kSourceComboRect);
    // Keeps the template width but takes the combo box's own height instead of the template's 30
    // units.
    m_cmbSource->resize(m_cmbSource->width(), m_cmbSource->sizeHint().height());
    m_btnQuit = place(new CBitButton(this), IDCANCEL, kQuitRect);
    m_btnSource = place(new CBitButton(this), IDC_SOURCE_BUTTON, kSourceButtonRect);
    // Hidden, but OnSourceButton is still reached through WM_COMMAND events that carry its id.
    m_btnSource->hide();
    m_stcDescription = place(new CFontStatic(this), IDC_DESCRIPTION, kDescriptionRect);
    m_stcDescription->hide();
    for (size_t i = 0; i < std::size(kPairs); ++i) {
        const ValuePair& p = kPairs[i];
        m_edits[i] = place(new CNumEdit(this), p.edit, p.editRect);
        // The hidden spins stand in the band the template gives them, below their edits' x.
        const TemplateRect spinRect = {p.editRect.x + p.editRect.cx, kSpinBandTop, 8, kSpinBandHeight};
        // The spin sits right of its edit in the template's spin band. The first pair's edit at x
        // 395, width 36, gets a spin at {431, 152, 8, 21}.
        m_spins[i] = place(new CNumSpin(this), p.spin, spinRect);
        m_spins[i]->hide();
        // Only pairs marked shown get visible edits; hidden edits and every spin still hold values
        // and ranges.
        m_edits[i]->setVisible(p.shown);
    }

    connect(m_btnApply, &QAbstractButton::clicked, this, &Adv_Seting::OnApply);
    connect(m_btnLoadDefault, &QAbstractButton::clicked, this, &Adv_Seting::OnLoadDefault);
    connect(m_btnAuxDisplay, &QAbstractButton::clicked, this, &Adv_Seting::OnAuxDisplay);
    connect(m_btnQuit, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnSource, &QAbstractButton::clicked, this, &Adv_Seting::OnSourceButton);
    connect(m_edtPort, &QLineEdit::textEdited, this, &Adv_Seting::OnPortChanged);
    connect(m_edtPort, &QLineEdit::editingFinished, this, &Adv_Seting::OnPortLeft);
    connect(m_ipAddress, &QLineEdit::textEdited, this, &Adv_Seting::OnAddressChanged);
    // Only the row matters; a click in any column selects that row.
    connect(m_lstChannels, &QTableWidget::cellClicked, this, [this](int row, int) { OnChannelClick(row); });
}

void Adv_Seting::OnInitDialog()
{
    // Registered first, so anything reaching CurrentAdvSeting during the rest of the setup finds
    // this dialog.
    g_pAdvSeting = this;
    m_bmpBackEn = LoadBitmap(IDB_BACK_EN);
    m_bmpBackCn = LoadBitmap(IDB_BACK_CN);
    // The window is the Chinese picture plus the frame margin, at a fixed size; the English
    // picture is drawn into the same window.
    if (!m_bmpBackCn.isNull())
        SetWindowSize(this, m_bmpBackCn.size() + kFrameAroundPicture, WindowSizing::Fixed);
    SetUpValuePairs();
    SetUpChannelList();
    m_stcLimiter->CalcLayout();
    m_stcLimiter->SetMode(CCOM_EXT_LIMStatic::MODE_TRANSFER);
    // The limiter view gets the same threshold spins and edits that OnValueChanged updates.
    m_stcLimiter->SetLevelControls(m_spins[kPairThreshold], m_edits[kPairThreshold]);
    m_stcLimiter->SetLevelControls2(m_spins[kPairThreshold2], m_edits[kPairThreshold2]);
    m_stcLimiter->SetChannelArray(m_pData);
    // Enabled only while g_editFlag is nonzero; EnableLinkButton switches the same button later.
    m_btnLoadDefault->setEnabled(g_editFlag != 0);
    m_strDescription = QString::fromUtf8(
        Tr("说明:\n        设置输出回声场点是否同时显示EQ频响曲线。",
           "Description:\n        Set the output echo sites also show whether EQ response curve."));
    m_stcDescription->SetFontHeight(kDescriptionHeight);
    m_stcDescription->SetText(m_strDescription);
    // One submenu holding seven actions whose data is the item id. Their texts stay empty until
    // OnSourceButton fills them in the current language.
    m_menuSource = new QMenu(this);
    QMenu* sub = m_menuSource->addMenu(QString());
    for (const SourceItem& item : kSourceItemTexts)
        sub->addAction(QString())->setData(item.id);
    std::copy(std::begin(kFocusOrder), std::end(kFocusOrder), m_focusOrder.begin());
    m_strLink = QString::fromUtf8(Tr("联调", "Link"));
    m_strEdit = QString::fromUtf8(Tr("编辑", "Edit"));
    SelectChannel(0);
    SetLanguageTexts();
    LoadShownValues();
}

void Adv_Seting::SetUpValuePairs()
{
    for (size_t i = 0; i < std::size(kPairs); ++i) {
        const ValuePair& p = kPairs[i];
        CNumEdit* edit = m_edits[i];
        // The range is set on the spin; scale, offset, kind and unit are set on its edit.
        m_spins[i]->SetBuddy(edit);
        m_spins[i]->SetRange(p.min, p.max);
        edit->SetScale(p.scale);
        edit->SetOffset(p.offset);
        edit->SetKind(p.kind, p.unit);
        if (p.limit)
            edit->setMaxLength(p.limit);
        // The four limiter edits take g_font14; the other edits keep the dialog font.
        if (p.target == Target::Threshold || p.target == Target::Threshold2 || p.target == Target::Attack ||
            p.target == Target::Release)
            edit->setFont(g_font14);
    }
    m_edtPort->SetRange(1, kPortMax);
    m_edtPort->SetScale(1.0);
    m_edtPort->SetKind(kPortKind, "");
    m_edtPort->setMaxLength(kPortLimit);
}

void Adv_Seting::SetUpChannelList()
{
    m_lstChannels->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstChannels->setShowGrid(true);
    m_lstChannels->SetRowHeight(kRowHeight);
    // The list draws its rows itself, on its own background; a text
    // background would only serve the default drawing, which it never uses.
    QPalette pal = m_lstChannels->palette();
    pal.setColor(QPalette::Base, FromColorref(kListBack));
    pal.setColor(QPalette::Window, FromColorref(kListBack));
    pal.setColor(QPalette::Highlight, FromColorref(kListSelection));
    pal.setColor(QPalette::HighlightedText, FromColorref(kListText));
    m_lstChannels->setPalette(pal);
    m_lstChannels->viewport()->setBackgroundRole(QPalette::Window);
    m_lstChannels->SetTextColor(kListText);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        m_lstChannels->InsertColumn(c, Shown(kColumns[c].text), CListCtrlCl::LVCFMT_CENTER, kColumns[c].width);
    // kChannels rows, named CH1, CH2 and so on.
    for (int r = 0; r < kChannels; ++r)
        m_lstChannels->InsertItem(r, QStringLiteral("CH%1").arg(r + 1));
}

void Adv_Seting::SetLanguageTexts()
{
    setWindowTitle(QString::fromUtf8(Tr("高级", "Advanced Setting")));
    ApplyLooks(m_btnApply, kApplyLooks);
    ApplyLooks(m_btnLoadDefault, kLoadDefaultLooks);
    ApplyLooks(m_btnAuxDisplay, kAuxDisplayLooks);
    ApplyLooks(m_btnQuit, kQuitLooks);
    ShowPositionNames();
}

void Adv_Seting::ShowSourceBitmaps()
{
    // The variant is clamped to 0..6 before it picks a bitmap. Variant 2 in English gives 3222
    // normal and 3232 for hover and pressed; in Chinese, 3202 and 3212.
    const int n = std::clamp(g_inputRouteTables.m_nVariant, 0, kSourceOff);
    if (g_bChinese)
        m_btnSource->SetBitmaps(3200 + n, 3210 + n, 3210 + n, 0, 0, 0);
    else
        m_btnSource->SetBitmaps(3220 + n, 3230 + n, 3230 + n, 0, 0, 0);
}

void Adv_Seting::LoadShownValues()
{
    ShowSourceBitmaps();
    // The bytes are read under the lock; a byte outside its spin's range is
    // reported by the spin, with no lock held while its box is up.
    std::array<int, 5> bytes{};
    {
        CommandLock lock(g_csCommand);
        // Byte i goes to pair i: misc bytes 3, 4 and 5 to pairs 0 to 2, master bytes 2 and 3 to
        // pairs 3 and 4. These are the bytes OnValueChanged writes for those targets.
        bytes = {g_sysMisc[3], g_sysMisc[4], g_sysMisc[5], g_sysMaster[2], g_sysMaster[3]};
    }
    m_spins[kPairSourceLevel]->SetPos(bytes[0]);
    m_spins[1]->SetPos(bytes[1]);
    m_spins[2]->SetPos(bytes[2]);
    m_spins[kPairMasterTime]->SetPos(bytes[3]);
    m_spins[kPairSystemLevel]->SetPos(bytes[4]);
    m_btnAuxDisplay->SetCheck(g_bAuxDisplay ? 1 : 0);
    ShowAddress();
}

void Adv_Seting::EnableLinkButton(bool enable)
{
    m_btnLoadDefault->setEnabled(enable);
}

void Adv_Seting::ShowAddress()
{
    // Apply stays disabled until the address or port is edited away from the stored values.
    m_btnApply->setEnabled(false);
    LoadAddress();
}

void Adv_Seting::LoadAddress()
{
    m_ipAddress->setText(QString::fromStdString(GetDeviceIp()));
    m_nPort = g_nDevicePort;
    m_edtPort->SetValue(m_nPort);
    m_edtPort->setText(QString::number(m_nPort));
}

void Adv_Seting::RefreshAll()
{
    ShowSourceBitmaps();
    bool sourceLevel = false;
    std::array<int, 3> bytes{};
    {
        CommandLock lock(g_csCommand);
        // The source level pair is enabled only while the mute-all byte is nonzero.
        sourceLevel = g_sysMaster[SYS_MASTER_MUTE_ALL] != 0;
        // The source level shows the same byte the dialog showed when it opened.
        bytes = {g_sysMaster[2], g_sysMisc[3], g_sysMaster[3]};
    }
    m_spins[kPairSourceLevel]->setEnabled(sourceLevel);
    m_edits[kPairSourceLevel]->setEnabled(sourceLevel);
    // Unlike LoadShownValues, this does not reload misc bytes 4 and 5.
    m_spins[kPairMasterTime]->SetPos(bytes[0]);
    m_spins[kPairSourceLevel]->SetPos(bytes[1]);
    m_spins[kPairSystemLevel]->SetPos(bytes[2]);
    // Clears every row's marks first, because SelectChannel only clears the previously selected
    // row.
    for (int r = 0; r < m_lstChannels->GetItemCount(); ++r) {
        m_lstChannels->SetItemText(r, kColumnEdit, QString());
        m_lstChannels->SetItemText(r, kColumnLink, QString());
        m_lstChannels->SetCellBkColor(kColumnLink, r, kListBack);
    }
    m_lstChannels->clearSelection();
    // Setting -1 makes SelectChannel(0) run even when row 0 was already selected, so the marks and
    // limiter values are redrawn.
    m_nChannel = -1;
    SelectChannel(0);
    ShowPositionNames();
    LoadAddress();
}

void Adv_Seting::ShowPositionNames()
{
    // Only rows below both OUTPUT_COUNT and the row count get a position name.
    for (int i = 0; i < OUTPUT_COUNT && i < m_lstChannels->GetItemCount(); ++i)
        m_lstChannels->SetItemText(i, kColumnPosition, QString::fromUtf8(SpeakerPositionName(MapPosition(i))));
}

void Adv_Seting::OnChannelClick(int row)
{
    // A click on the selected row changes nothing, not even the threshold highlights.
    if (row == m_nChannel)
        return;
    m_edits[kPairThreshold]->SetHighlight(false);
    m_edits[kPairThreshold2]->SetHighlight(false);
    SelectChannel(row);
}

void Adv_Seting::MarkLinkedRows(int row, bool mark)
{
    // Nothing is marked while linking is off or when no row is selected (-1).
    if (!g_lrLinkActive || row < 0)
        return;
    for (int r = 0; r < m_lstChannels->GetItemCount(); ++r) {
        // Other rows with the same g_linkGroup value are marked. With rows 0 and 2 in one group,
        // selecting row 0 gives row 2 Edit, Link and a red Link cell.
        if (r == row || g_linkGroup[r] != g_linkGroup[row])
            continue;
        m_lstChannels->SetItemText(r, kColumnEdit, mark ? m_strEdit : QString());
        m_lstChannels->SetItemText(r, kColumnLink, mark ? m_strLink : QString());
        m_lstChannels->SetCellBkColor(kColumnLink, r, mark ? kLinkMark : kListBack);
    }
}

void Adv_Seting::SelectChannel(int row)
{
    // The current row and rows out of range are ignored, so a repeated selection neither clears
    // nor redraws.
    if (row == m_nChannel || row < 0 || row >= m_lstChannels->GetItemCount())
        return;
    if (m_nChannel >= 0)
        m_lstChannels->SetItemText(m_nChannel, kColumnEdit, QString());
    // The old row's linked marks are cleared before m_nChannel moves, while it still names that
    // row.
    MarkLinkedRows(m_nChannel, false);
    m_nChannel = row;
    m_lstChannels->selectRow(row);
    m_lstChannels->SetItemText(row, kColumnEdit, m_strEdit);
    m_lstChannels->scrollToItem(m_lstChannels->item(row, 0));
    MarkLinkedRows(row, true);
    // With no data object, m_pOut is null and the limiter values shown stay as they were.
    m_pOut = m_pData ? &m_pData->GetOut(row) : nullptr;
    ShowLimiterValues();
}

void Adv_Seting::ShowLimiterValues()
{
    if (!m_pOut)
        return;
    m_nThreshold = m_pOut->GetLimThreshold();
    m_nAttack = m_pOut->GetLimAttack();
    m_nRelease = m_pOut->GetLimRelease();
    m_spins[kPairThreshold]->SetPos(m_nThreshold);
    // Both threshold pairs show the one stored threshold.
    m_spins[kPairThreshold2]->SetPos(m_nThreshold);
    m_spins[kPairAttack]->SetPos(m_nAttack);
    m_spins[kPairRelease]->SetPos(m_nRelease);
    m_stcLimiter->SelectChannel(m_nChannel);
}

// Finds the kPairs row for a spin id or an edit id, so a command from either control of a pair
// reaches the same target. Any other id gives -1.
int Adv_Seting::PairOf(int id)
{
    for (size_t i = 0; i < std::size(kPairs); ++i)
        if (kPairs[i].spin == id || kPairs[i].edit == id)
            return static_cast<int>(i);
    return -1;
}

void Adv_Seting::SetThreshold(int value, int mirrorSpin)
{
    if (m_pOut)
        m_pOut->SetLimThreshold(static_cast<int16_t>(value));
    m_nThreshold = value;
    // The other threshold pair's spin moves to the same value, so both pairs agree; mirrorSpin is
    // that pair's index.
    m_spins[mirrorSpin]->SetPos(value);
    m_stcLimiter->Refresh();
}

void Adv_Seting::OnValueChanged(int id)
{
    const int row = PairOf(id);
    if (row < 0)
        return;
    const size_t index = static_cast<size_t>(row);
    const ValuePair* p = &kPairs[index];
    // The value is read from the edit, whichever control of the pair sent the command.
    const int value = m_edits[index]->GetValue();
    // Bytes keep only the low eight bits. The ranges of the byte targets, at most 0..120, fit in a
    // byte.
    const auto byte = static_cast<uint8_t>(value);
    switch (p->target) {
    case Target::MiscByte3:
    case Target::MiscByte4:
    case Target::MiscByte5: {
        CommandLock lock(g_csCommand);
        // The enum order gives the index: MiscByte4 is one past MiscByte3, so it writes
        // g_sysMisc[4].
        g_sysMisc[3 + static_cast<int>(p->target) - static_cast<int>(Target::MiscByte3)] = byte;
    }
        // The send is requested after the lock's scope has ended.
        if (m_pView)
            m_pView->RequestSourceSetSend(true);
        break;
    case Target::MasterByte2:
    case Target::MasterByte3: {
        CommandLock lock(g_csCommand);
        // Byte 3 is also copied into byte 7, and both are written only when the value changed.
        if (p->target == Target::MasterByte2) {
            g_sysMaster[2] = byte;
        } else if (g_sysMaster[3] != byte) {
            g_sysMaster[3] = byte;
            g_sysMaster[7] = byte;
        }
    }
        if (m_pView)
            m_pView->RequestSystemDataSend(true);
        break;
    case Target::Threshold:
        SetThreshold(value, kPairThreshold2);
        break;
    case Target::Threshold2:
        SetThreshold(value, kPairThreshold);
        break;
    case Target::Attack:
        // Attack and release are kept in m_nAttack and m_nRelease even when there is no output
        // object.
        if (m_pOut)
            m_pOut->SetLimAttack(static_cast<int16_t>(value));
        m_nAttack = value;
        break;
    case Target::Release:
        if (m_pOut)
            m_pOut->SetLimRelease(static_cast<int16_t>(value));
        m_nRelease = value;
        break;
    }
}

// --- Address and port ---------------------------------------------------------------------

void Adv_Seting::OnApply()
{
    const std::string ip = m_ipAddress->text().trimmed().toStdString();
    bool ok = false;
    const int port = m_edtPort->text().trimmed().toInt(&ok);
    // The port is checked before the address, so with both wrong only the port message appears.
    if (!ok || port < 1 || port > kPortMax) {
        AfxMessageBox(QString::fromUtf8(Tr("请输入一个介于 1 和 65535 之间的整数。",
                                           "Please enter an integer between 1 and 65535.")),
                      MB_OK, g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
        m_edtPort->setFocus();
        return;
    }
    // The same check the reachability probe makes before it pings.
    if (!IsDottedIPv4(ip)) {
        AfxMessageBox(QString::fromUtf8(Tr("IP地址错误!", "IP address error!")), MB_OK, g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
        m_ipAddress->setFocus();
        return;
    }
    m_nPort = port;
    // Only a valid pair is saved; m_nPort then holds the port for later comparisons.
    SaveDeviceAddress(ip, static_cast<uint16_t>(port));
}

void Adv_Seting::OnPortChanged(const QString& text)
{
    // Read as a decimal number: leading digits, none read as 0.
    long port = std::strtol(text.toStdString().c_str(), nullptr, 10);
    // Typing 70000 is cut to 65535 and written back. setText does not emit textEdited, so this
    // slot does not run again.
    if (port > kPortMax) {
        port = kPortMax;
        m_edtPort->setText(QString::number(port));
    }
    // Apply is enabled on any difference from the stored port and is not disabled when the text
    // returns to it.
    if (port != m_nPort)
        m_btnApply->setEnabled(true);
}

void Adv_Seting::OnPortLeft()
{
    // An empty or non-numeric field reads as 0 and, like any value below 1, becomes 1.
    if (m_edtPort->text().trimmed().toInt() < 1) {
        m_edtPort->setText(QStringLiteral("1"));
        m_edtPort->setCursorPosition(1);
    }
}

void Adv_Seting::OnAddressChanged()
{
    // Compared as text with the stored address; Apply is not disabled when the two match again.
    if (m_ipAddress->text().toStdString() != GetDeviceIp())
        m_btnApply->setEnabled(true);
    m_edits[kPairThreshold]->SetHighlight(false);
    m_edits[kPairThreshold2]->SetHighlight(false);
}

// --- Buttons ----------------------------------------------------------------------------

void Adv_Seting::OnLoadDefault()
{
    // The module forgets its settings and restarts: ask first.
    const int answer = AfxMessageBox(QString::fromUtf8(Tr("确定要恢复WIFI模块的出厂设置吗?",
                                                          "Restore the WiFi module's factory settings?")),
                                     MB_YESNO, PromptCaption());
    // Any answer but Yes leaves the module alone.
    if (answer != IDYES)
        return;
    if (m_pView)
        m_pView->SendSystemCommand(SYS_WIFI_RESET, 0);
}

void Adv_Seting::OnAuxDisplay()
{
    // The new state is the inverse of the button's check. It is written to both the global and the
    // button, then saved through the view.
    g_bAuxDisplay = m_btnAuxDisplay->GetCheck() ? 0 : 1;
    m_btnAuxDisplay->SetCheck(g_bAuxDisplay);
    if (m_pView)
        m_pView->SaveLineSet();
}

void Adv_Seting::OnSourceButton()
{
    for (int i = 0; i < kSourceItems; ++i) {
        // The menu's single submenu holds the seven actions in kSourceItemTexts order.
        QAction* action = m_menuSource->actions().at(0)->menu()->actions().at(i);
        action->setText(Shown(kSourceItemTexts[i].text));
        // An item is disabled while its m_currentRow entry is 0.
        action->setEnabled(g_inputRouteTables.m_currentRow[i] != 0);
    }
    const QRect button = m_btnSource->geometry();
    // Opens the menu 2 pixels below the source button's bottom edge. The point is mapped to global
    // coordinates because the button's geometry is in dialog coordinates.
    const QPoint at = mapToGlobal(QPoint(button.left(), button.bottom() + 1 + kMenuGap));
    QAction* chosen = RunSourceMenu(*m_menuSource->actions().at(0)->menu(), at);
    // The chosen action's data minus ID_SOURCE_FIRST is the variant number; OnSourceChoice rejects
    // results outside 0..6.
    if (chosen)
        OnSourceChoice(chosen->data().toInt() - ID_SOURCE_FIRST);
}

QAction* Adv_Seting::RunSourceMenu(QMenu& menu, const QPoint& at)
{
    // Blocks until an item is chosen or the menu is dismissed, and returns null when dismissed.
    return menu.exec(at);
}

void Adv_Seting::OnSourceChoice(int n)
{
    // Choosing the current variant sends nothing.
    if (n < 0 || n > kSourceOff || n == g_inputRouteTables.m_nVariant)
        return;
    {
        CommandLock lock(g_csCommand);
        g_inputRouteTables.m_nVariant = n;
        // The variant and the routing byte change together under the lock, so code holding the
        // lock sees both changes or neither.
        g_sysMisc[SYS_MISC_ROUTE_VARIANT] = n == kSourceOff ? kSourceOffByte : static_cast<uint8_t>(n);
    }
    ShowSourceBitmaps();
    if (m_pView)
        m_pView->SendSystemCommand(SYS_SOURCE_SET, 0);
}

// --- Focus, keys and messages -------------------------------------------------------------

QWidget* Adv_Seting::Control(int id) const
{
    return FindCtrl(this, id);
}

int Adv_Seting::FocusNeighbour(int id, int step) const
{
    const auto* it = std::find(m_focusOrder.begin(), m_focusOrder.end(), id);
    // An id not in the order counts as index 0.
    const int index = it == m_focusOrder.end() ? 0 : static_cast<int>(it - m_focusOrder.begin());
    // Adding kFocusOrderSize keeps the sum positive for step -1. Back from 2731 (index 0) gives (0
    // - 1 + 10) % 10 = 9, so 2778; forward from 2778 wraps to 2731.
    return m_focusOrder[static_cast<size_t>((index + step + kFocusOrderSize) % kFocusOrderSize)];
}

void Adv_Seting::FocusControl(int id)
{
    // Ids with no control are ignored.
    if (QWidget* w = Control(id))
        w->setFocus();
}

void Adv_Seting::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    switch (message->Message()) {
    case WM_COMMAND: {
        // A zero id from ClickedId ends the handling.
        const int id = ClickedId(message->WParam());
        if (!id)
            break;
        if (id == IDC_SOURCE_BUTTON)
            OnSourceButton();
        else
            OnValueChanged(id);
        break;
    }
    case WM_FOCUS_NEXT:
        // WParam names the asking control and LParam the arrow key: right moves forward, left
        // moves back, other keys are ignored.
        if (message->LParam() == kKeyRight || message->LParam() == kKeyLeft)
            FocusControl(FocusNeighbour(static_cast<int>(message->WParam()), message->LParam() == kKeyRight ? 1 : -1));
        break;
    case WM_CTRL_MOUSEOVER: {
        const int id = static_cast<int>(message->LParam());
        // Hovering a control in the focus order focuses it; hovering any other control focuses the
        // first entry.
        const bool listed = std::find(m_focusOrder.begin(), m_focusOrder.end(), id) != m_focusOrder.end();
        FocusControl(listed ? id : m_focusOrder[0]);
        break;
    }
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        // Slider messages are answered with 1 and nothing else.
        message->SetResult(1);
        break;
    default:
        break;
    }
}

void Adv_Seting::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_bmpBackCn : m_bmpBackEn);
}

bool Adv_Seting::PreTranslateMessage(QKeyEvent* key)
{
    if (IsEnterKey(key) || IsTabKey(key)) {
        // Enter and Tab follow the focus order. The address field is not in the order, so it is
        // entered after IDC_SYSTEM_LEVEL and left for the entry that follows IDC_SYSTEM_LEVEL.
        const int id = CtrlId(KeyFocus());
        if (id == IDC_SYSTEM_LEVEL)
            FocusControl(IDC_ADDRESS);
        else if (id == IDC_ADDRESS)
            FocusControl(FocusNeighbour(IDC_SYSTEM_LEVEL, 1));
        else if (std::find(m_focusOrder.begin(), m_focusOrder.end(), id) != m_focusOrder.end())
            FocusControl(FocusNeighbour(id, 1));
        else
            FocusControl(m_focusOrder[0]);
        // Reported as handled after the move.
        return true;
    }
    if (IsEscapeKey(key)) {
        // Escape moves the focus to the dialog instead of closing it.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return DialogKeys(this, key);
}
