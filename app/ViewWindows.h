// The view's windows as the strip and device-data handlers and the strips'
// link groups see them: each member reaches the strip, page or button that
// does the work. It also fills the strips, the pages and the master strip
// from the model for the view.
//
// Window thread only.
#pragma once

#include "StripLinkHost.h"
#include "ViewSurface.h"

class CQMX540View;

class ViewWindows final : public ViewSurface, public StripLinkHost {
public:
    // The view outlives this; its windows exist once its initial update ran.
    explicit ViewWindows(CQMX540View& view) : m_view(view) {}

    void SetStripSelected(int output, bool selected) override;
    bool IsStripSelected(int output) const override;
    void SetStripGain(int output, int gain) override;
    void SetStripOn(int output, bool on) override;
    void SetStripMixButton(int output, int input, bool on) override;
    void SetStripDelayUnit(int output, int unit) override;
    void UpdateStripCaption(int output) override;
    void ShowStrips(bool show) override;

    int RememberedMixLevel(int output, int input) const override;
    void SetRememberedMixLevel(int output, int input, int level) override;
    void ShowMixRow(int output, int input, int level) override;
    void SetPageMixLevel(int output, int input, int level, bool on) override;
    void SetColumnDefaultMix(int output, int position) override;
    void ClearSliderSkins(int output) override;
    void ApplySliderSkins(int output) override;
    void RepaintMixColumn(int output) override;

    void RefreshChannel() override;
    void RefreshCrossover() override;
    void RedrawLinkedCurves(int output) override;
    void RedrawGraph() override;
    void ApplyMapLock() override;

    // The link groups' copies, selections and page refreshes.
    void MuteLinkMembers(int source, bool mute) override;
    void CopyOutputAndSend(int from, int to) override;
    void RefreshGroupStrips(int source, int id) override;
    void MakeCurrentOutput(int output) override;
    void ShowGroupOnStrips(int output, int mask) override;

    void ShowOutputPage(bool show) override;
    void ShowMixerPage(bool show) override;
    void ClearMixHighlight() override;
    void ShowPicturePage(bool show) override;
    void ShowPageContainer(bool show) override;
    bool IsMixerButtonChecked() const override;
    void SetLockButton(bool checked) override;
    void SelectSourceItem(int item) override;
    int SourceSelection() const override;
    int MasterLevel() const override;
    void SetMasterEnableButton(bool checked) override;
    // The current source's level and the master mute on the master strip.
    void ShowMasterLevel() override;
    // The twelve strips' values, the output and mixer pages and the master
    // strip from the model; after bulk changes.
    void RefreshStrips() override;
    void RefreshChannelViews() override;
    void ShowReceivedPresetName() override;
    void ShowProcessorAmp() override;
    void RefreshAdvancedSettings() override;
    void StartInputChangeGuard() override;
    bool IsInputChangeBusy() const override;
    void RepaintView() override;

    // Strip i's gain, delay, on switch, polarity and mix toggles from its output.
    void FillStrip(int i);

private:
    CQMX540View& m_view;
};
