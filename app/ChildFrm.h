// The one child frame: a plain window that fills the main frame and holds the
// main view at its top-left corner. There is no multiple-document area.
#pragma once

#include <QWidget>

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    // Known by its class name, as the main frame is.
    Q_INVOKABLE explicit CChildFrame(QWidget* parent = nullptr);

    // The window it holds (the main view); owned by the frame from now on.
    void SetView(QWidget* view);
    QWidget* View() const { return m_pView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceView();

    QWidget* m_pView = nullptr;
};
