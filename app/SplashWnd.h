// A splash window: a picture file shown centred for a while, gone at the
// first key or mouse press the application passes to it. Start-up enables
// it, but nothing shows it.
#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>

class QEvent;

class CSplashWnd : public QWidget {
public:
    static constexpr int IDT_SPLASH = 1;

    ~CSplashWnd() override;

    static void EnableSplashScreen(bool enable);
    // False when disabled, already shown, without a file name or a time, or
    // when the file is no bitmap file (a name that is no regular file, such
    // as a pipe, is never opened); otherwise shows it for milliseconds.
    static bool ShowSplashScreen(int milliseconds, const char* fileName, QWidget* parent);
    // The picture of the shown splash, which must have none yet.
    static void ChangeBitmap(const char* fileName);
    // For the application's event filter: a key or mouse press hides the
    // splash and is eaten.
    static bool PreTranslateAppMessage(const QEvent* event);
    void HideSplashScreen();

    const QPixmap& Picture() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    // On its owner while the owner is shown and not minimised, else in the
    // work area of the main window's screen (the primary screen's without
    // one); kept inside that work area.
    void CenterWindow(const QWidget* owner);

    QPixmap m_bitmap;
    QBasicTimer m_timer;
};
