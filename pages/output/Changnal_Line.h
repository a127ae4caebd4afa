// The curve visibility strip beside the response graph: twelve toggle
// buttons CH1..CH12 that choose which outputs' curves the graph draws in grey
// behind the current one (g_graphOutputFlags, written only here). After a
// toggle of another output than the current one the page reloads and
// repaints the current output. Enter and Escape never close the strip.
//
// Window thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class CBitButton;
class OutputPageCommands;

class CChangnal_Line : public QWidget {
public:
    static constexpr int IDD = 967;
    static constexpr int kBackgroundBitmap = 968;
    static constexpr int kOutputs = 12;

    explicit CChangnal_Line(QWidget* parent = nullptr);
    ~CChangnal_Line() override;

    // The page stores itself right after creating the strip. Not owned.
    void SetOutputPage(OutputPageCommands* page) { m_pOutputPage = page; }

    // The click handlers of the twelve buttons, output 1 to 12.
    void OnToggleOutput1() { OnToggleOutput(1); }
    void OnToggleOutput2() { OnToggleOutput(2); }
    void OnToggleOutput3() { OnToggleOutput(3); }
    void OnToggleOutput4() { OnToggleOutput(4); }
    void OnToggleOutput5() { OnToggleOutput(5); }
    void OnToggleOutput6() { OnToggleOutput(6); }
    void OnToggleOutput7() { OnToggleOutput(7); }
    void OnToggleOutput8() { OnToggleOutput(8); }
    void OnToggleOutput9() { OnToggleOutput(9); }
    void OnToggleOutput10() { OnToggleOutput(10); }
    void OnToggleOutput11() { OnToggleOutput(11); }
    void OnToggleOutput12() { OnToggleOutput(12); }
    // What each of them does for output n (1..12).
    void OnToggleOutput(int n);
    // Output n's button (1..12), found by its control id.
    CBitButton* OutputButton(int n) const;
    static int ButtonId(int n);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();

    OutputPageCommands* m_pOutputPage = nullptr;   // not owned
    std::array<CBitButton*, kOutputs> m_btnOutput{};   // by output, children of the strip
    QPixmap m_bmBackground;   // bitmap 968
};
