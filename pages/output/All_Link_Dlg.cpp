/*
 * Builds the sync-direction dialog in code and keeps the chosen direction in m_nSyncMode. The
 * constructor places the buttons, radios and prompt from dialog-unit rectangles and gives them
 * English texts. OnInitDialog runs when the dialog starts: it checks the radio matching
 * m_nSyncMode and swaps in Chinese texts when g_bChinese is set. Each radio click writes
 * m_nSyncMode back, so a caller sets it before showing the dialog and reads it after OK.
 */
#include "All_Link_Dlg.h"

#include "ButtonRadio.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "SharedTexts.h"
#include "TransparentStatic.h"

#include <QPushButton>

namespace {

constexpr DialogTemplate kTemplate = {9, 183, 78};
// Rectangles in dialog units; the loop below converts them to pixels with the font SetUpDialog
// returns, so the layout follows that font.
constexpr TemplateRect kOkRect = {37, 56, 50, 14};
constexpr TemplateRect kCancelRect = {101, 56, 50, 14};
constexpr TemplateRect kLeftRect = {58, 25, 91, 10};
constexpr TemplateRect kRightRect = {58, 39, 91, 10};
constexpr TemplateRect kPromptRect = {8, 5, 170, 16};

// The English texts are the template's; the space before the line break and
// the trailing space are part of them.
constexpr const char* kPromptEn = "Need to synchronize the data transfer, \nplease select sync mode";
constexpr const char* kLeftEn = "Copy from left to right";
constexpr const char* kRightEn = "Copy from right to left ";

} // namespace

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, kTemplate);
    setWindowTitle(QStringLiteral("L/R Link"));
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_stcPrompt = new CTransparentStatic(this, SS_CENTER);
    m_rdoLeftToRight = new CButtonRadio(this);
    m_rdoRightToLeft = new CButtonRadio(this);
    // One entry per control: its id, its rectangle and whether it opens a group. Groups open at
    // the first radio and at the prompt, so the two radios lie between group starts.
    const struct {
        QWidget* control;
        int id;
        TemplateRect rect;
        bool startsGroup = false;
    } rows[] = {{m_btnOK, 1, kOkRect},
                {m_btnCancel, 2, kCancelRect},
                {m_rdoLeftToRight, IDC_LEFT_TO_RIGHT, kLeftRect, true},
                {m_rdoRightToLeft, IDC_RIGHT_TO_LEFT, kRightRect},
                {m_stcPrompt, IDC_PROMPT, kPromptRect, true}};
    for (const auto& row : rows) {
        SetCtrlId(row.control, row.id);
        row.control->setGeometry(DluToPixels(row.rect, font));
        if (row.startsGroup)
            MarkGroupStart(row.control);
    }
    m_stcPrompt->SetText(QString::fromLatin1(kPromptEn));
    m_rdoLeftToRight->setText(QString::fromLatin1(kLeftEn));
    m_rdoRightToLeft->setText(QString::fromLatin1(kRightEn));
    SetDefaultButton(m_btnOK);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rdoLeftToRight, &QRadioButton::clicked, this, &CAll_Link_Dlg::OnRadioClicked);
    connect(m_rdoRightToLeft, &QRadioButton::clicked, this, &CAll_Link_Dlg::OnRadioClicked);
    // OnInitDialog runs at start rather than now, so an m_nSyncMode set by the caller after
    // construction is what the radios show.
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CAll_Link_Dlg::~CAll_Link_Dlg() = default;

QString CAll_Link_Dlg::PromptText() const
{
    return m_stcPrompt->text();
}

void CAll_Link_Dlg::OnInitDialog()
{
    (m_nSyncMode == 0 ? m_rdoLeftToRight : m_rdoRightToLeft)->setChecked(true);
    if (g_bChinese) {
        m_stcPrompt->SetText(QStringLiteral("联调前需要同步左右通道的数据,\n请选择同步方式"));
        m_rdoLeftToRight->setText(QStringLiteral("从左复制到右"));
        m_rdoRightToLeft->setText(QStringLiteral("从右复制到左"));
        m_btnOK->setText(QStringLiteral("确定"));
        m_btnCancel->setText(QStringLiteral("取消"));
        // Both branches set the title from a shared prompt text, so the title set in the
        // constructor lasts only until start.
        setWindowTitle(QString::fromUtf8(g_strPromptCn));
    } else {
        setWindowTitle(QString::fromUtf8(g_strPromptEn));
    }
}

void CAll_Link_Dlg::OnRadioClicked()
{
    // 0 unless the right-to-left radio is checked; both radios call this, so the mode follows the
    // last click.
    m_nSyncMode = m_rdoRightToLeft->isChecked() ? 1 : 0;
}
