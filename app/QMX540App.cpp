#include "QMX540App.h"

#include "AboutDlg.h"
#include "AppPrinter.h"
#include "ChildFrm.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "FileDialogs.h"
#include "QMX540Doc.h"
#include "Language.h"
#include "Level_Delay_Dlg.h"
#include "MainFrm.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "StripLinkGroups.h"
#include "QMX540View.h"
#include "Settings.h"
#include "ShellGlobals.h"
#include "SharedTexts.h"
#include "SpeakerMenu.h"
#include "SplashWnd.h"
#include "StdAfx.h"
#include "WindowBehaviours.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPageSetupDialog>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

CQMX540App theApp;

namespace {
constexpr QStringView kSwitchSeparators(u"-/");

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

QString JoinArguments(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}

// A start by another program (the switches Embedding and Automation, after
// a '-' or '/') asks for no splash; any other command line does.
bool ShowsSplash(const QString& commandLine)
{
    for (const QString& word : commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!kSwitchSeparators.contains(word.front()))
            continue;
        const QStringView flag = QStringView(word).mid(1);
        if (flag.compare(u"Embedding", Qt::CaseInsensitive) == 0
            || flag.compare(u"Automation", Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}
} // namespace

CQMX540App::CQMX540App() = default;

CQMX540App::~CQMX540App() = default;

int CQMX540App::Run(int argc, char** argv)
{
    m_strCmdLine = JoinArguments(argc, argv);
    // The switches end the program before anything needs a screen.
    if (!InitATL(m_strCmdLine))
        return 0;
    if (!HasDisplay()) {
        const QString program = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("rvt48250c");
        std::fputs(qPrintable(NoDisplayHint(program)), stderr);
        return 1;
    }
    // The platform goes first on the command line, so that a -platform of
    // the user's, later on it, still wins.
    std::vector<char*> arguments(argv, argv + argc);
    static char platformSwitch[] = "-platform";
    if (const char* platform = PlatformForSession())
        arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {platformSwitch, const_cast<char*>(platform)});
    int qtArgc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(qtArgc, arguments.data());
    InstallWindowBehaviours();
    int code = 1;
    if (InitInstance()) {
        m_nExitCode = QApplication::exec();
        code = ExitInstance();
    } else {
        ExitInstance();
    }
    // The shared start-up objects go with the program, while Qt is still there.
    DestroySpeakerMenu();
    return code;
}

bool CQMX540App::InitATL(const QString& commandLine)
{
    m_bATLInited = true;
    QStringView rest(commandLine);
    // Each switch is the whole rest of the line after a '-' or '/'.
    for (qsizetype after = FindOneOf(rest, kSwitchSeparators); after >= 0;
         after = FindOneOf(rest, kSwitchSeparators)) {
        rest = rest.mid(after);
        if (rest.compare(QLatin1String("UnregServer"), Qt::CaseInsensitive) == 0 ||
            rest.compare(QLatin1String("RegServer"), Qt::CaseInsensitive) == 0) {
            // No class objects exist to register or unregister.
            m_bATLInited = false;
            return false;
        }
    }
    return true;
}

qsizetype CQMX540App::FindOneOf(QStringView text, QStringView separators)
{
    for (qsizetype at = 0; at < text.size(); ++at)
        if (separators.contains(text[at]))
            return at + 1;
    return -1;
}

bool CQMX540App::InitInstance()
{
    // A start from the desktop asks for a splash; nothing shows one.
    CSplashWnd::EnableSplashScreen(ShowsSplash(m_strCmdLine));
    // Every box, the start-up's own included, is the skinned dialog.
    InstallMessageBoxService();
    // Windows are laid out in pixels at 96 DPI and Qt scales the whole window
    // on high-DPI screens, so no system function needs patching.
    LoadStdProfileSettings(kRecentFiles);
    using Clock = std::chrono::steady_clock;
    g_perfFreq = Clock::period::den / Clock::period::num;
    ZeroGroupTables();
    InitData();
    CreateSharedFonts();
    const QLocale locale = SystemLocale();
    g_bChinese = LanguageOfLocale(locale);
    LoadQtTranslations(locale);
    CreateDialogBrush();
    // The Chinese popup, whatever the locale: the view's language texts load
    // the one it shows before anything opens it.
    LoadSpeakerMenu(true);

    m_pMainWnd = CreateMainFrame();
    if (!m_pMainWnd)
        return false;
    m_pMainWnd->SetDocuments(this);
    OpenDocument(ViewKind::MainView, true);
    m_pMainWnd->show();
    return true;
}

int CQMX540App::ExitInstance()
{
    // The view stops the worker and the polls as it goes; then the data set
    // they read can go.
    m_pView = nullptr;
    m_pMainWnd.reset();
    m_pDocument.reset();
    m_qtTranslator.reset();
    m_bATLInited = false;
    return m_nExitCode;
}

int CQMX540App::DoMessageBox(const QString& text, unsigned type, int code)
{
    return CaptionedMessageBox(text, type, QString::fromUtf8(g_strProductName), code);
}

int CQMX540App::FindFreeSlot() const
{
    for (int group = 0; group < kLinkGroups; ++group) {
        if (m_linkGroupUsed[group] == 0)
            return group;
    }
    return -1;
}

void CQMX540App::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}

void CQMX540App::OnFilePrintSetup()
{
    QPageSetupDialog setup(&ApplicationPrinter(), m_pMainWnd.get());
    setup.exec();
}

void CQMX540App::OnFileNew()
{
    CloseActiveDocument();
    OpenDocument(ViewKind::MainView, true);
}

void CQMX540App::OnFileOpen()
{
    FileDialogRequest request;
    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    // Every file: "*.*" here would list only names with a dot.
    request.filters = FileDialogFilters(QStringLiteral("All Files (*.*)|*||"), QLatin1Char('|'));
    CommonFileDialog dialog(m_pMainWnd.get(), request);
    if (const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog))
        OpenDocumentFile(chosen->front());
}

void CQMX540App::OpenDocumentFile(const QString& path)
{
    const QFileInfo file(path);
    const std::string pathName = file.absoluteFilePath().toStdString();
    if (m_pDocument && m_pDocument->GetPathName() == pathName)
        return;
    // Told from the file's entry alone: opening a pipe would wait for a writer.
    if (!file.isFile() || !file.isReadable()) {
        AfxMessageBox(QStringLiteral("Failed to open document."), MB_OK, 0);
        return;
    }
    CloseActiveDocument();
    OpenDocument(ViewKind::MainView, true);
    m_pDocument->SetPathName(pathName, file.fileName().toStdString());
}

void CQMX540App::OnAppCommand(int id)
{
    switch (id) {
    case ID_APP_ABOUT:
        OnAppAbout();
        break;
    case ID_FILE_NEW:
        OnFileNew();
        break;
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        break;
    default:
        break;
    }
}

void CQMX540App::LoadStdProfileSettings(int maxFiles)
{
    // Read, as the profile's list is; nothing shows or keeps it.
    const std::unique_ptr<QSettings> settings = OpenSettings();
    QStringList recentFiles;
    for (int i = 1; i <= maxFiles; ++i)
        if (const QString file = settings->value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
            !file.isEmpty())
            recentFiles << file;
}

void CQMX540App::ResetLinkTables()
{
    ZeroGroupTables();
    for (LinkPending& pending : m_linkPending)
        pending = {};
}

void CQMX540App::ZeroGroupTables()
{
    for (int i = 0; i < kOutputs; ++i) {
        m_outEdited[i] = 0;
        m_linkGroupUsed[i] = 0;
        m_linkGroupSize[i] = 0;
        m_linkGroupMask[i] = 0;
    }
}

int CQMX540App::LanguageOfLocale(const QLocale& locale)
{
    // The system locale 0x0804: Chinese as written in mainland China.
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China ? 1 : 0;
}

bool CQMX540App::HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

QString CQMX540App::NoDisplayHint(const QString& program)
{
    return QStringLiteral(
               "rvt48250c: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
               "Start it from a desktop session, or on a machine without a screen under a virtual one:\n"
               "  xvfb-run %1\n")
        .arg(program);
}

void CQMX540App::LoadQtTranslations(const QLocale& locale)
{
    m_qtTranslator = std::make_unique<QTranslator>();
    // Debian's Qt translations: the catalogue of the Qt library the windows are built on.
    if (m_qtTranslator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator.get());
}

QLocale CQMX540App::SystemLocale() const
{
    return QLocale::system();
}

std::unique_ptr<CMainFrame> CQMX540App::CreateMainFrame()
{
    return std::make_unique<CMainFrame>();
}

void CQMX540App::CloseActiveDocument()
{
    if (m_pView)
        m_pView->OnDestroy();
    m_pView = nullptr;
    if (m_pMainWnd)
        m_pMainWnd->CloseChildFrame();
    m_pDocument.reset();
}

void CQMX540App::OpenDocument(ViewKind kind, bool initialUpdate)
{
    m_pDocument = std::make_unique<CQMX540Doc>();
    m_pDocument->OnNewDocument();
    CChildFrame* child = m_pMainWnd->NewChildFrame();
    if (kind == ViewKind::StartPage) {
        // Made from its class name alone, as a frame's view is.
        const QMetaObject* page = QMetaType::fromName("CCaptionView*").metaObject();
        child->SetView(static_cast<QWidget*>(
            page->newInstance(Q_ARG(CMainFrame*, m_pMainWnd.get()), Q_ARG(QWidget*, child))));
        return;
    }
    m_pView = new CQMX540View(m_pDocument.get(), child);
    if (initialUpdate)
        m_pView->OnInitialUpdate();
    child->SetView(m_pView);
    child->raise();
}

void ResetAppGlobals()
{
    theApp.ResetLinkTables();
    ResetStripLinkGlobals();
    ResetLevelDelayGlobals();
    ResetSharedStartUpObjects();
    ResetShellGlobals();
    DestroySpeakerMenu();
}
