#include "DialogFocus.h"

#include "ApplicationFilter.h"
#include "ControlDefaults.h"
#include "DialogStart.h"
#include "KeyWalk.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kTemplateDialog[] = "templateDialog";
constexpr char kFirstFocusGiven[] = "firstFocusGiven";

// Kept by the dialog until its next showing: the control its start chose.
constexpr char kInitialFocus[] = "initialFocus";
// Kept by a window not yet shown: the view that becomes active at its showing.
constexpr char kActiveView[] = "activeView";

QWidget* FirstTabStop(QWidget* dialog)
{
    // The focus chain is the order the controls were made in.
    for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
        if (IsTabStop(dialog, w))
            return w;
    return nullptr;
}

// The framework makes a modal dialog's window anew at each run, and a
// modeless one once: shown again, it keeps the focus it had.
bool IsOpening(const QWidget* dialog)
{
    return !dialog->property(kFirstFocusGiven).toBool() || dialog->isModal() || HasDialogStart(dialog);
}

void GiveFirstFocus(QWidget* dialog)
{
    dialog->setProperty(kFirstFocusGiven, true);
    QWidget* chosen = dialog->property(kInitialFocus).value<QPointer<QWidget>>();
    dialog->setProperty(kInitialFocus, QVariant());
    // The control the initialisation chose keeps its text as it left it; the
    // dialog's own first focus selects an edit's text.
    QWidget* control = chosen ? chosen : FirstTabStop(dialog);
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        if (!chosen)
            SelectTextOnDialogFocus(control);
    } else if (QWidget* focus = dialog->focusWidget()) {
        focus->clearFocus();
    }
}

void FocusView(QWidget* view)
{
    QWidget* control = FirstTabStop(view);
    (control ? control : view)->setFocus(Qt::OtherFocusReason);
}

class FirstFocus : public WidgetFilter {
public:
    using WidgetFilter::WidgetFilter;

protected:
    bool WidgetEvent(QWidget* widget, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Sent once the dialog's show event, where it initialises, has
            // run; only for a show the program makes, never for a restore.
            if (widget->isWindow() && widget->property(kTemplateDialog).toBool() && IsOpening(widget))
                GiveFirstFocus(widget);
            if (widget->isWindow()) {
                const QVariant active = widget->property(kActiveView);
                if (active.isValid()) {
                    const QPointer<QWidget> view = active.value<QPointer<QWidget>>();
                    widget->setProperty(kActiveView, QVariant());
                    if (view && view->window() == widget)
                        FocusView(view);
                }
            }
            return false;
        case QEvent::FocusIn:
            // Qt's dialog sends one to its focus control while the window is
            // not yet active, the control not having the focus. Qt's own
            // dialogs keep Qt's way.
            return QApplication::focusWidget() != widget && widget->window()->property(kTemplateDialog).toBool();
        default:
            return false;
        }
    }
};

} // namespace

void MarkTemplateDialog(QWidget* dialog)
{
    dialog->setProperty(kTemplateDialog, true);
}

void SetInitialFocus(QWidget* control)
{
    control->window()->setProperty(kInitialFocus, QVariant::fromValue(QPointer<QWidget>(control)));
    control->setFocus(Qt::OtherFocusReason);
}

void SetActiveView(QWidget* view)
{
    QWidget* window = view->window();
    if (window->isVisible())
        FocusView(view);
    else
        window->setProperty(kActiveView, QVariant::fromValue(QPointer<QWidget>(view)));
}

void InstallDialogFocus()
{
    InstallApplicationFilter<FirstFocus>();
}
