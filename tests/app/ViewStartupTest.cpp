// The main view's start-up: its controls at their template places, the pages
// and strips at their rectangles, the settings it reads and writes, the one
// start-up message, and the strips and master strip filled from the model.
#include "QMX540View.h"

#include "DeviceLink.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "Encryption.h"
#include "Firmware.h"
#include "GainDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "LinkFlags.h"
#include "EnTabCtrl.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "MixInPutCom.h"
#include "QMX540Doc.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "OutputMap.h"
#include "Settings.h"
#include "Skins.h"
#include "StandInHid.h"
#include "Sync.h"
#include "ViewGlobals.h"
#include "ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaType>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

namespace {


// Counts the start-up messages the view receives.
class StartupCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == WindowEvent::EventType()
            && static_cast<WindowEvent*>(event)->Message() == WM_VIEW_STARTUP)
            ++count;
        return false;
    }
};

class ViewStartup : public viewtest::ViewTest<> {
protected:
    // One start of the program's view; a second call is the next start.
    void Start()
    {
        MakeView();
        view->installEventFilter(&startups);
        StartUp();
    }
    QString Setting(const char* key) const { return OpenSettings()->value(QString::fromUtf8(key)).toString(); }

    StartupCounter startups;
};

TEST_F(ViewStartup, ControlsStandAtTheirTemplatePlacesInTheirStartingStates)
{
    Start();
    struct Case {
        int id;
        bool visible;
        bool enabled;
    };
    // The page buttons and the link status start visible in the form; the
    // language texts hide them.
    const Case cases[] = {
        {1413, true, true},  {1368, true, true},   {8801, true, true},   {8803, false, true},
        {8804, false, true}, {1414, false, true},  {1002, false, true},  {8802, true, true},
        {2066, false, true}, {2067, false, true},  {2068, false, true},  {2069, false, true},
        {2561, true, true},  {2562, false, true},  {2563, false, true},  {2770, false, false},
        {2772, true, true},  {2773, true, true},   {2776, false, false}, {2819, false, false},
        {2820, true, true},  {1415, true, true},   {2855, true, true},   {1417, true, true},
        {2821, true, true},
    };
    const QFont font = DialogFont(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* control = FindCtrl(view.get(), c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), view.get());
        EXPECT_EQ(control->isVisibleTo(view.get()), c.visible);
        EXPECT_EQ(control->isEnabled(), c.enabled);
    }
    // Skinned buttons take their picture's size; the place is the template's.
    const struct {
        int id;
        TemplateRect rect;
    } places[] = {{1413, {796, 20, 38, 12}}, {2855, {9, 20, 38, 12}}, {2821, {150, 20, 39, 12}},
                  {2773, {830, 3, 13, 10}}, {2820, {403, 21, 53, 12}}, {2066, {750, 56, 8, 8}}};
    for (const auto& place : places)
        EXPECT_EQ(FindCtrl(view.get(), place.id)->pos(), DluToPixels(place.rect, font).topLeft()) << place.id;
    // The page container stands at its template place and reaches down to the
    // strips, so the pages' lower rows are not cut off.
    const QRect container = DluToPixels({0, 37, 852, 255}, font);
    EXPECT_EQ(FindCtrl(view.get(), 1368)->geometry(),
              QRect(container.topLeft(), QPoint(container.right(), CQMX540View::kStripY - 1)));
    EXPECT_EQ(view->size(), QSize(1280, 730));
}

TEST_F(ViewStartup, CreatesPagesAndStripsAtTheirRectanglesAndPostsOneStartupMessage)
{
    Start();
    EXPECT_EQ(startups.count, 1);
    EXPECT_EQ(g_pView, view.get());

    EXPECT_EQ(view->GainStrip()->geometry(), QRect(6, 516, 94, 203));
    EXPECT_TRUE(view->GainStrip()->isVisibleTo(view.get()));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        COutRoute_Dlg* strip = view->OutStrip(i);
        EXPECT_EQ(strip->geometry(), QRect(121 + 117 * i, 516, 91, 210));
        EXPECT_EQ(strip->isVisibleTo(view.get()), i < 10);
        EXPECT_EQ(strip->Index(), i);
        EXPECT_EQ(strip->Output(), &data->GetOut(i));
        EXPECT_EQ(strip->MemberMask(), 1 << i);
        EXPECT_EQ(strip->IsSelected(), i == g_curOutput);
        EXPECT_EQ(strip->BackBitmap(), g_bChinese ? 1151 : 1152);
        EXPECT_EQ(strip->SelectBitmaps(), (std::array<int, 3>{818 + 3 * i, 817 + 3 * i, 819 + 3 * i}));
        EXPECT_EQ(g_linkGroup[i], i);
    }

    EXPECT_EQ(view->TabPages()->GetItemSize(), QSize(-1, -20));
    const QRect pageRect = view->TabPages()->rect();
    EXPECT_EQ(view->OutputPage()->geometry(), pageRect);
    EXPECT_EQ(view->MixPage()->geometry(), pageRect);
    EXPECT_TRUE(view->OutputPage()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->MixPage()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->PicturePage()->isVisibleTo(view.get()));
    EXPECT_EQ(view->OutputPage()->CurrentOutput(), &data->GetOut(g_curOutput));
    EXPECT_EQ(view->MixColumnRect(0), QRect(112, 4, 92, 441));
    EXPECT_EQ(view->MixColumnRect(9), QRect(112 + 117 * 9, 4, 92, 441));
    EXPECT_TRUE(view->MixColumnRect(10).isNull());

    EXPECT_EQ(view->GainStrip()->UnitTexts(), (QStringList{"毫秒", "厘米", "英寸"}));
    EXPECT_EQ(view->GainStrip()->UnitSel(), 0);
    EXPECT_EQ(view->PresetsMenu().actions().size(), 9);
    EXPECT_EQ(view->ToolsMenu().actions().size(), 6);
    EXPECT_EQ(view->ToolsMenu().actions().at(2)->data().toInt(), CQMX540View::ID_FIRMWARE_UPDATE);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The view is known by its class name: one made from the name alone works on
// the document it is given, with its file commands, and has started nothing.
TEST_F(ViewStartup, AViewIsMadeFromItsClassNameOnTheDocumentItIsGiven)
{
    const QMetaType type = QMetaType::fromName("CQMX540View*");
    ASSERT_TRUE(type.isValid());
    ASSERT_NE(type.metaObject(), nullptr);
    EXPECT_STREQ(type.metaObject()->className(), "CQMX540View");
    CQMX540Doc document;
    const std::unique_ptr<QObject> made(
        type.metaObject()->newInstance(Q_ARG(CQMX540Doc*, &document), Q_ARG(QWidget*, nullptr)));
    auto* madeView = qobject_cast<CQMX540View*>(made.get());
    ASSERT_NE(madeView, nullptr);
    EXPECT_EQ(madeView->GetDocument(), &document);
    EXPECT_EQ(madeView->DataSet(), &document.m_ktvData);
    EXPECT_NE(madeView->Files(), nullptr);
    EXPECT_EQ(madeView->OutputPage(), nullptr);
    EXPECT_EQ(g_pView, nullptr);
}

// The current folder, and back to the one before when it goes.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : m_before(QDir::currentPath()) { m_set = QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(m_before); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool IsSet() const { return m_set; }

private:
    QString m_before;
    bool m_set = false;
};

// Started in a folder whose path is longer than 259 bytes, the view keeps the
// whole path as its start folder and the work folder: a cut one would name
// another folder.
TEST_F(ViewStartup, TheStartFolderIsKeptWholeHoweverLongItsPath)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString deep = root.path();
    while (deep.toUtf8().size() < 300)
        deep += QStringLiteral("/a-folder-name-of-forty-bytes-or-so-long");
    ASSERT_TRUE(QDir().mkpath(deep));
    const std::string whole = QFileInfo(deep).canonicalFilePath().toStdString();
    ASSERT_GT(whole.size(), 259u);
    {
        const CurrentFolder current(deep);
        ASSERT_TRUE(current.IsSet());
        Start();
    }
    EXPECT_EQ(view->StartFolder(), whole);
    EXPECT_EQ(g_szWorkFolder, whole);
}

// The start-up applies the output map's lock. Unlocked (a fresh start),
// nothing changes: every strip's position button takes input, every output
// is its own link group and the current output stays. Locked, the buttons
// are off and, the current output having no position, the first output with
// one becomes current.
TEST_F(ViewStartup, TheStartUpAppliesTheOutputMapsLock)
{
    const struct {
        int locked;
        bool buttonsEnabled;
        int current;
    } cases[] = {{0, true, 0}, {1, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locked);
        view.reset();
        viewtest::ResetViewToStartUp();
        CreateSharedDrawingObjects();
        for (int o = 0; o < OUTPUT_COUNT; ++o)
            MapPosition(o) = o == 4 || o == 7 ? POS_FL_WOOFER + o : 0;
        g_curOutput = 0;
        g_outputMapLocked = c.locked;
        Start();
        EXPECT_EQ(g_outputMapLocked, c.locked);
        EXPECT_EQ(g_curOutput, c.current);
        EXPECT_TRUE(view->OutStrip(c.current)->IsSelected());
        EXPECT_EQ(g_lrLinkActive, 0);
        for (int o = 0; o < OUTPUT_COUNT; ++o) {
            SCOPED_TRACE(o);
            EXPECT_EQ(FindCtrl(view->OutStrip(o), COutRoute_Dlg::IDC_POSITION)->isEnabled(), c.buttonsEnabled);
            EXPECT_EQ(g_linkGroup[o], o);
        }
    }
}

TEST_F(ViewStartup, TheUsbDevicesAreListedByTheStartupMessageNotByTheInitialUpdate)
{
    devices.paths = {"/dev/hidraw-standin-held"};
    devices.opens = false;   // another program holds it: nothing connects
    MakeView();
    view->OnInitialUpdate();
    const auto listed = [] {
        CommandLock lock(g_csCommand);
        return g_hidPaths;
    };
    EXPECT_TRUE(listed().empty());
    Deliver();
    EXPECT_EQ(listed(), devices.paths);
    EXPECT_FALSE(view->IsConnected());
    view->DeviceLink().m_netSocket.StopPolling(true);
}

// HOME at a folder of the test's own, with a documents folder or without,
// while it lives.
class OwnHome {
public:
    explicit OwnHome(bool withDocuments)
        : m_home(QDir(QDir::tempPath()).filePath(withDocuments ? QStringLiteral("home-with-documents")
                                                               : QStringLiteral("home-without-documents"))),
          m_realHome(qgetenv("HOME"))
    {
        EXPECT_TRUE(QDir().mkpath(withDocuments ? Documents() : m_home));
        qputenv("HOME", m_home.toUtf8());
    }
    ~OwnHome() { qputenv("HOME", m_realHome); }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    QString Path() const { return m_home; }
    QString Documents() const { return m_home + QStringLiteral("/Documents"); }

private:
    QString m_home;
    QByteArray m_realHome;
};

TEST_F(ViewStartup, FirstStartWritesTheDefaultSettings)
{
    g_bChinese = 0;
    const OwnHome home(true);
    Start();
    const QString documents = home.Documents();
    EXPECT_EQ(Setting("DspMcu/Name"), QString());
    EXPECT_EQ(Setting("DspMcu/Path"), documents);
    EXPECT_EQ(Setting("DspMcu/Language"), QStringLiteral("English"));
    EXPECT_EQ(Setting("Line_Set/Line_Set"), QStringLiteral("1"));
    for (const char* key : {"PC_File/File_Path", "PC_File/AllFile_Path", "PC_File/Map_Path", "PC_File/Hex"})
        EXPECT_EQ(Setting(key), documents) << key;
    EXPECT_EQ(g_strLanguage, "English");
    EXPECT_EQ(view->LineSet(), 1);
}

TEST_F(ViewStartup, WithoutADocumentsFolderAFileDialogOpensAtHomeWithNoFileName)
{
    const OwnHome home(false);
    Start();
    // The folders name the documents folder, which is not created.
    for (const char* key : {"DspMcu/Path", "PC_File/File_Path", "PC_File/AllFile_Path", "PC_File/Map_Path"})
        EXPECT_EQ(Setting(key), home.Documents()) << key;
    QString openedIn;
    QString fileName = QStringLiteral("not read");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
    EXPECT_FALSE(view->ChooseFirmwareFile());
    EXPECT_EQ(openedIn, home.Path());
    EXPECT_EQ(fileName, QString());
}

TEST_F(ViewStartup, ASecondStartKeepsTheStoredLanguageOverTheSystems)
{
    g_bChinese = 1;
    Start();
    EXPECT_EQ(Setting("DspMcu/Language"), QStringLiteral("Chinese"));

    // The next run's system says English; the stored choice wins.
    view.reset();
    ResetViewGlobals();
    g_bChinese = 0;
    Start();
    EXPECT_EQ(g_bChinese, 1);
    EXPECT_EQ(g_strLanguage, "Chinese");
    EXPECT_EQ(view->OutStrip(0)->BackBitmap(), 1151);
}

TEST_F(ViewStartup, OnlyTheExactWordChineseSelectsChinese)
{
    const struct {
        const char* stored;
        int chinese;
    } cases[] = {{"Chinese", 1}, {"chinese", 0}, {"English", 0}, {"Klingon", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        OpenSettings()->setValue(QStringLiteral("DspMcu/Language"), QString::fromUtf8(c.stored));
        ResetViewGlobals();
        g_bChinese = 1 - c.chinese;
        Start();
        EXPECT_EQ(g_bChinese, c.chinese);
    }
}

TEST_F(ViewStartup, StoredValuesAreReadBackWholeWhateverWasReadBefore)
{
    // A long firmware name, and a language left empty: the start-up decides
    // the language, stores it and reads it back with the second read.
    const std::string longName = "/firmware/" + std::string(400, 'n') + ".bin";
    OpenSettings()->setValue(QStringLiteral("DspMcu/Name"), QString::fromStdString(longName));
    OpenSettings()->setValue(QStringLiteral("DspMcu/Language"), QString());
    g_bChinese = 0;
    Start();
    EXPECT_EQ(g_strFirmwareFile, longName);
    EXPECT_EQ(g_strLanguage, "English");
    EXPECT_EQ(Setting("DspMcu/Language"), QStringLiteral("English"));
    EXPECT_EQ(Setting("DspMcu/Name"), QString::fromStdString(longName));
}

TEST_F(ViewStartup, StoredFoldersAndLineSettingAreReadBackAndAMissingFolderFallsBack)
{
    const OwnHome home(true);
    const QString existing = QDir::tempPath();
    OpenSettings()->setValue(QStringLiteral("DspMcu/Name"), QStringLiteral("/fw/dsp.bin"));
    OpenSettings()->setValue(QStringLiteral("Line_Set/Line_Set"), QStringLiteral("  -7x"));
    OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), existing);
    OpenSettings()->setValue(QStringLiteral("PC_File/AllFile_Path"), QStringLiteral("/no/such/folder"));
    Start();
    EXPECT_EQ(g_strFirmwareFile, "/fw/dsp.bin");
    EXPECT_EQ(view->LineSet(), -7);

    view->LoadFolderSetting(1);
    view->LoadFolderSetting(2);
    EXPECT_EQ(view->LastFolder(0), existing.toStdString());
    const QString documents = home.Documents();
    EXPECT_EQ(view->LastFolder(1), documents.toStdString());
    EXPECT_EQ(Setting("PC_File/AllFile_Path"), documents);
    EXPECT_TRUE(CQMX540View::IsMissingFolder("/no/such/folder"));
    EXPECT_FALSE(CQMX540View::IsMissingFolder(existing.toStdString()));
}

// The firmware folder is folder text 3, one value with the stored Path. A
// start that makes the missing PC_File group puts the documents folder into
// all four texts: the firmware file dialog then opens there, and the next
// save stores it as Path, whatever Path held before.
TEST_F(ViewStartup, MakingTheFolderGroupAtStartUpAlsoMakesTheDocumentsFolderTheFirmwareFolder)
{
    const OwnHome home(true);
    QTemporaryDir stored;
    ASSERT_TRUE(stored.isValid());
    OpenSettings()->setValue(QStringLiteral("DspMcu/Path"), stored.path());
    Start();
    const QString documents = home.Documents();
    EXPECT_EQ(Setting("PC_File/Hex"), documents);
    EXPECT_EQ(view->LastFolder(3), documents.toStdString());

    QString openedIn;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_FALSE(view->ChooseFirmwareFile());
    EXPECT_EQ(openedIn, documents);

    view->SaveDspMcuSettings();
    EXPECT_EQ(Setting("DspMcu/Path"), documents);
}

// Before any device data or file, the mixer and the strips show the default
// mixes of the default speaker positions that the start-up image holds.
TEST_F(ViewStartup, TheMixerAndTheStripsStartWithTheImagesMixLevels)
{
    MakeView(On::Document);
    StartUp();
    const CMixInPutCom* mixer = view->MixPage();
    int fullRows = 0;
    for (int output = 0; output < OUTPUT_COUNT; ++output) {
        for (int k = 1; k <= 16; ++k) {
            SCOPED_TRACE(testing::Message() << "output " << output << " input " << k);
            const int level = g_curPresetImage[OutputOffset(output) + OUT_MIX_1_8 + k - 1];
            fullRows += level == 100;
            EXPECT_EQ(mixer->ColumnLevel(output, k), level);
            EXPECT_EQ(mixer->RememberedLevel(output, k), level);
            EXPECT_EQ(view->OutStrip(output)->IsMixOn(k), level != 0);
        }
    }
    // Outputs 1 to 4, 9 and 10 take four inputs each; the rest none.
    EXPECT_EQ(fullRows, 24);
}

TEST_F(ViewStartup, RefreshStripsFillsEveryStripFromTheModel)
{
    Start();
    struct Case {
        int output;
        int16_t gain;
        int16_t delay;   // as the output stores it: twice the strip's value
        uint8_t on;
        int mixInput;    // this input mixed in at 40, all others off
    };
    const Case cases[] = {
        {0, 600, 0, 1, 1}, {3, 250, 1919, 0, 16}, {9, 0, 1920, 1, 7}, {11, 420, 33, 0, 12},
    };
    for (const Case& c : cases) {
        CKTV_OutData& out = data->GetOut(c.output);
        out.SetGain(c.gain);
        out.SetDelay(c.delay);
        out.SetOn(c.on);
        for (int k = 1; k <= 16; ++k)
            out.SetMixInLevel(k, k == c.mixInput ? 40 : 0);
    }
    view->RefreshStrips();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const COutRoute_Dlg* strip = view->OutStrip(c.output);
        EXPECT_EQ(strip->ShownGain(), data->GetOut(c.output).GetGain());
        EXPECT_EQ(strip->ShownDelay(), c.delay / 2);
        EXPECT_EQ(strip->IsOn(), c.on != 0);
        for (int k = 1; k <= 16; ++k)
            EXPECT_EQ(strip->IsMixOn(k), k == c.mixInput) << k;
    }
}

TEST_F(ViewStartup, MasterStripShowsTheCurrentSourcesLevelWithinItsRange)
{
    Start();
    {
        CommandLock lock(g_csCommand);
        const uint8_t levels[6] = {10, 20, 30, 40, 50, 90};
        std::memcpy(g_sysInput + 2, levels, sizeof levels);
        // The device's master word above the strip's range stays as sent.
        g_sysMaster[0] = 80;
        g_sysMaster[1] = 0;
    }
    struct Case {
        int type;
        uint8_t enable;
        int level;   // shown
        bool muted;
    };
    const Case cases[] = {
        {0, 1, 10, false}, {1, 0, 20, true}, {2, 1, 30, false}, {3, 1, 40, false},
        {4, 1, 0, false},  {5, 0, 66, true},  // byte 7 holds 90: shown at the top of the range
        {9, 1, 66, true},                     // no such type: the strip keeps what it showed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        {
            CommandLock lock(g_csCommand);
            g_sysInput[0] = static_cast<uint8_t>(c.type);
            g_sysMaster[6] = c.enable;
        }
        view->RefreshStrips();
        EXPECT_EQ(view->GainStrip()->GetLevel(), c.level);
        EXPECT_EQ(view->GainStrip()->GetMuteCheck(), c.muted);
    }
    EXPECT_EQ(g_sysMaster[0], 80);
}

TEST_F(ViewStartup, ShowPresetNameShowsTheImagesNameAndAsksForItsSending)
{
    Start();
    for (const char* name : {"Club", ""}) {
        SCOPED_TRACE(name);
        {
            CommandLock lock(g_csCommand);
            std::memset(g_curPresetImage, ' ', 16);
            std::memcpy(g_curPresetImage, name, std::strlen(name));
        }
        view->ShowPresetName(true);
        EXPECT_EQ(view->PresetNameButton()->text(), QString::fromUtf8(name));
        EXPECT_EQ(view->PresetNameButton()->GetCheck(), *name ? 1 : 0);
        EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::KeepPreset);
        view->ShowPresetName(false);
        EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::None);
    }
}

TEST_F(ViewStartup, MenusAndSourceListStartInTheLanguageAndSourceOfTheDevice)
{
    const struct {
        int chinese;
        int sourceType;
        int item;   // of the source list
        const char* loadPreset;
        const char* language;
    } cases[] = {
        {1, 0, 2, "加载 机器预置场景(&E)", "English"},
        {0, 3, 1, "Load Machine Preset(&E)", nullptr},   // the other language's own name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chinese);
        OpenSettings()->clear();
        ResetViewGlobals();
        g_bChinese = c.chinese;
        g_sysInput[0] = static_cast<uint8_t>(c.sourceType);
        Start();
        EXPECT_EQ(view->SourceList()->GetCurSel(), c.item);
        EXPECT_EQ(view->PresetsMenu().actions().at(0)->text(), QString::fromUtf8(c.loadPreset));
        const QString language = view->ToolsMenu().actions().at(0)->text();
        if (c.language)
            EXPECT_EQ(language, QString::fromUtf8(c.language));
        else
            EXPECT_TRUE(language == QStringLiteral("Chinese") || language == QStringLiteral("中文"));
        EXPECT_EQ(view->ToolsMenu().actions().at(0)->data().toInt(), CQMX540View::ID_LANGUAGE);
    }
}

TEST_F(ViewStartup, GalleryMainViewInBothLanguages)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/main");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int chinese : {1, 0}) {
        OpenSettings()->clear();
        ResetViewGlobals();
        g_bChinese = chinese;
        Start();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(view->grab().save(dir + (chinese ? "/main_view_cn.png" : "/main_view_en.png")));
    }
}


// The strips' and master strip's messages go through the view's one table to
// the model and back to the strips; a locked preset hides the editing windows.
TEST_F(ViewStartup, TheMasterStripShowsItsScaleAndItsLevelFieldsFrameAndTheMixerButtonItsPictureSize)
{
    for (int chinese : {0, 1}) {
        SCOPED_TRACE(chinese);
        g_bChinese = chinese;
        ResetViewGlobals();
        Start();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        CGainDlg* master = view->GainStrip();
        // The level field stands in a frame the background draws around it:
        // a line of the frame's colour just above and just below the field.
        const QImage strip = master->grab().toImage();
        const QRect field = master->LevelEdit()->geometry();
        auto framed = [&](int fromY, int toY) {
            for (int y = fromY; y <= toY; ++y)
                if (strip.pixelColor(field.center().x(), y) == FromColorref(SKIN_DARK_FRAME))
                    return true;
            return false;
        };
        EXPECT_TRUE(framed(field.top() - 3, field.top() - 1));
        EXPECT_TRUE(framed(field.bottom() + 1, field.bottom() + 3));
        // The slider's channel carries its scale left of the thumb's track,
        // from 6 dB at the top down to OFF at the bottom.
        const QImage slider = master->LevelSlider()->grab().toImage();
        const QColor channel = slider.pixelColor(2, 2);
        for (const QRect mark : {QRect(2, 0, 28, 12), QRect(2, slider.height() - 14, 28, 12)}) {
            bool seen = false;
            for (int y = mark.top(); y <= mark.bottom() && !seen; ++y)
                for (int x = mark.left(); x <= mark.right() && !seen; ++x)
                    seen = slider.pixelColor(x, y).lightness() > channel.lightness() + 60;
            EXPECT_TRUE(seen) << mark.y();
        }
        // The mixer button takes the size of its pictures.
        EXPECT_EQ(FindCtrl(view.get(), CQMX540View::IDC_MIXER)->size(), QSize(70, 24));
        view.reset();
    }
}

TEST_F(ViewStartup, StripMessagesReachTheModelAndTheStripsThroughTheView)
{
    Start();
    const int gain = 450;
    view->Post(WM_OUTSTRIP_GAIN, 3, gain);
    view->Post(WM_OUTSTRIP_ONOFF, 5, 0);
    QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
    // The strip shows its own edit already; the model follows it.
    EXPECT_EQ(data->GetOut(3).GetGain(), gain);
    EXPECT_EQ(data->GetOut(5).GetOn(), 0);

    // A strip's input toggle: inputs 1 to 6 through the output page's
    // pending level, the others straight to the model; the column shows it.
    for (int input : {3, 12}) {
        SCOPED_TRACE(input);
        view->MixPage()->SetRememberedLevel(4, input, 0);
        view->Post(WM_OUTSTRIP_INPUT1 + input - 1, 4, 1);
        QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
        EXPECT_EQ(data->GetOut(4).GetMixInLevel(input), 100);
        EXPECT_EQ(view->MixPage()->ColumnLevel(4, input), 100);
        EXPECT_EQ(view->OutputPage()->PendingMixLevel(input), input <= 6 ? 100 : 0);
    }

    // A preset whose output block carries the lock marker.
    {
        CommandLock lock(g_csCommand);
        g_curPresetImage[OutputOffset(0) + OUT_LOCK_MARKER] = LOCK_MARK;
    }
    view->Post(WM_PRESET_RECEIVED, 0, 0);
    QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(view->LockButton()->GetCheck(), 1);
    EXPECT_TRUE(view->TabPages()->isHidden());
    EXPECT_TRUE(view->OutStrip(0)->isHidden());

    // The received preset filled the strips; locked data refuse a strip's edit.
    const int received = data->GetOut(3).GetGain();
    EXPECT_EQ(view->OutStrip(3)->ShownGain(), received);
    view->Post(WM_OUTSTRIP_GAIN, 3, received == 100 ? 200 : 100);
    QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
    EXPECT_EQ(data->GetOut(3).GetGain(), received);
}

} // namespace
