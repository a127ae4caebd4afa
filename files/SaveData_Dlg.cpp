/*
 * Builds the save question dialog from the dialog-unit rectangles of template 719 and records the
 * answering button in m_nResult. The constructor lays out and wires the controls, and defers the
 * texts to OnInitDialog, which runs at each opening and resets the answer. Each answer handler
 * stores its code before it closes the dialog, so a caller reads m_nResult after the dialog ends.
 * Yes accepts, while No and Cancel both reject, so only m_nResult tells No from Cancel.
 */
#include "SaveData_Dlg.h"

#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Prompt.h"
#include "SharedTexts.h"
#include "StaticControl.h"
#include "TwoLanguageText.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Template 719, in dialog units of Arial 9.
constexpr int kTemplateFontPoints = 9;
constexpr int kDialogWidth = 183;
constexpr int kDialogHeight = 78;
constexpr TemplateRect kYesRect = {9, 56, 50, 14};
constexpr TemplateRect kNoRect = {67, 56, 50, 14};
constexpr TemplateRect kCancelRect = {125, 56, 50, 14};
constexpr TemplateRect kTextRect = {1, 30, 180, 16};

constexpr TwoLanguageText kCaption = {g_strPromptCn, g_strPromptEn};
constexpr TwoLanguageText kYes = {"是", "YES"};
constexpr TwoLanguageText kNo = {"否", "NO"};
constexpr TwoLanguageText kCancel = {"取消", "Cancel"};
constexpr TwoLanguageText kQuestion = {"是否保存当前场景文件?", "Whether to save the current Presets file?"};

// Places one push button at its template rectangle, converted to pixels in the dialog font, and
// tags it with its control id.
QPushButton* Button(QWidget* dialog, const QFont& font, int id, const TemplateRect& rect)
{
    auto* button = new QPushButton(dialog);
    button->setGeometry(DluToPixels(rect, font));
    SetCtrlId(button, id);
    return button;
}
} // namespace

CSaveData_Dlg::CSaveData_Dlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});
    m_btnYes = Button(this, font, IDC_YES, kYesRect);
    SetDefaultButton(m_btnYes);
    m_btnNo = Button(this, font, IDC_NO, kNoRect);
    m_btnCancel = Button(this, font, IDC_CANCEL, kCancelRect);
    m_stcText = new QLabel(this);
    m_stcText->setGeometry(DluToPixels(kTextRect, font));
    SetStaticStyle(m_stcText, SS_CENTER);
    SetCtrlId(m_stcText, IDC_TEXT);
    connect(m_btnYes, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnNo, &QPushButton::clicked, this, [this] { OnNo(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    SetDialogStart(this, [this] { OnInitDialog(); });
}

void CSaveData_Dlg::OnInitDialog()
{
    setWindowTitle(Shown(kCaption));
    m_btnYes->setText(Shown(kYes));
    m_btnNo->setText(Shown(kNo));
    m_btnCancel->setText(Shown(kCancel));
    m_stcText->setText(Shown(kQuestion));
    m_nResult = IDOK;
}

void CSaveData_Dlg::OnOK()
{
    m_nResult = IDYES;
    accept();
}

void CSaveData_Dlg::OnNo()
{
    m_nResult = IDNO;
    // This calls QDialog's own reject. The overridden reject answers Cancel, so calling it would
    // overwrite IDNO with IDCANCEL.
    QDialog::reject();
}

void CSaveData_Dlg::OnCancel()
{
    m_nResult = IDCANCEL;
    // This calls the base class directly, because calling reject here would re-enter the override
    // and recurse without end.
    QDialog::reject();
}

// Esc and the close box answer Cancel.
void CSaveData_Dlg::reject()
{
    OnCancel();
}
