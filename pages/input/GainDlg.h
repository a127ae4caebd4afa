// The master level strip left of the output strips: the level of the current
// input source (0..66, 60 = 0 dB) and the master mute. The view sets it up
// and shows the level; the strip's controls come later and draw what it
// keeps here.
//
// Window thread only.
#pragma once

#include "SliderSkin.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class CKTV_Data;
class CQMX540View;

class CGainDlg : public QWidget {
public:
    static constexpr int IDD = 737;

    explicit CGainDlg(QWidget* parent);

    void SetView(CQMX540View* view) { m_pView = view; }
    void SetData(CKTV_Data* data) { m_pData = data; }

    // The language's background; the locked look follows g_bDataLocked at paint.
    void SetBackgroundBitmap(int id);
    int BackgroundBitmap() const { return m_nBackground; }

    // The delay-unit list (hidden).
    void SetUnitButtonBitmaps(int normal, int hover);
    void AddUnitText(const QString& text) { m_unitTexts.push_back(text); }
    void SelectUnit(int index);
    QStringList UnitTexts() const { return m_unitTexts; }
    int UnitSel() const { return m_nUnitSel; }

    // The level slider.
    void SetSliderChannelBitmaps(const SliderSkin& channel) { m_channel = channel; }
    void SetSliderThumbBitmaps(const SliderSkin& thumb) { m_thumb = thumb; }
    SliderSkin SliderChannelBitmaps() const { return m_channel; }
    SliderSkin SliderThumbBitmaps() const { return m_thumb; }
    void SetLevelRange(int first, int last, bool redraw);
    // Shows the level, brought into the range; posts nothing.
    void SetLevel(int level);
    int GetLevel() const { return m_nLevel; }
    // The page toggle's pictures for the current language.
    void SetLanguageBitmaps();

    // The mute button: checked while the master output is muted.
    void SetMuteCheck(bool checked) { m_bMuteChecked = checked; }
    bool GetMuteCheck() const { return m_bMuteChecked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CQMX540View* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;
    int m_nBackground = 0;
    int m_unitBitmaps[2] = {};
    QStringList m_unitTexts;
    int m_nUnitSel = -1;
    SliderSkin m_channel;
    SliderSkin m_thumb;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nLevel = 0;
    bool m_bMuteChecked = false;
};
