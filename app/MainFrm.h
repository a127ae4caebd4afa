// The program's main window: borderless, of fixed size, centred on the
// screen, with its outer 2 pixels masked off. The child frame fills it and
// holds the main view, which draws its own minimise and close buttons.
#pragma once

#include <QMainWindow>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class CChildFrame;
class QScreen;

class CMainFrame : public QMainWindow {
public:
    static constexpr int kFrameWidth = 1282;
    static constexpr int kFrameHeight = 732;
    // The window shows only what lies this far inside its rectangle.
    static constexpr int kMaskMargin = 2;

    // Commands of the start page; nothing in the program sends them.
    static constexpr int ID_START_VARIANT1 = 8000;
    static constexpr int ID_START_VARIANT2 = 8001;
    static constexpr int ID_SHOW_START_PAGE = 32774;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CChildFrame* ChildFrame() const { return m_pChildFrame; }

    // Where a window of this size sits centred in the area, kept inside it
    // from the top-left when it is larger.
    static QPoint CenteredOrigin(const QRect& area, const QSize& size);

    // The screen's resolution changed: back to the top-left corner of the
    // screen, at the full size (a smaller window would cut off the view's
    // close button and strips).
    void OnDisplayChange();

    void OnCommand(int id);
    // The start page does not exist yet: nothing to show.
    void OnShowStartPage();
    void OnStartVariant1();
    void OnStartVariant2();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWindowRegion();
    void StartVariant(int variant);
    void WatchScreen(QScreen* screen);

    CChildFrame* m_pChildFrame = nullptr;    // owned by Qt
    QMetaObject::Connection m_screenWatch;
    bool m_bWatchingWindow = false;
};
