// What the strip and device-data handlers need of the view's windows: the
// output strips, the mixer columns, the output page, the master strip and the
// view's own pages and buttons. Each member stands for one operation of those
// windows; the view implements them. No Qt here, so the handlers are tested
// against a recording stand-in.
//
// Window thread only.
#pragma once

class ViewSurface {
public:
    // --- Output strips (COutRoute_Dlg), output 0..11 ---
    virtual void SetStripSelected(int output, bool selected) = 0;   // SetSelected
    virtual bool IsStripSelected(int output) const = 0;             // its select button's check
    virtual void SetStripGain(int output, int gain) = 0;            // SetGain
    virtual void SetStripOn(int output, bool on) = 0;               // SetOn
    virtual void SetStripMixButton(int output, int input, bool on) = 0;   // SetMixButton1..16
    virtual void SetStripDelayUnit(int output, int unit) = 0;       // SetDelayUnit
    virtual void UpdateStripCaption(int output) = 0;                // UpdateCaption
    virtual void ShowStrips(bool show) = 0;                         // all twelve, 11 and 12 included

    // --- Mixer columns (CRouteMixCom), output 0..11, input row 1..16 ---
    virtual int RememberedMixLevel(int output, int input) const = 0;          // m_rowLevel
    virtual void SetRememberedMixLevel(int output, int input, int level) = 0; // m_rowLevel
    virtual void ShowMixRow(int output, int input, int level) = 0;   // the row's edit, spin and slider
    // Inputs 1..6 through the output page: its pending level of the input,
    // then SetMixLevel1..6 stores it (on) or 0 (off) as the output's level.
    virtual void SetPageMixLevel(int output, int input, int level, bool on) = 0;
    virtual void SetColumnDefaultMix(int output, int position) = 0;  // SetDefaultMix
    virtual void ClearSliderSkins(int output) = 0;                   // ClearSliderSkins
    virtual void ApplySliderSkins(int output) = 0;                   // ApplySliderSkins
    virtual void RepaintMixColumn(int output) = 0;   // the mixer page over m_rcColumns[output]

    // --- Output page (COutputDlg) and its graph ---
    virtual void RefreshChannel() = 0;                  // RefreshChannel
    virtual void RefreshCrossover() = 0;                // RefreshCrossover
    virtual void RedrawLinkedCurves(int output) = 0;    // RedrawLinkedCurves
    virtual void RedrawGraph() = 0;                     // CFStatic::Redraw(-1)
    virtual void ApplyMapLock() = 0;                    // ApplyMapLock: the position buttons follow the lock

    // --- The view's pages, buttons and master strip ---
    virtual void ShowOutputPage(bool show) = 0;         // the page's own show operation
    virtual void ShowMixerPage(bool show) = 0;
    virtual void ClearMixHighlight() = 0;               // no input name marked on the mixer page
    virtual void ShowPicturePage(bool show) = 0;
    virtual void ShowPageContainer(bool show) = 0;      // 1368
    virtual bool IsMixerButtonChecked() const = 0;      // 2855
    virtual void SetLockButton(bool checked) = 0;       // 1415
    virtual void SelectSourceItem(int item) = 0;        // drop-down 2820, SetCurSel (no message)
    virtual int SourceSelection() const = 0;            // drop-down 2820, GetCurSel
    virtual int MasterLevel() const = 0;                // the master strip's GetLevel
    virtual void SetMasterEnableButton(bool checked) = 0;   // the master strip's enable button
    virtual void ShowMasterLevel() = 0;                 // CQMX540View::ShowMasterLevel
    virtual void RefreshStrips() = 0;                   // CQMX540View::RefreshStrips
    virtual void RefreshChannelViews() = 0;             // CQMX540View::RefreshChannelViews
    virtual void ShowReceivedPresetName() = 0;          // CQMX540View::ShowReceivedPresetName
    virtual void ShowProcessorAmp() = 0;                // 2561 from its system byte
    virtual void RefreshAdvancedSettings() = 0;         // Adv_Seting::RefreshAll while it is open
    virtual void StartInputChangeGuard() = 0;           // CQMX540View::StartInputChangeGuard
    virtual bool IsInputChangeBusy() const = 0;         // the guard is running
    virtual void RepaintView() = 0;

protected:
    ~ViewSurface() = default;
};
