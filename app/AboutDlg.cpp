/*
 * Builds the About box in code. SetUpDialog sizes the window from the template and returns the
 * font that the dialog-unit rectangles are converted with. The icon, version label and OK button
 * are then placed and given their control ids, and OK accepts the dialog. OnInitDialog runs last,
 * once the version label exists for it to fill.
 */
#include "AboutDlg.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "ProgramIcon.h"
#include "Prompt.h"
#include "StaticControl.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Template 100, in dialog units of its 8-point font.
constexpr int kTemplateFontPoints = 8;
constexpr int kDialogWidth = 235;
constexpr int kDialogHeight = 56;
constexpr TemplateRect kIconRect = {11, 17, 20, 20};
// An icon static takes the system's icon size, whatever its template gives it.
constexpr int kSystemIconSize = 32;
constexpr TemplateRect kVersionRect = {40, 10, 119, 8};
constexpr TemplateRect kOkRect = {178, 7, 50, 14};
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});

    auto* icon = new QLabel(this);
    icon->setGeometry(DluToPixels(kIconRect, font));
    // The icon is drawn at the system icon size into a label whose template rectangle is 20 by 20
    // dialog units, so the picture size and the label's pixel size are set separately.
    SetStaticBitmap(icon, QPixmap::fromImage(DrawProgramIcon(kSystemIconSize)));

    m_stcVersion = new QLabel(this);
    m_stcVersion->setGeometry(DluToPixels(kVersionRect, font));
    SetCtrlId(m_stcVersion, IDC_VERSION);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DluToPixels(kOkRect, font));
    SetDefaultButton(ok);
    SetCtrlId(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    OnInitDialog();
}

void CAboutDlg::OnInitDialog()
{
    setWindowTitle(QString::fromUtf8(Tr("帮助", "About")));
    m_stcVersion->setText(QStringLiteral("PX-300 Version 1.0"));
}
