/*
 * Builds a fixed-size warning dialog from dialog-unit rectangles: a centred message above a
 * default OK button, and a click on that button accepts the dialog. The message and the button's
 * caption are filled only when the dialog starts, through OnInitDialog. So m_strMessage must be
 * set before the dialog is shown.
 */
#include "WarnDlg.h"

#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "Prompt.h"
#include "TransparentStatic.h"

#include <QPushButton>

namespace {
// Template 676 in dialog units of Arial 8.
constexpr DialogTemplate kTemplate{8, 163, 63};
constexpr TemplateRect kOkRect = {57, 41, 50, 14};
constexpr TemplateRect kMessageRect = {4, 1, 156, 37};
}

CWarnDlg::CWarnDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = SetUpDialog(this, kTemplate);
    setWindowTitle(QStringLiteral("QMX540 Software"));
    m_btnOK = new QPushButton(this);
    // The template rectangles are in dialog units and are converted with the dialog's own font.
    m_btnOK->setGeometry(DluToPixels(kOkRect, font));
    SetDefaultButton(m_btnOK);
    SetCtrlId(m_btnOK, IDOK);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    m_stcMessage = new CTransparentStatic(this, SS_CENTER | SS_CENTERIMAGE);
    m_stcMessage->setGeometry(DluToPixels(kMessageRect, font));
    SetCtrlId(m_stcMessage, IDC_MESSAGE);
    // OnInitDialog runs when the dialog starts rather than here, so a message set after
    // construction still appears.
    SetDialogStart(this, [this] { OnInitDialog(); });
}

void CWarnDlg::OnInitDialog()
{
    m_stcMessage->SetText(m_strMessage);
    // Tr picks the Chinese or the English caption.
    m_btnOK->setText(QString::fromUtf8(Tr("退出", "Quit")));
}
