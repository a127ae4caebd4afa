/*
 * Builds the start page from its template and turns each button click into a posted WM_COMMAND.
 * That message comes back to this page as a WindowEvent, and customEvent forwards its command id
 * to the main frame. Posting lets the click handler return before the frame acts, and the frame's
 * command deletes this page. The background is painted only when a picture has been set.
 */
#include "CaptionView.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "MainFrm.h"
#include "ScaledPictures.h"
#include "WindowEvent.h"
#include "xSkinButton.h"

#include <QPainter>

namespace {
// Template 227 in dialog units of Arial 10.
constexpr DialogTemplate kTemplate{10, 471, 237, DialogTemplate::Size::Initial};
constexpr TemplateRect kVariant1Rect = {346, 133, 46, 17};
constexpr TemplateRect kVariant2Rect = {170, 133, 50, 17};

// Registering the pointer type when the program starts lets the page be found by the name
// CCaptionView*.
[[maybe_unused]] const int kCaptionViewTypeRegistered = qRegisterMetaType<CCaptionView*>();
} // namespace

CCaptionView::CCaptionView(CMainFrame* frame, QWidget* parent) : QWidget(parent), m_pFrame(frame)
{
    const QFont font = SetUpDialog(this, kTemplate);
    m_btnVariant2 = new CxSkinButton(this);
    m_btnVariant2->setGeometry(DluToPixels(kVariant2Rect, font));
    SetCtrlId(m_btnVariant2, IDC_VARIANT2);
    m_btnVariant1 = new CxSkinButton(this);
    m_btnVariant1->setGeometry(DluToPixels(kVariant1Rect, font));
    SetCtrlId(m_btnVariant1, IDC_VARIANT1);
    connect(m_btnVariant1, &QAbstractButton::clicked, this, &CCaptionView::OnVariant1);
    connect(m_btnVariant2, &QAbstractButton::clicked, this, &CCaptionView::OnVariant2);
}

void CCaptionView::OnVariant1()
{
    // The command is posted, not called directly: the frame only handles it once this click
    // handler has returned to the event loop.
    PostWindowMessage(this, WM_COMMAND, CMainFrame::ID_START_VARIANT1, 0);
}

void CCaptionView::OnVariant2()
{
    PostWindowMessage(this, WM_COMMAND, CMainFrame::ID_START_VARIANT2, 0);
}

void CCaptionView::customEvent(QEvent* event)
{
    // Any other custom event goes to the base class.
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    // The static_cast is valid only because of the type check above.
    const auto* message = static_cast<WindowEvent*>(event);
    // The frame's command deletes this page: nothing of it is touched after.
    if (message->Message() == WM_COMMAND && m_pFrame)
        m_pFrame->OnCommand(static_cast<int>(message->WParam()));
}

void CCaptionView::paintEvent(QPaintEvent*)
{
    // The picture at its own size from the corner; never stretched.
    if (m_bmpBack.isNull())
        return;
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), m_bmpBack);
}
