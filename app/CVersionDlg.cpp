/*
 * Builds the About dialog in code from a fixed template: each control gets its template rectangle,
 * converted from dialog units to pixels with the template's font, and its control id, and the
 * texts are filled in afterwards. The constructor creates every control before it calls
 * OnInitDialog, which writes into several of them. The Help button and web link are created but
 * hidden, and Quit accepts the dialog. The device line shows the version text read from a
 * fixed-size global buffer, and the software line comes from the two constants below.
 */
#include "CVersionDlg.h"

#include "DataDefine.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "HyLink.h"
#include "KeyWalk.h"
#include "Language.h"
#include "Skins.h"
#include "StaticControl.h"
#include "TextFields.h"
#include "TransparentStatic.h"

#include <QLabel>
#include <QPushButton>

// The software version line is kept as a Chinese and English pair so that OnInitDialog can pick
// one with Tr.
const char* const g_strSoftwareVersionCn = "软件版本 RIVO-VE1.00";
const char* const g_strSoftwareVersionEn = "Software version RIVO-VE1.00";

namespace {
// Template 269 in dialog units of Arial 9.
constexpr DialogTemplate kTemplate{9, 203, 84, DialogTemplate::Size::Fixed, DialogTemplate::Back::DialogBrush};
constexpr TemplateRect kPictureRect = {1, 5, 73, 71};
constexpr TemplateRect kWebRect = {84, 50, 119, 8};
constexpr TemplateRect kNoteRect = {84, 39, 108, 8};
constexpr TemplateRect kHelpRect = {147, 65, 50, 14};
constexpr TemplateRect kSoftwareRect = {84, 29, 112, 8};
constexpr TemplateRect kDeviceRect = {84, 19, 112, 8};
constexpr TemplateRect kTitleRect = {83, 5, 63, 8};
constexpr TemplateRect kQuitRect = {146, 65, 50, 14};

// Sets a control's geometry and id in one step and returns it, so that creating a control and
// storing it fit in one statement.
template <class Control>
Control* Place(Control* c, int id, const TemplateRect& r, const QFont& font)
{
    c->setGeometry(DluToPixels(r, font));
    SetCtrlId(c, id);
    return c;
}
}

CVersionDlg::CVersionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Every DluToPixels call below relies on the font that SetUpDialog returns, so the controls
    // can only be placed after this call.
    const QFont font = SetUpDialog(this, kTemplate);

    m_stcPicture = Place(new QLabel(this), IDC_PICTURE, kPictureRect, font);
    SetStaticBitmap(m_stcPicture, LoadBitmap(IDB_PICTURE));

    m_lnkWeb = Place(new CHyLink(this), IDC_WEB, kWebRect, font);
    m_lnkWeb->hide();
    m_stcNote = Place(new CTransparentStatic(this), IDC_NOTE, kNoteRect, font);
    m_stcNote->setText(QStringLiteral("DSP tuning for RVT 48250 C"));
    m_btnHelp = Place(new QPushButton(this), IDC_HELP, kHelpRect, font);
    m_btnHelp->hide();
    connect(m_btnHelp, &QPushButton::clicked, this, &CVersionDlg::OnHelpButton);
    m_stcSoftware = Place(new CTransparentStatic(this), IDC_SOFTWARE, kSoftwareRect, font);
    m_stcDevice = Place(new CTransparentStatic(this), IDC_DEVICE, kDeviceRect, font);
    m_stcTitle = Place(new CTransparentStatic(this), IDC_TITLE, kTitleRect, font);
    m_btnQuit = Place(new QPushButton(this), IDC_QUIT, kQuitRect, font);
    // Quit is the default button, and its click calls accept, so exec() returns Accepted.
    SetDefaultButton(m_btnQuit);
    connect(m_btnQuit, &QPushButton::clicked, this, &QDialog::accept);

    // This call must come last, since OnInitDialog writes into m_btnHelp, m_btnQuit, m_stcDevice
    // and m_stcSoftware.
    OnInitDialog();
}

void CVersionDlg::OnInitDialog()
{
    // The firmware-update flag is the update's own: an About box never clears it.
    setWindowTitle(QString::fromUtf8(Tr("关于", "About")));
    m_btnHelp->setText(QString::fromUtf8(Tr("帮助", "Help")));
    m_btnQuit->setText(QString::fromUtf8(Tr("退出", "Quit")));
    // The global g_deviceVersion is a fixed-size buffer, and VERSION_TEXT_SIZE bounds how much of
    // it becomes the version string.
    const std::string version = FixedToCStringN(g_deviceVersion, VERSION_TEXT_SIZE);
    m_stcDevice->SetText(QString::fromUtf8(Tr("设备版本 ", "Device version ")) + QString::fromStdString(version));
    m_stcSoftware->SetText(QString::fromUtf8(Tr(g_strSoftwareVersionCn, g_strSoftwareVersionEn)));
}
