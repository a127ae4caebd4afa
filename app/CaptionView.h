// The start page: a background picture and two skinned buttons, each asking
// the main frame to open the view for one product variant. Only the main
// frame's start-page command shows it, and nothing in the program sends that
// command.
#pragma once

#include <QPixmap>
#include <QWidget>

class CMainFrame;
class CxSkinButton;

class CCaptionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDD = 227;
    static constexpr int IDC_VARIANT1 = 1781;
    static constexpr int IDC_VARIANT2 = 1837;

    // frame: receives the variant commands (not owned; may be null). The
    // class is known by its name, so the page can be made from it:
    // QMetaType::fromName("CCaptionView*").metaObject()->newInstance(...).
    Q_INVOKABLE CCaptionView(CMainFrame* frame, QWidget* parent);

    // The buttons' commands (8000, 8001) reach the frame once the click is
    // over: the frame closes this page with its document.
    void OnVariant1();
    void OnVariant2();

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CMainFrame* m_pFrame;
    CxSkinButton* m_btnVariant2 = nullptr;
    CxSkinButton* m_btnVariant1 = nullptr;
    QPixmap m_bmpBack;   // nothing loads a picture into it
};
