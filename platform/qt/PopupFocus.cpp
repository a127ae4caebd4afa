#include "PopupFocus.h"

#include "ApplicationFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char kClosesOnFocusLoss[] = "closesOnFocusLoss";

// The control whose focus-out at a popup's opening was held back, because
// it kept the focus; its focus-in at the closing is held back too.
QPointer<QWidget> g_keptUnderPopup;

bool InPopup(const QWidget* w)
{
    return w->window()->windowType() == Qt::Popup;
}

// The focus has left the popup for a window outside it; the popup's own
// closing hands it back with Qt::PopupFocusReason.
void CloseOnFocusLoss(QWidget* widget, const QFocusEvent* out)
{
    QWidget* popup = widget->window();
    const QWidget* now = QApplication::focusWidget();
    if (out->reason() != Qt::PopupFocusReason && ClosesOnFocusLoss(popup) && popup->isVisible()
        && !(now && popup->isAncestorOf(now)))
        popup->hide();
}

class NoFocusMoveForPopups : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* widget, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn)
            return false;
        if (InPopup(widget)) {
            if (event->type() == QEvent::FocusOut)
                CloseOnFocusLoss(widget, static_cast<QFocusEvent*>(event));
            return false;
        }
        const bool popup = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (event->type() == QEvent::FocusOut) {
            // Qt tells the control it loses the focus to a popup while it
            // still has it; a popup that takes the focus for real moves it.
            if (popup && QApplication::focusWidget() == widget) {
                g_keptUnderPopup = widget;
                return true;
            }
            if (g_keptUnderPopup == widget)
                g_keptUnderPopup = nullptr;
            return false;
        }
        if (popup && g_keptUnderPopup == widget) {
            g_keptUnderPopup = nullptr;
            return true;
        }
        return false;
    }
};

} // namespace

void SetClosesOnFocusLoss(QWidget* popup)
{
    popup->setProperty(kClosesOnFocusLoss, true);
    // The press that closes it is handed on by the mouse buttons' behaviour,
    // on every platform alike, never again by Qt.
    popup->setAttribute(Qt::WA_NoMouseReplay);
}

bool ClosesOnFocusLoss(const QWidget* popup)
{
    return popup->windowType() == Qt::Popup && popup->property(kClosesOnFocusLoss).toBool();
}

void InstallPopupFocus()
{
    InstallApplicationFilter<NoFocusMoveForPopups>();
}
