// The main view's own commands: the presets and tools menus, the language
// switch, the buttons of its form (pages, mixer, left/right link, map reset,
// processor + amplifier, lock, mode slots, minimise, close), the preset-name
// button, the caption, the keys the view filters and the drag of the whole
// main window by its background. The view owns one and forwards to it; the
// form's controls are found by their ids, the rest through CommandsHost.
//
// While the data are locked every command that edits or sends is refused.
//
// Window thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <atomic>

class CommandsHost;
class InputPagesHost;
class LinkControl;
class QString;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QScreen;
class QWidget;

class ViewCommands : public QObject {
public:
    // None is owned; all outlive this object. form: the view's window, whose
    // children are the form's controls; inputPages: the view as the noise
    // gate dialog sends through it; closing: the view's flag that stops it
    // acting on the link's messages.
    ViewCommands(QWidget& form, CommandsHost& view, InputPagesHost& inputPages, LinkControl& link,
                 std::atomic<bool>& closing);
    ~ViewCommands() override;
    ViewCommands(const ViewCommands&) = delete;
    ViewCommands& operator=(const ViewCommands&) = delete;

    // Connects the form's buttons to their commands, starts filtering the
    // view's mouse and keys and watches the screens' work areas. After the
    // view's controls exist.
    void ConnectButtons();
    // Where a press may start dragging the window (the view's client area).
    void SetDragArea(const QRect& area) { m_rcDrag = area; }

    // --- Menus ---
    void OnPresetsMenu();   // 8801
    void OnToolsMenu();     // 8802
    // Runs menu item id (720..731, 32775); other ids are ignored.
    void OnMenuCommand(int id);

    // --- Language ---
    // toggle: switch the language first. Then every text and picture in it.
    void SetLanguage(bool toggle);
    // The view's buttons, lists, menus and link state, and the strips' and
    // pages' language; the language is stored.
    void ApplyLanguageTexts();

    // --- Pages, mode slots, preset name, caption ---
    // page 1 is the output page; pages 0 and 2 are marked by their buttons.
    // hideOld: leave the current page for `page`; else show it again.
    void ShowPage(int page, bool hideOld);
    // The hidden mode-slot buttons' check state (slot 0..3).
    void ShowModeSlot(int slot, bool select);
    // The current image's name on the preset-name button and its edit;
    // flag: the worker sends the name to the device next.
    void ShowPresetName(bool flag);
    // The preset-name button shows text, checked unless it is empty.
    void ShowPresetName(const QString& text);
    // The main window's caption, for the product variants 1 and 2.
    void UpdateTitle();

    // --- Buttons ---
    void OnProcessorAmp();       // 2561
    // The processor + amplifier button from the system byte it stands for.
    void ShowProcessorAmp();
    void OnPageInput();          // 2562
    void OnPageVolume();         // 2563
    void OnPageToggle();         // 2819
    void OnMixerButton();        // 2855
    void OnLinkLR();             // 1417
    void OnResetMap();           // 2821
    void OnModeSlot(int slot);   // 2066..2069
    void OnMinimize();           // 2772
    // 2773: stops the worker, the device mark and the polling, then closes
    // the main window.
    void OnClose();
    // 730: the help file of the language shown, beside the program; a box
    // says so when it is missing or cannot be opened.
    void OnHelp();
    // 731: the About box.
    void OnAbout();
    // The parameter report of the current data; nothing opens it.
    void OpenDataView();
    // 32775: the factory-reset question; its OK queues the reset while a
    // device is connected and says when none is.
    void OnFactoryReset();
    // The preset-name button after a preset arrived: the image's name, the
    // default name of the current data in the language shown.
    void ShowReceivedPresetName();

    // --- System settings ---
    // A change of the work area (SPI_SETWORKAREA) or an unnamed one (0)
    // renews the caption and repaints the window at once.
    static constexpr unsigned SPI_SETWORKAREA = 47;
    void OnSettingChange(unsigned flags);

    // --- Presets, files, the noise gate, the dynamics dialog, the lock ---
    // 720, 721, 722: the machine-preset dialog in mode 0 load, 1 save as,
    // 2 delete, run modally; nothing without a document.
    void OnMachinePreset(int mode);
    void OnLoadPresetFile();          // 723
    void OnLoadAllPresetsFile();      // 724
    void OnSavePresetFile();          // 725
    void OnAdvancedSettings();        // 728: the noise-gate dialog
    void OnSystem();                  // 8803: the dynamics dialog
    void OnLockData();                // 1415

    // --- Keys: true when the key is used up here ---
    // Enter and Escape put the focus on the view and go on to their control;
    // Tab (Shift held or not) on the output page starts its walk; every
    // other key gets the form's own handling.
    bool PreTranslateMessage(QKeyEvent* key);

    // --- Window drag ---
    void OnLButtonDown(const QPoint& point);
    void OnMouseMove(const QPoint& globalPoint);
    void OnLButtonUp();
    bool IsDragging() const { return m_bDragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A direct control of the view's form, by its id.
    template <class Control>
    Control* Ctrl(int id) const;
    void ShowMenuBelow(int buttonId, QMenu& menu);
    void WatchWorkArea(QScreen* screen);

    QWidget& m_form;
    CommandsHost& m_view;
    InputPagesHost& m_inputPages;
    LinkControl& m_link;
    std::atomic<bool>& m_bClosing;
    QRect m_rcDrag;          // where a press may drag the window
    bool m_bDragging = false;
    QPoint m_ptDragStart;    // the pressed point in the view
};
