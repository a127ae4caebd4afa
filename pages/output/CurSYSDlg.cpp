/*
 * Builds the dynamics dialog for outputs 1 to 8 from tables: kFieldRows gives each of the seven
 * fields its id bases, spin range, display settings and model accessors, and the layout arrays
 * place group boxes, labels, edit/spin pairs and one curve per output. The constructor only
 * creates controls; OnInitDialog, run at dialog start, configures them and calls LoadValues, which
 * fills nothing while m_pData is null, so SetData belongs before showing. WM_COMMAND window events
 * are mapped by control id through OnCommand to OnFieldChanged or OnNoiseGate, which write the
 * model at once. m_working holds one value per field, shared by all rows, for fields the model
 * does not return.
 */
#include "CurSYSDlg.h"

#include "COM_EXT_LIMStatic.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "Music_InData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QPainter>
#include <QComboBox>
#include <QGroupBox>

namespace {

constexpr DialogTemplate kTemplate = {8, 730, 271};

// One field of a row: its edit and spin ids (plus the row), range, display
// kind, the model's getter and setter, and whether the model keeps it (what
// it discards stands in the compressor column).
struct FieldRow {
    // Ids are base + row, so each base owns kRows (8) consecutive ids; OnCommand finds field and
    // row by testing those ranges, so the bases must stay at least 8 apart.
    int editBase;
    int spinBase;
    int min;
    int max;
    int kind;
    double scale;
    double offset;
    const char* unit;
    int16_t (CKTV_OutData::*get)() const;   // none for the ratio: linked rows take the one just set
    void (CKTV_OutData::*set)(int16_t);
    int shownOffset;   // shown = stored + this
    bool kept;
    bool redrawsCurve;
    int line;   // 0..3: the field's line in its band
};
using O = CKTV_OutData;
// Spin ranges are in shown units: the release rows run 50..5000 shown, which is 0..4950 stored.
constexpr int kRelease = CCurSYSDlg::kReleaseShownOffset;
// Indexed by Field, so the order must follow the enum. The ratio row, the only one without a
// getter, is also not kept, so LoadValues never calls through the null getter; RefreshLinkedRows
// shows m_working for it instead.
constexpr FieldRow kFieldRows[CCurSYSDlg::kFields] = {
    {5620, 5650, 0, 420, 24, 0.1, 30, "", &O::GetLimThreshold, &O::SetLimThreshold, 0, true, true, 0},
    {5630, 5660, 0, 206, 5, 1.0, 0, "", &O::GetLimAttack, &O::SetLimAttack, 0, true, false, 2},
    {5700, 5710, 50, 5000, 6, 1.0, 0, "ms", &O::GetLimRelease, &O::SetLimRelease, kRelease, true, false, 3},
    {9500, 9540, 0, 360, 24, 0.1, 30, "", &O::GetCompThreshold, &O::SetCompThreshold, 0, false, true, 0},
    {9510, 9550, 1, 191, 40, 1.0, 0, "", nullptr, &O::SetCompRatio, 0, false, true, 1},
    {9520, 9560, 0, 206, 5, 1.0, 0, "", &O::GetCompAttack, &O::SetCompAttack, 0, false, false, 2},
    {9530, 9570, 50, 5000, 6, 1.0, 0, "ms", &O::GetCompRelease, &O::SetCompRelease, kRelease, false, false, 3},
};

// Where the boxes and columns of the four rows of a band lie (dialog units).
constexpr int kGroupX[4] = {39, 210, 382, 554};
constexpr int kGroupY[2] = {35, 153};
constexpr int kLimiterX[4] = {42, 213, 385, 557};
constexpr int kCurveX[4] = {88, 259, 431, 603};
constexpr int kCompressorX[4] = {158, 329, 501, 674};
constexpr int kLineY[2][4] = {{48, 74, 100, 126}, {166, 192, 218, 244}};
constexpr int kCurveY[2][4] = {{49, 49, 49, 48}, {167, 166, 166, 166}};
constexpr int kEditWidth = 44;
constexpr int kLastLimiterEditWidth = 40;
constexpr int kEditHeight = 12;
constexpr int kSpinWidthPx = 12;

// The row labels at the left margin, upper then lower band.
struct LabelRow {
    int id;
    const char* text;
    int line;
    int band;
};
constexpr LabelRow kLabels[] = {
    {5600, "Level", 0, 0},   {5601, "At.Time", 2, 0}, {5602, "Re.Time", 3, 0}, {9136, "Ratio", 1, 0},
    {5603, "Level", 0, 1},   {5604, "At.Time", 2, 1}, {5605, "Re.Time", 3, 1}, {9137, "Ratio", 1, 1},
};
constexpr int kLabelFontHeight = 15;
constexpr int kNoiseGateMax = 100;
constexpr int kNoiseGateChars = 8;
constexpr int kModeListBase = 9130;
constexpr int kReleaseListBase = 5640;

QString GroupTitle(int row)
{
    // The first title has no space before its doubled ampersand.
    return row == 0 ? QStringLiteral("CH1  Limiter &&Compression")
                    : QStringLiteral("CH%1  Limiter && Compression").arg(row + 1);
}

} // namespace

CCurSYSDlg::CCurSYSDlg(QWidget* parent) : QDialog(parent)
{
    CreateControls();
    // Deferring OnInitDialog to the dialog start lets SetData, called after construction, still
    // reach LoadValues.
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CCurSYSDlg::~CCurSYSDlg() = default;

int CCurSYSDlg::EditId(Field field, int row)
{
    return kFieldRows[field].editBase + row;
}

int CCurSYSDlg::SpinId(Field field, int row)
{
    return kFieldRows[field].spinBase + row;
}

CNumSpin* CCurSYSDlg::Spin(Field field, int row) const
{
    return row >= 0 && row < kRows ? m_spins[row][field] : nullptr;
}

CNumEdit* CCurSYSDlg::Edit(Field field, int row) const
{
    return row >= 0 && row < kRows ? m_edits[row][field] : nullptr;
}

CCOM_EXT_LIMStatic* CCurSYSDlg::Curve(int row) const
{
    return row >= 0 && row < kRows ? m_curves[row] : nullptr;
}

void CCurSYSDlg::CreateControls()
{
    const QFont font = SetUpDialog(this, kTemplate);
    for (int row = 0; row < kRows; ++row) {
        // Rows 0..3 fill the upper band left to right and rows 4..7 the lower; row 5 gives band 1,
        // column 1, a box at (210, 153).
        const int band = row / 4, column = row % 4;
        auto* box = new QGroupBox(GroupTitle(row), this);
        SetCtrlId(box, IDC_GROUP + row);
        // The right column's boxes are 168 units wide, the others 166.
        box->setGeometry(DluToPixels({kGroupX[column], kGroupY[band], column == 3 ? 168 : 166, 108}, font));
    }
    for (const LabelRow& label : kLabels) {
        auto* text = new CFontStatic(this);
        SetCtrlId(text, label.id);
        text->SetFontHeight(kLabelFontHeight);
        text->SetLeftAlign(true);
        text->SetText(QString::fromLatin1(label.text));
        text->setGeometry(DluToPixels({2, kLineY[label.band][label.line], 36, kEditHeight}, font));
    }
    for (int row = 0; row < kRows; ++row) {
        const int band = row / 4, column = row % 4;
        for (int f = 0; f < kFields; ++f) {
            const FieldRow& field = kFieldRows[f];
            // Only the last row's kept fields, the limiter column of the lower right box, are
            // narrowed to 40 units.
            const int width = field.kept && row == kRows - 1 ? kLastLimiterEditWidth : kEditWidth;
            const int x = field.kept ? kLimiterX[column] : kCompressorX[column];
            QRect r = DluToPixels({x, kLineY[band][field.line], width, kEditHeight}, font);
            auto* edit = new CNumEdit(this);
            auto* spin = new CNumSpin(this);
            SetCtrlId(edit, field.editBase + row);
            SetCtrlId(spin, field.spinBase + row);
            // The spin sits inside the edit's right edge, as a buddy does.
            edit->setGeometry(r.adjusted(0, 0, -kSpinWidthPx, 0));
            // QRect::right() is left + width - 1; for a rect at x 100 and 60 px wide the spin
            // spans 148..159 and the edit 100..147.
            spin->setGeometry(r.right() - kSpinWidthPx + 1, r.top(), kSpinWidthPx, r.height());
            m_edits[row][f] = edit;
            m_spins[row][f] = spin;
        }
        auto* curve = new CCOM_EXT_LIMStatic(this);
        SetCtrlId(curve, IDC_CURVE + row);
        curve->setGeometry(DluToPixels({kCurveX[column], kCurveY[band][column], 67, 90}, font));
        m_curves[row] = curve;
    }

    auto* source = new CFontStatic(this);
    SetCtrlId(source, 2061);
    source->SetFontHeight(kLabelFontHeight);
    source->SetText(QStringLiteral("Source"));
    source->setGeometry(DluToPixels({39, 14, 30, kEditHeight}, font));
    m_cmbSource = new QComboBox(this);
    SetCtrlId(m_cmbSource, IDC_SOURCE_LIST);
    m_cmbSource->setGeometry(DluToPixels({72, 12, 70, kEditHeight}, font));
    auto* gate = new CFontStatic(this);
    SetCtrlId(gate, 2062);
    gate->SetFontHeight(kLabelFontHeight);
    gate->SetText(QStringLiteral("NoiseGate"));
    gate->setGeometry(DluToPixels({160, 14, 44, kEditHeight}, font));
    m_edtNoiseGate = new CNumEdit(this);
    m_spnNoiseGate = new CNumSpin(this);
    SetCtrlId(m_edtNoiseGate, IDC_NOISE_GATE_EDIT);
    SetCtrlId(m_spnNoiseGate, IDC_NOISE_GATE_SPIN);
    const QRect gateRect = DluToPixels({210, 12, kEditWidth, kEditHeight}, font);
    m_edtNoiseGate->setGeometry(gateRect.adjusted(0, 0, -kSpinWidthPx, 0));
    m_spnNoiseGate->setGeometry(gateRect.right() - kSpinWidthPx + 1, gateRect.top(), kSpinWidthPx, gateRect.height());

    // Six mode and six release lists, not eight; each release list leads to OnFieldChanged for
    // LIM_RELEASE of row i, which reads that row's spin, not the list.
    for (int i = 0; i < 6; ++i) {
        m_modeLists[i] = new QComboBox(this);
        m_releaseLists[i] = new QComboBox(this);
        SetCtrlId(m_modeLists[i], kModeListBase + i);
        SetCtrlId(m_releaseLists[i], kReleaseListBase + i);
        m_modeLists[i]->hide();
        m_releaseLists[i]->hide();
        connect(m_modeLists[i], &QComboBox::currentIndexChanged, this, [this, i] { OnModeList(i); });
        connect(m_releaseLists[i], &QComboBox::currentIndexChanged, this,
                [this, i] { OnFieldChanged(LIM_RELEASE, i); });
    }
}

// The fields draw their white text over the dialog: a dark panel under each,
// as under every white text of the program.
void CCurSYSDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = FromColorref(SKIN_DARK_FILL);
    for (const auto& row : m_edits)
        for (const CNumEdit* edit : row)
            painter.fillRect(edit->geometry(), dark);
    // Only edit rectangles are darkened; the spins sit beside them, outside the filled area.
    painter.fillRect(m_edtNoiseGate->geometry(), dark);
}

void CCurSYSDlg::OnInitDialog()
{
    setWindowTitle(g_bChinese ? QStringLiteral("系统") : QStringLiteral("System"));
    m_spnNoiseGate->SetBuddy(m_edtNoiseGate);
    m_edtNoiseGate->SetKind(23, "");
    m_edtNoiseGate->SetScale(1.0);
    m_edtNoiseGate->SetOffset(120);
    m_edtNoiseGate->setMaxLength(kNoiseGateChars);
    // The noise gate spin's 0..100 range bounds what OnNoiseGate writes to music input 0.
    m_spnNoiseGate->SetRange(0, kNoiseGateMax);
    for (int row = 0; row < kRows; ++row) {
        for (int f = 0; f < kFields; ++f) {
            const FieldRow& field = kFieldRows[f];
            CNumEdit* edit = m_edits[row][f];
            CNumSpin* spin = m_spins[row][f];
            spin->SetBuddy(edit);
            edit->SetKind(field.kind, field.unit);
            edit->SetScale(field.scale);
            edit->SetOffset(field.offset);
            spin->SetRange(field.min, field.max);
            // What the model discards is shown, not offered.
            edit->setEnabled(field.kept);
            spin->setEnabled(field.kept);
        }
        m_curves[row]->CalcLayout();
        m_curves[row]->SetMode(CCOM_EXT_LIMStatic::MODE_TRANSFER);
        // A dragged knee writes the model, so the row's level shows it too.
        m_curves[row]->SetLevelControls(m_spins[row][LIM_LEVEL], m_edits[row][LIM_LEVEL]);
    }
    LoadValues();
}

void CCurSYSDlg::LoadValues()
{
    if (!m_pData)
        return;
    // The single noise gate edits music input 0, independent of the output rows.
    m_spnNoiseGate->SetPos(m_pData->GetMusic(0).GetNoiseGate());
    for (int row = 0; row < kRows; ++row) {
        const CKTV_OutData& out = m_pData->GetOut(row);
        for (int f = 0; f < kFields; ++f) {
            const FieldRow& field = kFieldRows[f];
            // What the model discards starts from the dialog's own values.
            const int stored = field.kept ? (out.*field.get)() : m_working[f];
            // Example: a stored limiter release of 0 shows as 50, a stored 200 as 250.
            m_spins[row][f]->SetPos(stored + field.shownOffset);
        }
        m_curves[row]->SetChannelArray(m_pData);
        m_curves[row]->SelectChannel(row);
    }
}

void CCurSYSDlg::customEvent(QEvent* event)
{
    // Other event types go to QDialog; window events other than WM_COMMAND, and commands whose
    // ClickedId is 0, are dropped.
    if (event->type() != WindowEvent::EventType())
        return QDialog::customEvent(event);
    const auto* e = static_cast<WindowEvent*>(event);
    if (e->Message() != WM_COMMAND)
        return;
    if (const int id = ClickedId(e->WParam()))
        OnCommand(id);
}

// The edit and the spin of one field lead to the same handler.
void CCurSYSDlg::OnCommand(int id)
{
    if (id == IDC_NOISE_GATE_EDIT || id == IDC_NOISE_GATE_SPIN) {
        OnNoiseGate();
        return;
    }
    for (int f = 0; f < kFields; ++f) {
        const FieldRow& field = kFieldRows[f];
        for (int base : {field.editBase, field.spinBase}) {
            // Example: id 5703 falls in 5700..5707, so LIM_RELEASE of row 3 (output 4); both bases
            // of every field are tested before the id is given up.
            if (id >= base && id < base + kRows) {
                OnFieldChanged(static_cast<Field>(f), id - base);
                return;
            }
        }
    }
}

void CCurSYSDlg::OnFieldChanged(Field field, int row)
{
    // Without data, or for a row outside 0..7, nothing is read or written.
    if (!m_pData || row < 0 || row >= kRows)
        return;
    const FieldRow& f = kFieldRows[field];
    CKTV_OutData& out = m_pData->GetOut(row);
    // The spin gives the shown value; shownOffset is taken off below before the model sees it.
    int value = m_spins[row][field]->GetValue();
    // Never above the row's limiter level as the model holds it.
    if (field == COMP_THRESHOLD && value > out.GetLimThreshold()) {
        value = out.GetLimThreshold();
        m_spins[row][field]->SetPos(value);
    }
    // m_working keeps one value per field, so the last change in any row becomes the start shown
    // for unkept fields in every row; a shown release of 550 is stored as 500.
    m_working[field] = value - f.shownOffset;
    (out.*f.set)(static_cast<int16_t>(m_working[field]));
    // Only the two thresholds and the ratio change the curve.
    if (f.redrawsCurve)
        m_curves[row]->Refresh();
    RefreshLinkedRows(field, row);
}

void CCurSYSDlg::RefreshLinkedRows(Field field, int row)
{
    const FieldRow& f = kFieldRows[field];
    for (int i = 0; i < kRows; ++i) {
        if (i == row || g_linkGroup[i] != g_linkGroup[row])
            continue;
        // Linked rows are not written here: fields with a getter reread each linked output's own
        // model value, and the ratio shows the value just set.
        const int stored = f.get ? (m_pData->GetOut(i).*f.get)() : m_working[field];
        m_spins[i][field]->SetPos(stored + f.shownOffset);
        if (f.redrawsCurve)
            m_curves[i]->Refresh();
    }
}

void CCurSYSDlg::OnNoiseGate()
{
    if (!m_pData)
        return;
    m_nNoiseGate = m_spnNoiseGate->GetValue();
    m_pData->GetMusic(0).SetNoiseGate(m_nNoiseGate);
}

// Selection 0 mutes the right input, 1 the left, 2 neither.
void CCurSYSDlg::OnModeList(int row)
{
    if (!m_pData)
        return;
    CKTV_OutData& out = m_pData->GetOut(row);
    // An empty list gives index -1, which falls to default and changes nothing.
    switch (m_modeLists[row]->currentIndex()) {
    case 0:
        out.SetInLOff(0);
        out.SetInROff(1);
        break;
    case 1:
        out.SetInLOff(1);
        out.SetInROff(0);
        break;
    case 2:
        out.SetInLOff(0);
        out.SetInROff(0);
        break;
    default:
        break;
    }
}

bool CCurSYSDlg::PreTranslateMessage(QKeyEvent* key)
{
    // The key still reaches its control, but the dialog neither ends nor
    // presses a button on it.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        // Focus moves to the dialog itself, and false lets the key go on, unlike the delay panel,
        // which returns true.
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
