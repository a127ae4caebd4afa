/*
 * Builds the preset-name entry dialog from template 666 and hands back the entered name in
 * m_strName when OK closes it. OnInitDialog runs at each opening and reads m_nPreset then. It
 * limits the edit to kNameLimit with double-byte input turned off, and SetTexts proposes the
 * stored name of that preset and shows its number. OK copies the edit text and accepts; Cancel
 * only rejects.
 */
#include "SaveDlg.h"

#include "ChEnEdit.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "EditLimit.h"
#include "KeyWalk.h"
#include "Sync.h"
#include "TextFields.h"
#include "TwoLanguageText.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Template 666, in dialog units of Arial 9.
constexpr int kTemplateFontPoints = 9;
constexpr int kDialogWidth = 135;
constexpr int kDialogHeight = 51;
constexpr TemplateRect kNameRect = {43, 7, 79, 13};
constexpr TemplateRect kOkRect = {10, 31, 50, 14};
constexpr TemplateRect kCancelRect = {75, 31, 50, 14};
constexpr TemplateRect kNumberRect = {4, 10, 38, 8};

constexpr TwoLanguageText kCaption = {"请输入场景名", "Please enter the preset name"};
constexpr TwoLanguageText kNumber = {"序号:", "No."};
constexpr TwoLanguageText kOk = {"确定", "OK"};
constexpr TwoLanguageText kCancel = {"取消", "Cancel"};
} // namespace

CSaveDlg::CSaveDlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});
    m_edtName = new CChEnEdit(false, this);
    m_edtName->setGeometry(DluToPixels(kNameRect, font));
    SetCtrlId(m_edtName, IDC_NAME);
    m_btnOK = new QPushButton(this);
    m_btnOK->setGeometry(DluToPixels(kOkRect, font));
    SetDefaultButton(m_btnOK);
    SetCtrlId(m_btnOK, IDC_OK);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setGeometry(DluToPixels(kCancelRect, font));
    SetCtrlId(m_btnCancel, IDC_CANCEL);
    m_stcNumber = new QLabel(this);
    m_stcNumber->setGeometry(DluToPixels(kNumberRect, font));
    SetCtrlId(m_stcNumber, IDC_NUMBER);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
    // Cancel goes straight to QDialog::reject, so m_strName keeps whatever value it held before.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDialogStart(this, [this] { OnInitDialog(); });
}

void CSaveDlg::OnInitDialog()
{
    LimitText(m_edtName, kNameLimit);
    m_edtName->SetAllowDoubleByte(false);
    SetTexts();
}

void CSaveDlg::SetTexts()
{
    std::string stored;
    {
        CommandLock lock(g_csCommand);
        // The stored name is read under g_csCommand. When there is no image for the preset, or the
        // preset number is 0 or below, the edit starts empty.
        if (const uint8_t* image = PresetImage(m_nPreset); image && m_nPreset > 0)
            stored = FixedToCString(image + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
    }
    // The limit holds what the user puts in: a longer stored name is proposed whole.
    m_edtName->setText(QString::fromStdString(stored));
    m_edtName->setFocus();
    // For example, preset 3 shown in English gives "No.3".
    m_strNumber = Shown(kNumber) + QString::number(m_nPreset);
    m_stcNumber->setText(m_strNumber);
    m_btnOK->setText(Shown(kOk));
    m_btnCancel->setText(Shown(kCancel));
    setWindowTitle(Shown(kCaption));
}

void CSaveDlg::OnOK()
{
    // The text is taken as it stands, with no check here, so an empty name is passed on too.
    m_strName = m_edtName->text();
    accept();
}
