// The curve visibility strip beside the response graph: twelve toggle
// buttons CH1..CH12 that choose which outputs' curves the graph draws in grey
// behind the current one (g_graphOutputFlags, written only here). After a
// toggle of another output than the current one the page reloads and
// repaints the current output. Enter and Escape never close the strip.
//
// Window thread only.
#pragma once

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

    // The click handler of output n's button (1..12).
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
};
