#include "DialogStart.h"

#include <QEvent>
#include <QWidget>

namespace {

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
        return false;
    }

private:
    std::function<void()> m_start;
};

} // namespace

void SetDialogStart(QWidget* dialog, std::function<void()> start)
{
    new DialogStart(dialog, std::move(start));
}
