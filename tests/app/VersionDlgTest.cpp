// The About box and the factory-reset question of the tools menu, and what
// the view does with the question's answer.
#include "CVersionDlg.h"
#include "INIT.h"

#include "DataDefine.h"
#include "DataViewDlg.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "ShellTestSupport.h"
#include "TransparentStatic.h"
#include "ViewCommands.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

// Returns the text of the control with this id when it is a label or any kind of button; any other
// widget, or an id that finds no widget, gives an empty string.
QString TextOf(const QWidget* dialog, int id)
{
    const QWidget* w = FindCtrl(dialog, id);
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

void SetDeviceVersion(const char* text)
{
    // The buffer is zeroed first so a shorter text leaves zero bytes after it; a text as long as
    // the buffer (as with "ABCDEFGHIJK" below) fills it and leaves no terminating zero, and a
    // longer one is cut at the buffer's size.
    std::memset(g_deviceVersion, 0, sizeof g_deviceVersion);
    std::memcpy(g_deviceVersion, text, std::min(std::strlen(text), sizeof g_deviceVersion));
}

// Each test builds the shared drawing objects the dialogs paint with, and the destructor puts
// g_bChinese back to 0 so the language a case chose does not carry into the next test.
class VersionDlgTest : public StartUpTest {
protected:
    VersionDlgTest() { CreateSharedDrawingObjects(); }
    ~VersionDlgTest() override { g_bChinese = 0; }
};

} // namespace

TEST_F(VersionDlgTest, ShowsTheDevicesAndTheProgramsVersionInEachLanguage)
{
    struct Case {
        int chinese;
        const char* version;   // the device's 11 bytes, blank-padded where shown
        const char* caption;
        const char* device;
        const char* software;
        const char* quit;
    };
    // The blank-padded "  DSP-1.0   " must show as "DSP-1.0", so the dialog trims the blanks
    // around the device's bytes; an empty version leaves the label ending in the space after
    // "version".
    const Case cases[] = {
        {1, "V2.05", "关于", "设备版本 V2.05", "软件版本 RIVO-VE1.00", "退出"},
        {0, "V2.05", "About", "Device version V2.05", "Software version RIVO-VE1.00", "Quit"},
        {0, "", "About", "Device version ", "Software version RIVO-VE1.00", "Quit"},
        {1, "", "关于", "设备版本 ", "软件版本 RIVO-VE1.00", "退出"},
        {0, "  DSP-1.0   ", "About", "Device version DSP-1.0", "Software version RIVO-VE1.00", "Quit"},
        {0, "ABCDEFGHIJK", "About", "Device version ABCDEFGHIJK", "Software version RIVO-VE1.00", "Quit"},
    };
    for (const Case& c : cases) {
        // Both empty-version cases carry the same trace, so a failure there is told apart only by
        // the language in the expected text.
        SCOPED_TRACE(c.version);
        g_bChinese = c.chinese;
        SetDeviceVersion(c.version);
        CVersionDlg about;
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(TextOf(&about, CVersionDlg::IDC_DEVICE), QString::fromUtf8(c.device));
        EXPECT_EQ(TextOf(&about, CVersionDlg::IDC_SOFTWARE), QString::fromUtf8(c.software));
        EXPECT_EQ(TextOf(&about, CVersionDlg::IDC_QUIT), QString::fromUtf8(c.quit));
        // The title control must show no text, which also holds if the id finds no label or
        // button.
        EXPECT_EQ(TextOf(&about, CVersionDlg::IDC_TITLE), QString());
        EXPECT_TRUE(FindCtrl(&about, CVersionDlg::IDC_HELP)->isHidden());
        EXPECT_TRUE(FindCtrl(&about, CVersionDlg::IDC_WEB)->isHidden());
    }
}

TEST_F(VersionDlgTest, QuitClosesTheAboutBoxAndTheUpdatesFlagsStayAsTheyWere)
{
    // Both flags are set beforehand so the test can see that Quit leaves them set rather than
    // clearing them.
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    g_statusFlags[SF_FW_POLL_RUNNING] = 1;
    CVersionDlg about;
    about.show();
    QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&about, CVersionDlg::IDC_QUIT)), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 1);
    EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 1);
}

TEST_F(VersionDlgTest, TheFactoryResetQuestionReadsInEachLanguageAndCancelIsItsDefault)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* warning;
        const char* text;
        const char* ok;
        const char* cancel;
    };
    const Case cases[] = {
        {1, "恢复出厂设置", "警告!", "   该操作将引起设备重启并恢复到出厂时的状态", "确定", "取消"},
        {0, "Restore factory settings", "Warning! ", "   This operation will restore factory Settings", "OK", "Quit"},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        INIT question;
        EXPECT_EQ(question.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(TextOf(&question, INIT::IDC_WARNING), QString::fromUtf8(c.warning));
        EXPECT_EQ(TextOf(&question, INIT::IDC_TEXT), QString::fromUtf8(c.text));
        EXPECT_EQ(TextOf(&question, IDOK), QString::fromUtf8(c.ok));
        EXPECT_EQ(TextOf(&question, IDCANCEL), QString::fromUtf8(c.cancel));
        // With Cancel as the default button, Enter in the question declines the reset.
        EXPECT_TRUE(static_cast<QPushButton*>(FindCtrl(&question, IDCANCEL))->isDefault());
        EXPECT_FALSE(static_cast<QPushButton*>(FindCtrl(&question, IDOK))->isDefault());
        const QPalette warning = FindCtrl(&question, INIT::IDC_WARNING)->palette();
        // The warning line is drawn in pure red through its palette's window-text colour.
        EXPECT_EQ(warning.color(QPalette::WindowText), QColor(255, 0, 0));
    }
}

// --- The view's factory-reset command ---------------------------------------------------

namespace {

// The ways a user can end the factory-reset question; only Ok is meant to accept it.
enum class Answer { Ok, CancelButton, Escape, Enter, CloseBox };

void Give(QDialog& dialog, Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&dialog, IDOK)), Qt::LeftButton);
        break;
    case Answer::CancelButton:
        QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&dialog, IDCANCEL)), Qt::LeftButton);
        break;
    case Answer::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Answer::Enter:
        // Return goes to whichever widget has the focus, falling back to the dialog; with Cancel
        // the default this is expected to decline.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
        break;
    case Answer::CloseBox:
        // Closing a QDialog through close() ends it as rejected, as the close box does.
        dialog.close();
        break;
    }
}

class FactoryResetTest : public shelltest::ShellViewTest {};

} // namespace

TEST_F(FactoryResetTest, OnlyOkQueuesTheResetAndOnlyWithoutADeviceTheBoxSaysSo)
{
    struct Case {
        const char* name;
        bool connected;
        Answer answer;
        int queuedSubType;   // -1: nothing queued
        const char* box;     // nullptr: no box
    };
    // Only a confirmed reset with a device queues one command; Ok without a device queues nothing
    // and shows the no-connection box instead.
    const Case cases[] = {
        {"ok while connected", true, Answer::Ok, SYS_FACTORY_RESET, nullptr},
        {"ok without device", false, Answer::Ok, -1, "No connection can be opened"},
        {"cancel button", true, Answer::CancelButton, -1, nullptr},
        {"escape", true, Answer::Escape, -1, nullptr},
        {"enter", true, Answer::Enter, -1, nullptr},
        {"close box", true, Answer::CloseBox, -1, nullptr},
    };
    g_bChinese = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no boxes, no link and an empty queue, so what the previous case
        // queued or showed cannot satisfy this one.
        boxes.Clear();
        view->DeviceLink().m_bConnected = 0;
        view->DeviceLink().m_ktvCommand.ClearQueue();
        if (c.connected)
            PretendConnected();
        // The answer is registered before the command runs, because the question is modal and
        // blocks inside OnFactoryReset until answered.
        shelltest::AnswerNextModal([&c](QDialog& dialog) { Give(dialog, c.answer); });
        view->Commands().OnFactoryReset();
        EXPECT_EQ(HeadSubType(), c.queuedSubType);
        // One queued command when a subtype is expected, none when the case says -1.
        EXPECT_EQ(Queued(), c.queuedSubType < 0 ? 0 : 1);
        if (c.box)
            EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.box)});
        else
            EXPECT_TRUE(boxes.Texts().isEmpty());
    }
}

TEST_F(FactoryResetTest, TheNoDeviceBoxFollowsTheLanguage)
{
    g_bChinese = 1;
    shelltest::AnswerNextModal([](QDialog& dialog) { Give(dialog, Answer::Ok); });
    view->Commands().OnFactoryReset();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("没有连接可以打开")});
}

TEST_F(FactoryResetTest, TheFactoryResetQuestionKeepsItsTemplateFontOnTheSentenceAndButtonsAndTheSmallFontOnTheWarning)
{
    for (int chinese : {1, 0}) {
        SCOPED_TRACE(chinese);
        g_bChinese = chinese;
        std::vector<QFont> fonts;
        QFont dialogFont;
        shelltest::AnswerNextModal([&](QDialog& dialog) {
            dialogFont = dialog.font();
            // The fonts are gathered in the order sentence, Ok, Cancel, warning, which the indices
            // 0 to 3 below rely on.
            for (int id : {static_cast<int>(INIT::IDC_TEXT), IDOK, IDCANCEL, static_cast<int>(INIT::IDC_WARNING)})
                fonts.push_back(FindCtrl(&dialog, id)->font());
            // Rejecting keeps the reset from being queued while only the fonts are inspected.
            dialog.reject();
        });
        view->Commands().OnMenuCommand(CQMX540View::ID_FACTORY_RESET);
        // An assertion rather than an expectation, because the loop below indexes the vector.
        ASSERT_EQ(fonts.size(), 4u);
        EXPECT_TRUE(dialogFont.bold());
        const QFont templateFont = DialogFont(9);
        // The dialog itself is bold, yet the sentence and both buttons keep the template's regular
        // font of that family and size.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(fonts[i].bold());
            EXPECT_EQ(fonts[i].family(), templateFont.family());
            EXPECT_EQ(fonts[i].pointSizeF(), templateFont.pointSizeF());
        }
        EXPECT_FALSE(fonts[3].bold());
        // The warning is matched to g_font14 by pixel size only.
        EXPECT_EQ(fonts[3].pixelSize(), g_font14.pixelSize());
    }
}

TEST_F(FactoryResetTest, TheToolsMenusAboutItemOpensTheAboutBox)
{
    QString caption;
    shelltest::AnswerNextModal([&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.accept();
    });
    g_bChinese = 0;
    view->Commands().OnMenuCommand(CQMX540View::ID_ABOUT);
    EXPECT_EQ(caption, QStringLiteral("About"));
}

TEST_F(FactoryResetTest, TheToolsMenusAdvancedItemOpensTheNoiseGateDialogOwnedByTheMainWindow)
{
    QString caption;
    QWidget* owner = nullptr;
    shelltest::AnswerNextModal([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        owner = dialog.parentWidget();
        dialog.reject();
    });
    g_bChinese = 0;
    view->Commands().OnMenuCommand(CQMX540View::ID_ADVANCED);
    EXPECT_EQ(caption, QStringLiteral("Advanced settings"));
    // The noise-gate dialog must be parented to the top-level window, not to the view.
    EXPECT_EQ(owner, view->window());
}

TEST_F(FactoryResetTest, TheViewOpensTheReportOnItsDataWithAnEmptyList)
{
    QString title;
    int rows = -1;
    shelltest::AnswerNextModal([&](QDialog& dialog) {
        title = dialog.windowTitle();
        // The list control is taken as a table, and its row count shows that the report opens with
        // no entries.
        rows = static_cast<QTableWidget*>(FindCtrl(&dialog, CDataViewDlg::IDC_LIST))->rowCount();
        dialog.reject();
    });
    g_bChinese = 0;
    view->Commands().OpenDataView();
    EXPECT_EQ(title, QStringLiteral("Report"));
    EXPECT_EQ(rows, 0);
}

TEST_F(FactoryResetTest, TheHiddenSystemButtonOpensTheDynamicsDialog)
{
    QString title;
    shelltest::AnswerNextModal([&](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    g_bChinese = 0;
    // click() fires the button even though it is hidden, which is the only way to reach the
    // dynamics dialog here.
    static_cast<QAbstractButton*>(FindCtrl(view.get(), CQMX540View::IDC_SYSTEM))->click();
    EXPECT_EQ(title, QStringLiteral("System"));
}

TEST_F(VersionDlgTest, GalleryAboutBoxAndFactoryReset)
{
    // mkpath creates the gallery folder and any missing parents, so the saves below can succeed on
    // a fresh build tree.
    const QString dir = QStringLiteral(GALLERY_DIR "/shell");
    QDir().mkpath(dir);
    SetDeviceVersion("V2.05");
    // For each language this writes about_cn/about_en and factory_reset_cn/factory_reset_en, all
    // with the device version set to V2.05.
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        const QString language = chinese ? QStringLiteral("cn") : QStringLiteral("en");
        CVersionDlg about;
        EXPECT_TRUE(about.grab().save(dir + QStringLiteral("/about_%1.png").arg(language)));
        INIT question;
        EXPECT_TRUE(question.grab().save(dir + QStringLiteral("/factory_reset_%1.png").arg(language)));
    }
}
