// The output page: the equaliser, crossover and settings of the current
// output (g_curOutput). The view creates it in its page container, gives it
// the data set and calls the members below. The page's controls come later;
// until then it shows its background and keeps, as members, what the view
// asked it to load (the current output, the link and map-lock states).
//
// Window thread only.
#pragma once

#include <QWidget>

#include <array>

class CKTV_Data;
class CKTV_OutData;
class CQMX540View;

class COutputDlg : public QWidget {
public:
    static constexpr int IDD = 136;
    static constexpr int kMixInputsOnPage = 6;   // inputs 1..6 go through the page
    static constexpr int kMixInputs = 16;

    explicit COutputDlg(QWidget* parent);

    void SetView(CQMX540View* view) { m_pView = view; }
    // Stores the data set and shows output 1. data outlives the page.
    void SetData(CKTV_Data* data);
    // Shows (any non-zero command) or hides the page; nothing else.
    virtual void ShowPage(int show);

    // The current output and the link and map-lock states from the model.
    void RefreshAll();
    // The current output's values from the model.
    void RefreshChannel();
    CKTV_OutData* CurrentOutput() const { return m_pOut; }
    int Polarity() const { return m_nPolarity; }
    int EqMode() const { return m_nEqMode; }
    bool IsLinkChecked() const { return m_bLinkChecked; }
    bool IsMapLockChecked() const { return m_bMapLockChecked; }
    // Repaints in the current language.
    void ApplyLanguage();
    // The current output's crossover from the model; the crossover controls
    // come with the page's controls, so this reloads what the page keeps.
    void RefreshCrossover();
    // The curves of the outputs linked with `output`, and the whole graph;
    // they repaint the page until its graph exists.
    void RedrawLinkedCurves(int output);
    void RedrawGraph();
    // The map reset and left/right link commands and the band-edit keys come
    // with the page's controls; until then the map stays, the link is
    // refused (false) and the focus stays where it is.
    void ResetOutputMap();
    bool ToggleLRLink();
    void BeginKeyNavigation();

    // A strip's edit of output `output` (0..11), written to the model when it
    // differs; the model raises the pending flag. Other outputs are ignored.
    void SetPolarity(int output, int polarity);
    // value: the strip's delay, 0..960; the output keeps twice that.
    void SetDelay(int output, int value);
    void SetOutputOn(int output, bool on);

    // The level a strip's toggle of input 1..16 applies, set by the view first.
    void SetPendingMixLevel(int input, int level);
    int PendingMixLevel(int input) const;
    // Input k (1..6) into `output`: the pending level when on, 0 when off.
    void SetMixLevel(int input, int output, bool on);
    void SetMixLevel1(int output, bool on) { SetMixLevel(1, output, on); }
    void SetMixLevel2(int output, bool on) { SetMixLevel(2, output, on); }
    void SetMixLevel3(int output, bool on) { SetMixLevel(3, output, on); }
    void SetMixLevel4(int output, bool on) { SetMixLevel(4, output, on); }
    void SetMixLevel5(int output, bool on) { SetMixLevel(5, output, on); }
    void SetMixLevel6(int output, bool on) { SetMixLevel(6, output, on); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The output's channel object, or null for an index outside 0..11.
    CKTV_OutData* OutputAt(int output) const;

    CQMX540View* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;      // the view's data set
    CKTV_OutData* m_pOut = nullptr;    // the current output, re-read by the refreshes
    int m_nPolarity = 0;
    int m_nEqMode = 0;
    bool m_bLinkChecked = false;
    bool m_bMapLockChecked = false;
    std::array<int, kMixInputs> m_mixLevel{};   // pending levels by input
};
