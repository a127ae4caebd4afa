// The program's main window: borderless, of fixed size, centred on the
// screen, with its outer 2 pixels masked off. The child frame fills it and
// holds the main view, which draws its own minimise and close buttons.
#pragma once

#include "KeyWalk.h"

#include <QMainWindow>
#include <QMetaObject>

class CChildFrame;
class QScreen;

// What the frame's start-page commands ask of the application: the open
// document closed (its view stops its link first and nothing keeps pointing
// at it), and a new document whose view, in a new child frame, is the start
// page or the main view.
class FrameDocuments {
public:
    enum class ViewKind { StartPage, MainView };

    virtual void CloseActiveDocument() = 0;
    // initialUpdate: the view's initial update runs before it is shown.
    virtual void OpenDocument(ViewKind kind, bool initialUpdate) = 0;
    // A command the frame has no handler for goes on to the application.
    virtual void OnAppCommand(int id) = 0;

protected:
    ~FrameDocuments() = default;
};

class CMainFrame : public QMainWindow, public KeyPreTranslator {
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 1282;
    static constexpr int kFrameHeight = 732;
    // The window shows only what lies this far inside its rectangle.
    static constexpr int kMaskMargin = 2;

    // The start page's commands; nothing in the program sends them, and
    // without documents to open they change only the variant and the title.
    static constexpr int ID_START_VARIANT1 = 8000;
    static constexpr int ID_START_VARIANT2 = 8001;
    static constexpr int ID_SHOW_START_PAGE = 32774;

    // Known by its class name, so a frame can be made from it:
    // QMetaType::fromName("CMainFrame*").metaObject()->newInstance().
    Q_INVOKABLE explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CChildFrame* ChildFrame() const { return m_pChildFrame; }
    // The application that opens and closes the documents (not owned; may be null).
    void SetDocuments(FrameDocuments* documents) { m_pDocuments = documents; }
    // A new, empty child frame in place of the one there was.
    CChildFrame* NewChildFrame();
    // The child frame and the view in it are gone when this returns.
    void CloseChildFrame();

    // The screen's resolution changed: back to the top-left corner of the
    // screen, at the full size (a smaller window would cut off the view's
    // close button and strips).
    void OnDisplayChange();

    void OnCommand(int id);
    // 32774: the open document closed, a new one on the start page.
    void OnShowStartPage();
    // 8000 and 8001: the open document closed, the variant set, English, and
    // a new document on the main view (8001 runs its initial update, 8000 none).
    void OnStartVariant1();
    void OnStartVariant2();

    // The frame's accelerator keys, which no command handles, end here.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWindowRegion();
    void StartVariant(int variant);
    void WatchScreen(QScreen* screen);

    CChildFrame* m_pChildFrame = nullptr;    // owned by Qt
    FrameDocuments* m_pDocuments = nullptr;
    QMetaObject::Connection m_screenWatch;
    bool m_bWatchingWindow = false;
};
