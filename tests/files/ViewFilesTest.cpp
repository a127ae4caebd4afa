// The file and lock commands through the main view as the program builds it:
// the presets menu's file items, the lock button with its password dialog,
// the pages a loaded locked file hides, and over TCP against the device
// emulator the all-presets file of a bulk read, the rename after an edit and
// the lock reaching the device.
#include "ViewFixture.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "EnTabCtrl.h"
#include "Sync.h"
#include "DataLock.h"
#include "FileBytes.h"
#include "LockState.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "TextFields.h"
#include "UnEncryption.h"
#include "ViewCommands.h"

#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using filestest::ViewOnDocument;

class ViewFilesTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        AnswerDialogs();
    }
    void AnswerDialogs()
    {
        view->Files()->SetChooser([this](FileCommands::Kind, bool, const std::string&) -> std::optional<std::string> {
            ++dialogsOpened;
            if (whileOpen)
                whileOpen();
            return chosen;
        });
        view->Lock()->SetDialogRunner([this](CUnEncryption& dialog) {
            ++dialogsOpened;
            dialog.show();
            if (whileOpen)
                whileOpen();
            if (reset) {
                QTest::mouseClick(FindCtrl(&dialog, CUnEncryption::IDC_RESET), Qt::LeftButton);
            } else {
                QTest::keyClicks(FindCtrl(&dialog, CUnEncryption::IDC_PASSWORD), password);
                QTest::mouseClick(FindCtrl(&dialog, CUnEncryption::IDC_OK), Qt::LeftButton);
            }
            return dialog.result();
        });
    }
    // The program closed and started again on the same device: nothing of
    // the last run is left but the settings and what the device holds.
    void Restart()
    {
        view->OnDestroy();
        view.reset();
        doc.reset();
        server.Stop();
        viewtest::ResetViewToStartUp();
        CreateSharedDrawingObjects();
        InstallMessageBoxService();
        MakeView(On::Document);
        AnswerDialogs();
        ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    }
    std::string In(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    bool PagesShown() const { return view->TabPages()->isVisibleTo(view.get()) && view->OutStrip(0)->isVisibleTo(view.get()); }
    int LockChecked() const { return view->LockButton()->GetCheck(); }

    // What the view shows of the data: the image, the name, the lock and the pages.
    struct Shown {
        std::vector<uint8_t> image;
        QString name;
        int locked;
        int lockChecked;
        bool pages;
        bool operator==(const Shown&) const = default;
    };
    Shown WhatTheViewShows() const
    {
        CommandLock lock(g_csCommand);
        return {std::vector<uint8_t>(g_curPresetImage, g_curPresetImage + IMAGE_SIZE),
                view->PresetNameButton()->text(), g_bDataLocked, LockChecked(), PagesShown()};
    }

    QTemporaryDir dir;
    std::string chosen;
    QString password;
    bool reset = false;                // the unlock dialog's reset button instead of OK
    std::function<void()> whileOpen;   // runs while a file or password dialog is open
    int dialogsOpened = 0;
};

TEST_F(ViewFilesTest, ThePresetsMenuSavesAndLoadsAPresetFileNamedAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    chosen = In("Club");
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_PRESET_FILE);
    ASSERT_EQ(ReadFileBytes(In("Club.qvas"), 1 << 16)->size(), PRESET_FILE_SIZE);
    EXPECT_EQ(view->PresetNameButton()->text(), QStringLiteral("Club"));

    doc->m_ktvData.GetOut(2).SetGain(77);
    chosen = In("Club.qvas");
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
    Deliver();
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_NE(doc->m_ktvData.GetOut(2).GetGain(), 77);
    EXPECT_EQ(doc->m_ktvData.CurrentPresetName(), "Club");
    EXPECT_TRUE(PagesShown());
    EXPECT_EQ(LockChecked(), 0);
    // The folder is the chosen file's, kept in the settings.
    EXPECT_EQ(OpenSettings()->value("PC_File/File_Path").toString(), dir.path());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ViewFilesTest, ALockedFileHidesThePagesOnceLoadedAndItsPasswordOpensThem)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    ASSERT_TRUE(LockData(doc->m_ktvData, "Vault7"));
    chosen = In("locked");
    ASSERT_EQ(view->SavePresetFile(), 1);
    ASSERT_TRUE(UnlockData(doc->m_ktvData, "Vault7"));

    chosen = In("locked.qvas");
    ASSERT_EQ(view->LoadPresetFile(), 1);
    Deliver();
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_FALSE(PagesShown());
    EXPECT_EQ(LockChecked(), 1);

    ASSERT_TRUE(WaitForQuiet());
    ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    password = QStringLiteral("Vault7");
    QTest::mouseClick(view->LockButton(), Qt::LeftButton);
    EXPECT_EQ(g_bDataLocked, 0);
    EXPECT_TRUE(PagesShown());
    EXPECT_EQ(LockChecked(), 0);
}

TEST_F(ViewFilesTest, TheLockButtonLocksWithTheTypedPasswordAndRefusesAWrongOne)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    g_bChinese = 0;
    password = QStringLiteral("a1b2c3");
    QTest::mouseClick(view->LockButton(), Qt::LeftButton);
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(LockPasswordFromImage(), "a1b2c3");
    EXPECT_FALSE(PagesShown());
    EXPECT_EQ(LockChecked(), 1);

    password = QStringLiteral("c3b2a1");
    QTest::mouseClick(view->LockButton(), Qt::LeftButton);
    EXPECT_EQ(g_bDataLocked, 1);
    EXPECT_EQ(boxes.Texts(), QStringList{"Password and enter the password to encrypt the file does not match!"});
    EXPECT_FALSE(PagesShown());
}

// Without a device every command that changes the device's data is refused
// at once with the no-connection message: no dialog opens and the view shows
// what it showed. The link going while the command's dialog is open refuses
// it as well. Saving to a file needs no device.
TEST_F(ViewFilesTest, WithoutADeviceTheLoadsAndTheLockAreRefusedAndChangeNothingWhileSavesWork)
{
    StartUp();
    g_bChinese = 0;
    chosen = In("Club");
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_PRESET_FILE);
    ASSERT_EQ(ReadFileBytes(In("Club.qvas"), 1 << 16)->size(), PRESET_FILE_SIZE);
    EXPECT_EQ(view->PresetNameButton()->text(), QStringLiteral("Club"));
    chosen = In("All");
    ASSERT_EQ(view->ChooseAllPresetsFile(), 1);
    ASSERT_EQ(view->SaveAllPresetsFile(), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // What a load would bring back differs from what the view shows.
    doc->m_ktvData.GetOut(2).SetGain(77);
    doc->m_ktvData.WriteAllToImage();

    struct Case {
        const char* command;
        bool locked;   // the data are locked first: the press unlocks
        std::function<void()> run;
    };
    const auto pressLock = [this] { QTest::mouseClick(view->LockButton(), Qt::LeftButton); };
    const auto loadPresetFile = [this] {
        chosen = In("Club.qvas");
        view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
    };
    const auto loadAllPresets = [this] {
        chosen = In("All.qvaa");
        view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_ALL_PRESETS);
    };
    const Case cases[] = {
        {"load PC presets file", false, loadPresetFile},
        {"load all presets", false, loadAllPresets},
        {"lock", false, pressLock},
        {"unlock", true, pressLock},
        {"reset", true, pressLock},
    };
    password = QStringLiteral("Vault7");
    for (const bool goneWhileOpen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.command << (goneWhileOpen ? ", the link gone meanwhile" : ""));
            if (c.locked) {
                ASSERT_TRUE(LockData(doc->m_ktvData, "Vault7"));
            } else if (g_bDataLocked) {
                ASSERT_TRUE(UnlockData(doc->m_ktvData, "Vault7"));
            }
            view->OnApplyLockState();
            reset = c.command == std::string("reset");
            if (goneWhileOpen) {
                viewtest::PretendConnected(*view);
                whileOpen = [this] { view->CloseLink(); };
            }
            const Shown before = WhatTheViewShows();
            boxes.Clear();
            dialogsOpened = 0;

            c.run();
            Deliver();
            EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("No connection can be opened")});
            EXPECT_EQ(dialogsOpened, goneWhileOpen ? 1 : 0);
            EXPECT_TRUE(WhatTheViewShows() == before);
            EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 0);
            EXPECT_FALSE(g_pDisplayDlg->isVisible());
            whileOpen = nullptr;
        }
    }
}

// --- Against the device emulator -------------------------------------------------------

TEST_F(ViewFilesTest, ABulkReadWritesTheChosenAllPresetsFileWithTheDevicesPresets)
{
    for (int p = 1; p <= PRESET_COUNT; ++p)
        sim.SetImageBytes(p, OutputOffset(3) + OUT_GAIN, {static_cast<uint8_t>(10 * p), 1});
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    chosen = In("device");
    view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_ALL_PRESETS);
    ASSERT_TRUE(viewtest::WaitFor([&] { return ReadFileBytes(In("device.qvaa"), 1 << 16).has_value(); }));
    ASSERT_TRUE(WaitForQuiet());
    const std::vector<uint8_t> file = *ReadFileBytes(In("device.qvaa"), 1 << 16);
    ASSERT_EQ(file.size(), ALL_PRESETS_FILE_SIZE);
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        const devsim::Bytes device = sim.Image(p);
        const size_t at = 20 + (p - 1) * IMAGE_SIZE + OutputOffset(3) + OUT_GAIN;
        EXPECT_EQ(file[at], device[OutputOffset(3) + OUT_GAIN]) << p;
        EXPECT_EQ(file[at], 10 * p) << p;
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ViewFilesTest, LoadingAnAllPresetsFileWritesItsPresetsIntoTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    {
        CommandLock lock(g_csCommand);
        CStringToFixed(PresetImage(3) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "From file");
    }
    chosen = In("mine");
    ASSERT_EQ(view->ChooseAllPresetsFile(), 1);
    ASSERT_EQ(view->SaveAllPresetsFile(), 1);
    {
        CommandLock lock(g_csCommand);
        CStringToFixed(PresetImage(3) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Changed");
    }
    chosen = In("mine.qvaa");
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_ALL_PRESETS);
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] {
        const devsim::Bytes device = sim.Image(3);
        return FixedToCString(device.data() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE) == "From file";
    }));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A loaded file's name stands for its data until the first edit; then the
// name button and the device say "Custom", whatever characters the name had.
TEST_F(ViewFilesTest, AnEditAfterLoadingAPresetFileRenamesItCustom)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    g_bChinese = 0;
    for (const char* title : {"Club", "低音炮"}) {
        chosen = In(title);
        ASSERT_EQ(view->SavePresetFile(), 1) << title;
        chosen = In(title) + ".qvas";
        ASSERT_EQ(view->LoadPresetFile(), 1) << title;
        Deliver();
        ASSERT_TRUE(WaitForQuiet()) << title;
        EXPECT_EQ(view->PresetNameButton()->text(), QString::fromUtf8(title));
        doc->m_ktvData.GetOut(2).SetGain(doc->m_ktvData.GetOut(2).GetGain() + 5);
        // The last rename step takes the name last shown to "Custom" and
        // tells the view, which then shows it.
        EXPECT_TRUE(viewtest::WaitFor([&] {
            CommandLock lock(g_csCommand);
            return g_strLastPresetName == g_strCustom;
        })) << title;
        Deliver();
        EXPECT_EQ(view->PresetNameButton()->text(), QStringLiteral("Custom")) << title;
        ASSERT_TRUE(WaitForQuiet()) << title;
        const devsim::Bytes device = sim.Image(0);
        EXPECT_EQ(FixedToCString(device.data() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE), "Custom") << title;
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The device gets a locked file's own password with its data, whatever
// password was in force before the load: after the next start the program
// comes up locked from the device and the file's password opens it.
TEST_F(ViewFilesTest, ALoadedLockedFileLeavesItsPasswordOnTheDeviceForTheNextStart)
{
    struct Case {
        const char* file;
        int saveCommand;
        int loadCommand;
    };
    const Case cases[] = {
        {"locked.qvas", CQMX540View::ID_SAVE_PRESET_FILE, CQMX540View::ID_LOAD_PRESET_FILE},
        {"locked.qvaa", CQMX540View::ID_SAVE_ALL_PRESETS, CQMX540View::ID_LOAD_ALL_PRESETS},
    };
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    g_bChinese = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        password = QStringLiteral("ab1234");
        QTest::mouseClick(view->LockButton(), Qt::LeftButton);
        ASSERT_EQ(g_bDataLocked, 1);
        chosen = In(c.file);
        view->Commands().OnMenuCommand(c.saveCommand);
        ASSERT_TRUE(viewtest::WaitFor([&] { return ReadFileBytes(chosen, 1 << 16).has_value(); }));
        ASSERT_TRUE(WaitForQuiet());
        ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
        QTest::mouseClick(view->LockButton(), Qt::LeftButton);
        ASSERT_EQ(g_bDataLocked, 0);

        view->Commands().OnMenuCommand(c.loadCommand);
        Deliver();
        ASSERT_TRUE(WaitForQuiet());
        ASSERT_EQ(g_bDataLocked, 1);

        ASSERT_NO_FATAL_FAILURE(Restart());
        EXPECT_EQ(g_bDataLocked, 1);
        EXPECT_FALSE(PagesShown());
        QTest::mouseClick(view->LockButton(), Qt::LeftButton);
        EXPECT_EQ(g_bDataLocked, 0);
        EXPECT_TRUE(PagesShown());
        EXPECT_TRUE(boxes.Texts().isEmpty());
        ASSERT_TRUE(WaitForQuiet());
    }
}

TEST_F(ViewFilesTest, TheLockReachesTheDeviceInOutputOnesNameSlotAndTheUnlockClearsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    password = QStringLiteral("Dev1ce");
    QTest::mouseClick(view->LockButton(), Qt::LeftButton);
    ASSERT_EQ(g_bDataLocked, 1);
    auto deviceSlot = [&] {
        const devsim::Bytes device = sim.Image(0);
        return std::string(device.begin() + OutputOffset(0) + OUT_LOCK_MARKER,
                           device.begin() + OutputOffset(0) + OUT_LOCK_MARKER + 7);
    };
    ASSERT_TRUE(viewtest::WaitFor([&] { return deviceSlot() == "!Dev1ce"; }));
    ASSERT_TRUE(viewtest::WaitFor([&] { return sim.Image(0)[OutputOffset(11) + OUT_LOCK_MARKER] == '!'; }));

    QTest::mouseClick(view->LockButton(), Qt::LeftButton);
    ASSERT_EQ(g_bDataLocked, 0);
    ASSERT_TRUE(viewtest::WaitFor([&] { return deviceSlot() == "       "; }));
}

} // namespace
