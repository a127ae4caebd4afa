/*
 * Builds the frameless password box from its template rectangles, draws its background picture and
 * hands the entered text to AccessCode::Check. The answer is left in m_bCodeOk for the caller.
 * OnOK accepts the dialog whatever the answer, so only the close button rejects it. Key handling
 * keeps Escape from closing the box and passes other keys to DialogKeys.
 */
#include "Add_PW_Dlg.h"

#include "AccessCode.h"
#include "BitButton.h"
#include "DialogFocus.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "EditLimit.h"
#include "Language.h"
#include "MsgBox.h"
#include "PassWordEdit.h"
#include "ScaledPictures.h"
#include "ShellGlobals.h"
#include "Skins.h"
#include "WindowSize.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
// Template 938 in dialog units of the 10-point system font.
constexpr DialogTemplate kTemplate{10, 187, 194, DialogTemplate::Size::Initial};
constexpr TemplateRect kCloseRect = {118, 7, 8, 10};
constexpr TemplateRect kMinimizeRect = {107, 9, 8, 10};
constexpr TemplateRect kPasswordRect = {22, 38, 93, 12};
constexpr TemplateRect kOkRect = {26, 59, 77, 10};
}

Add_PW_Dlg::Add_PW_Dlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, kTemplate);
    // Places a control by its template rectangle, gives it its id and returns it with its own
    // type, so each member keeps its class.
    auto place = [&](auto* c, int id, const TemplateRect& r) {
        c->setGeometry(DluToPixels(r, font));
        SetCtrlId(c, id);
        return c;
    };
    m_btnClose = place(new CBitButton(this), IDC_CLOSE, kCloseRect);
    m_btnMinimize = place(new CBitButton(this), IDC_MINIMIZE, kMinimizeRect);
    m_edtPassword = place(new CPassWordEdit(this), IDC_PASSWORD, kPasswordRect);
    m_edtPassword->setAlignment(Qt::AlignCenter);
    m_btnOK = place(new CBitButton(this), IDC_OK, kOkRect);
    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnMinimize, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_btnOK, &QAbstractButton::clicked, this, &Add_PW_Dlg::OnOK);
    OnInitDialog();
}

void Add_PW_Dlg::OnInitDialog()
{
    m_bmpBack = LoadBitmap(IDB_BACK);
    if (!m_bmpBack.isNull())
        SetWindowSize(this, m_bmpBack.size(), WindowSizing::Resizable);
    // Cleared on each initialisation, so a box closed without OK reads as refused.
    m_bCodeOk = 0;
    // The entry takes at most six characters, the length of a well-formed code.
    LimitText(m_edtPassword, kCodeLength);
    m_edtPassword->clear();
    m_btnClose->SetBitmaps(944, 944, 944, 0, 0, 0);
    m_btnMinimize->SetBitmaps(934, 935, 935, 0, 0, 0);
    if (g_bChinese)
        m_btnOK->SetBitmaps(940, 941, 941, 0, 0, 0);
    else
        m_btnOK->SetBitmaps(942, 943, 943, 0, 0, 0);
    for (CBitButton* b : {m_btnClose, m_btnMinimize, m_btnOK})
        b->SetCheck(0);
    // A window of its own, without a caption, as the panel is.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8(g_strProductTitle));
    SetInitialFocus(m_edtPassword);
}

void Add_PW_Dlg::OnOK()
{
    // While a pause after wrong entries runs, no entry is compared at all.
    const AccessCode::Answer answer = AccessCode::Check(m_edtPassword->text());
    m_bCodeOk = answer == AccessCode::Answer::Accepted ? 1 : 0;
    // Refused and Paused get the same message, so a running pause is not told apart from a wrong
    // code.
    if (!m_bCodeOk) {
        AfxMessageBox(QString::fromUtf8(Tr("密码错误!", "Password error!")), 0, 0);
        m_edtPassword->setFocus();
    }
    // Accepts after a refusal too, so the caller must read m_bCodeOk rather than the exec result.
    QDialog::accept();
}

void Add_PW_Dlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), m_bmpBack);
}

bool Add_PW_Dlg::PreTranslateMessage(QKeyEvent* key)
{
    // Escape takes the focus to the box; its own buttons close it. Enter is
    // the dialog's: it presses OK.
    if (IsEscapeKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return DialogKeys(this, key);
}
