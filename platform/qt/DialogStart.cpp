/*
 * Runs a dialog's start at each non-spontaneous Show through a filter object the dialog owns. It
 * also marks the dialog with a property, so HasDialogStart can answer without looking for that
 * filter.
 */
#include "DialogStart.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kHasStart[] = "dialogStart";

class DialogStart : public QObject {
public:
    DialogStart(QWidget* dialog, std::function<void()> start) : QObject(dialog), m_start(std::move(start))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The program's show is sent as it is; the window system's comes
        // spontaneous.
        if (event->type() == QEvent::Show && !event->spontaneous())
            m_start();
        // The show event still reaches the dialog after the start has run.
        return false;
    }

private:
    std::function<void()> m_start;
};

} // namespace

void SetDialogStart(QWidget* dialog, std::function<void()> start)
{
    dialog->setProperty(kHasStart, true);
    new DialogStart(dialog, std::move(start));
}

bool HasDialogStart(const QWidget* dialog)
{
    return dialog->property(kHasStart).toBool();
}
