// A twelve-segment lamp: nine level segments and three flag segments.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>

class CSLamp : public QWidget {
public:
    static constexpr int kSegments = 12;
    static constexpr int kLevelSegments = 9;

    explicit CSLamp(QWidget* parent = nullptr);

    // Lays the segments out over the client area; call once it has its size.
    void CalcLayout();
    // Low four bits a level 0..9 (10..15 leave the level segments alone);
    // 0x40, 0x20 and 0x10 light flag segments 9, 10 and 11. Repaints only
    // when a segment changes.
    void SetLevel(int flags);
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_lampRect;
    int m_nSegmentWidth = 0;
    int m_nSegmentHeight = 0;
    std::array<unsigned char, kSegments> m_requested;
    std::array<unsigned char, kSegments> m_shown;
    bool m_bRepaintPending = true;   // the next SetLevel paints even when nothing changed
};
