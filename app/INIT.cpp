#include "INIT.h"

#include "DialogFocus.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "Prompt.h"
#include "StaticControl.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Template 1214 in dialog units of Arial 9.
constexpr DialogTemplate kTemplate{9, 163, 74};
constexpr TemplateRect kOkRect = {26, 50, 37, 12};
constexpr TemplateRect kCancelRect = {107, 50, 37, 12};
constexpr TemplateRect kTextRect = {2, 30, 161, 8};
constexpr TemplateRect kWarningRect = {53, 13, 56, 12};
}

INIT::INIT(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = SetUpDialog(this, kTemplate);

    m_btnOK = new QPushButton(this);
    m_btnOK->setGeometry(DluToPixels(kOkRect, font));
    SetCtrlId(m_btnOK, IDOK);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setGeometry(DluToPixels(kCancelRect, font));
    SetCtrlId(m_btnCancel, IDCANCEL);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_btnCancel);

    m_stcText = new QLabel(this);
    m_stcText->setGeometry(DluToPixels(kTextRect, font));
    SetStaticStyle(m_stcText, SS_CENTER);
    SetCtrlId(m_stcText, IDC_TEXT);
    m_stcWarning = new QLabel(this);
    m_stcWarning->setGeometry(DluToPixels(kWarningRect, font));
    SetStaticStyle(m_stcWarning, SS_CENTER);
    SetCtrlId(m_stcWarning, IDC_WARNING);
    QPalette red = m_stcWarning->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_stcWarning->setPalette(red);

    OnInitDialog();
}

void INIT::OnInitDialog()
{
    // The dialog's own font reaches none of its controls, which keep the
    // template's; only the warning gets a font of its own. Each property is
    // set, so none of the bold font's is inherited.
    QFont templateFont = font();
    templateFont.setWeight(templateFont.weight());
    templateFont.setItalic(templateFont.italic());
    for (QWidget* control : {static_cast<QWidget*>(m_btnOK), static_cast<QWidget*>(m_btnCancel),
                             static_cast<QWidget*>(m_stcText)})
        control->setFont(templateFont);
    setFont(g_font16Bold);
    m_stcWarning->setFont(g_font14);
    setWindowTitle(QString::fromUtf8(Tr("恢复出厂设置", "Restore factory settings")));
    m_stcWarning->setText(QString::fromUtf8(Tr("警告!", "Warning! ")));
    m_stcText->setText(QString::fromUtf8(Tr("   该操作将引起设备重启并恢复到出厂时的状态",
                                            "   This operation will restore factory Settings")));
    m_btnOK->setText(QString::fromUtf8(Tr("确定", "OK")));
    m_btnCancel->setText(QString::fromUtf8(Tr("取消", "Quit")));
    // The Cancel button keeps the focus as well, so Enter declines.
    SetInitialFocus(m_btnCancel);
}
