// The program's one application object. It brings the program up in a fixed
// order (the device data at their defaults before any window exists), keeps
// the output strips' link-group tables and takes the program down again.
// Window thread only.
#pragma once

#include "LinkGroupTables.h"
#include "MainFrm.h"

#include <QLocale>
#include <QString>

#include <memory>

class CQMX540Doc;
class CQMX540View;
class QTranslator;

class CQMX540App : public FrameDocuments {
public:
    static constexpr int kOutputs = 12;
    static constexpr int kLinkGroups = 12;
    static constexpr int ID_FILE_NEW = 57600;
    static constexpr int ID_FILE_OPEN = 57601;
    static constexpr int ID_FILE_PRINT_SETUP = 57606;
    static constexpr int ID_APP_ABOUT = 57664;
    // The entries of the recent-file list the profile keeps.
    static constexpr int kRecentFiles = 4;

    // An output clicked out of its link group, waiting to join the group.
    using LinkPending = LinkPendingEntry;

    CQMX540App();
    virtual ~CQMX540App();
    CQMX540App(const CQMX540App&) = delete;
    CQMX540App& operator=(const CQMX540App&) = delete;

    // The whole run of the program, for main: the switches, the display
    // check, the start-up, the event loop and the shut-down. The exit code.
    int Run(int argc, char** argv);

    // The "RegServer" / "UnregServer" switches of the command line (after a
    // '-' or '/', the whole rest of the line, any letter case). Nothing is
    // registered on Linux: a switch only ends the program. False for a switch.
    bool InitATL(const QString& commandLine);
    // The position just after the first character of text that is one of
    // separators; -1 when there is none.
    static qsizetype FindOneOf(QStringView text, QStringView separators);

    // The start-up, with the application object of Qt already built. False
    // ends the program.
    bool InitInstance();
    // Closes the windows, then the data set; the exit code of the event loop.
    int ExitInstance();

    // Every message box of the program is the skinned dialog; its answer.
    int DoMessageBox(const QString& text, unsigned type, int code);

    // The first link group 0..11 not in use; -1 when all twelve are, so a
    // caller never puts a thirteenth group onto group 0.
    int FindFreeSlot() const;

    // The About dialog; nothing in the program opens it.
    void OnAppAbout();
    // The print setup dialog of the framework's command; nothing sends it.
    void OnFilePrintSetup();
    // The framework's new and open commands; nothing sends them. The main
    // frame holds one document: the open one is closed for the new one.
    // New: an empty document with its view.
    void OnFileNew();
    // Open: a file chosen ("All Files") and opened as the document, which
    // reads nothing from it (its own saving stores nothing) and takes its
    // name as the title. Reopening the open document's file changes nothing.
    void OnFileOpen();
    // A path that is no readable file is refused with the framework's
    // message and the open document stays; the file itself is never opened.
    void OpenDocumentFile(const QString& path);
    // The application's commands (ID_APP_ABOUT, ID_FILE_NEW, ID_FILE_OPEN,
    // ID_FILE_PRINT_SETUP); other ids do nothing. Nothing in the program
    // sends them.
    void OnAppCommand(int id) override;

    // All five link tables back to 0.
    void ResetLinkTables();
    // The five link tables, for the strips' link logic.
    LinkGroupTables LinkTables() { return {m_outEdited, m_linkGroupUsed, m_linkGroupSize, m_linkGroupMask, m_linkPending}; }

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    // The open document and its main view; the view is null while the start
    // page is shown.
    CQMX540Doc* Document() const { return m_pDocument.get(); }
    CQMX540View* View() const { return m_pView; }

    // --- The main frame's documents ---
    // The view stops its link and lets go of every global before it goes, as
    // its own shut-down does; the document goes after its view.
    void CloseActiveDocument() override;
    // A new document and its view in a new child frame of the main frame.
    void OpenDocument(ViewKind kind, bool initialUpdate) override;

    // 1 (Chinese) for the system locale of mainland China, else 0 (English).
    static int LanguageOfLocale(const QLocale& locale);
    // True when Qt can reach a screen: an X or Wayland display, or a platform
    // chosen by QT_QPA_PLATFORM.
    static bool HasDisplay();
    // How to start the program without a screen, for a person.
    static QString NoDisplayHint(const QString& program);

    // Written and read by the output strips' link logic and the output page.
    int m_outEdited[kOutputs] = {};       // 1 once a value of that output was edited
    int m_linkGroupUsed[kLinkGroups] = {};
    int m_linkGroupSize[kLinkGroups] = {};
    int m_linkGroupMask[kLinkGroups] = {}; // bit n: output n is in the group
    LinkPending m_linkPending[kOutputs] = {};
    bool m_bATLInited = false;             // a normal start passed the switches

protected:
    // Where the start-up reads the system language; tests choose one.
    virtual QLocale SystemLocale() const;
    // The borderless main window, sized and centred; not shown yet.
    virtual std::unique_ptr<CMainFrame> CreateMainFrame();

private:
    // The edit marks and the group tables; the pending table stays as it is.
    void ZeroGroupTables();
    // The profile's recent-file list of maxFiles entries; nothing shows it.
    void LoadStdProfileSettings(int maxFiles);
    // Qt's own texts (its file dialogs and boxes, an edit's menu) in the
    // language of locale, as the system's dialogs speak the desktop's; the
    // program's language switch leaves them. English when Qt has none.
    void LoadQtTranslations(const QLocale& locale);

    // The one document, owner of the preset data set the view works on.
    // Declared before the main frame so that the view, which stops the
    // worker reading the data set, goes first.
    std::unique_ptr<CQMX540Doc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    CQMX540View* m_pView = nullptr;        // owned by the child frame; null while none is open
    QString m_strCmdLine;
    int m_nExitCode = 0;
    std::unique_ptr<QTranslator> m_qtTranslator;   // installed while the program runs
};

extern CQMX540App theApp;

// theApp's link tables and the shared start-up objects back to their state at
// program load.
void ResetAppGlobals();
