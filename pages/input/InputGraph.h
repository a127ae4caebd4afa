// The input page's response graph: the summed curve of the music input the
// page shows, with the band being edited marked. It keeps the fields and
// operations the page uses of a graph (owner, drag band, released mark);
// dragging bands in it is the output page's graph's work, not done here.
//
// Window thread only.
#pragma once

#include <QWidget>

class CFilter;
class CKTV_Data;

class InputGraph : public QWidget {
public:
    static constexpr int kMusicInputKind = 3;

    explicit InputGraph(QWidget* parent = nullptr);

    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    QWidget* Owner() const { return m_pOwner; }
    void AttachData(CKTV_Data* data, int kind);
    // input 0..3; any other shows no curve.
    void ShowMusicInput(int input);
    int ShownInput() const { return m_nInput; }
    void SetGraphKind(int kind);
    // band: -1 none, 0..30 a band, 31 and 32 the crossover corners.
    void Redraw(int band);
    int HighlightedBand() const { return m_nBand; }
    // Drops a pending drag and shows the graph usable or not.
    void EnableGraph(bool enable);

    CFilter* m_pDragBand = nullptr;   // the band being dragged, cleared by the owner
    bool m_bReleased = false;         // the button went up after a drag

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pOwner = nullptr;
    CKTV_Data* m_pData = nullptr;
    int m_nKind = kMusicInputKind;
    int m_nInput = -1;
    int m_nBand = -1;
};
