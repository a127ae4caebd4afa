/*
 * Builds the three-button reset question from dialog-unit rectangles and records the choice in
 * m_nResult: Emptied and Default accept the dialog, while Cancel, Escape and the close box reject
 * it. The texts are set in the current language when the dialog starts, and the caption replaces
 * the provisional title.
 */
#include "ReMap_Dlg.h"

#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "SharedTexts.h"
#include "StaticControl.h"
#include "TwoLanguageText.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Template 711: Arial 9, 183 x 78 dialog units.
constexpr DialogTemplate kTemplate{9, 183, 78};
constexpr TemplateRect kEmptiedRect{9, 56, 50, 14};
constexpr TemplateRect kDefaultRect{67, 56, 50, 14};
constexpr TemplateRect kCancelRect{125, 56, 50, 14};
constexpr TemplateRect kTextRect{1, 30, 180, 16};

constexpr TwoLanguageText kCaption{g_strPromptCn, g_strPromptEn};
constexpr TwoLanguageText kText{"输出配置清空或恢复默认", "The output map emptied or restore default"};
constexpr TwoLanguageText kEmptied{"清空", "Emptied"};
constexpr TwoLanguageText kDefault{"默认", "Default"};
constexpr TwoLanguageText kCancelText{"取消", "Cancel"};
}

CReMap_Dlg::CReMap_Dlg(QWidget* parent) : QDialog(parent)
{
    // Every DluToPixels call below scales its template rectangle with the font SetUpDialog returns
    // here.
    const QFont font = SetUpDialog(this, kTemplate);
    setWindowTitle(QStringLiteral("ReSet"));
    m_stcText = new QLabel(this);
    SetCtrlId(m_stcText, IDC_TEXT);
    m_stcText->setGeometry(DluToPixels(kTextRect, font));
    SetStaticStyle(m_stcText, SS_CENTER);
    const auto makeButton = [&](int id, const TemplateRect& r) {
        auto* b = new QPushButton(this);
        SetCtrlId(b, id);
        b->setGeometry(DluToPixels(r, font));
        return b;
    };
    m_btnEmptied = makeButton(IDC_EMPTIED, kEmptiedRect);
    m_btnDefault = makeButton(IDC_DEFAULT, kDefaultRect);
    m_btnCancel = makeButton(IDC_CANCEL, kCancelRect);
    // Enter therefore picks Emptied, the same answer OnInitDialog presets.
    SetDefaultButton(m_btnEmptied);
    connect(m_btnEmptied, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnDefault, &QPushButton::clicked, this, [this] { OnDefaultButton(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    SetDialogStart(this, [this] { OnInitDialog(); });
}

void CReMap_Dlg::OnInitDialog()
{
    setWindowTitle(QString::fromUtf8(kCaption.Current()));
    m_stcText->setText(QString::fromUtf8(kText.Current()));
    m_btnEmptied->setText(QString::fromUtf8(kEmptied.Current()));
    m_btnDefault->setText(QString::fromUtf8(kDefault.Current()));
    m_btnCancel->setText(QString::fromUtf8(kCancelText.Current()));
    // Until a button or Escape decides, the answer stays Emptied; before the dialog starts it is
    // the member's initial Cancel.
    m_nResult = Emptied;
}

void CReMap_Dlg::OnOK()
{
    m_nResult = Emptied;
    accept();
}

void CReMap_Dlg::OnDefaultButton()
{
    m_nResult = Default;
    accept();
}

void CReMap_Dlg::OnCancel()
{
    m_nResult = Cancel;
    // This calls the base reject, not the overridden one, because the override calls back into
    // OnCancel and would recurse without end.
    QDialog::reject();
}

// Escape and the close box.
void CReMap_Dlg::reject()
{
    // Every rejection goes through OnCancel, so m_nResult reads Cancel however the dialog was
    // dismissed.
    OnCancel();
}
