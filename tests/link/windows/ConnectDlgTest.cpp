/*
 * Drives the connection dialog through Qt: each test sets the link and language globals, builds a
 * ConnectDlg and reaches its radio buttons, port combo and Link button by control id through
 * FindCtrl. The fixture creates the shared drawing objects and resets program state before each
 * test, then resets it again after, so a g_linkType or g_bChinese set in one test does not reach
 * the next. The tests check which choice starts checked, that the port list is enabled only while
 * the serial choice is checked, how arrow and tab keys move focus and the choice, and what
 * accepting with Link leaves behind. The last test checks the texts in each language.
 */
#include "ButtonRadio.h"
#include "ConnectDlg.h"
#include "Drawing.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "SerialPort.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

class ConnectDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        ResetAllProgramState();
    }
    void TearDown() override { ResetAllProgramState(); }

    // Controls are looked up by id on each call, so a fresh dialog in each loop pass is found
    // anew.
    static CButtonRadio* Radio(ConnectDlg& dlg, int id) { return static_cast<CButtonRadio*>(FindCtrl(&dlg, id)); }
    static QComboBox* Combo(ConnectDlg& dlg)
    {
        return static_cast<QComboBox*>(FindCtrl(&dlg, ConnectDlg::IDC_COMBO_PORT));
    }
    // Id 1 is the button whose text the language test expects to match the caption.
    static QPushButton* Ok(ConnectDlg& dlg) { return static_cast<QPushButton*>(FindCtrl(&dlg, 1)); }
};

TEST_F(ConnectDlgTest, TheLinkInUseIsChosenAndOnlyTheSerialChoiceEnablesThePortList)
{
    struct Case {
        LinkType linkType;
        int checked;
    };
    // LinkType::None has no choice of its own and falls back to USB.
    const Case cases[] = {
        {LinkType::None, ConnectDlg::IDC_RADIO_USB},
        {LinkType::Usb, ConnectDlg::IDC_RADIO_USB},
        {LinkType::Network, ConnectDlg::IDC_RADIO_WIFI},
        {LinkType::Serial, ConnectDlg::IDC_RADIO_COM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.linkType));
        g_linkType = c.linkType;
        ConnectDlg dlg;
        for (int id : {ConnectDlg::IDC_RADIO_USB, ConnectDlg::IDC_RADIO_WIFI, ConnectDlg::IDC_RADIO_COM})
            EXPECT_EQ(Radio(dlg, id)->isChecked(), id == c.checked) << id;
        EXPECT_EQ(Combo(dlg)->isEnabled(), c.checked == ConnectDlg::IDC_RADIO_COM);
    }
}

TEST_F(ConnectDlgTest, ChoosingTheSerialPortAndAPortThenLinkSetsTheSerialLinkAndHandsThatPortOver)
{
    g_linkType = LinkType::Network;
    std::vector<SerialPortEntry> ports;
    EnumSerialPorts(ports, false);
    // The dialog's list is expected to match what ChooseComPort makes of the enumerated ports, in
    // the same order, with its remembered port preselected.
    const ComPortChoice listed = ChooseComPort(ports, "");

    ConnectDlg dlg;
    dlg.show();
    QComboBox* combo = Combo(dlg);
    ASSERT_EQ(combo->count(), static_cast<int>(listed.names.size()));
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemText(i).toStdString(), listed.names[i]);
    EXPECT_EQ(dlg.GetPortName(), listed.remembered);

    // Switching to USB and back shows that the port list follows each change of choice, not just
    // the first.
    QTest::mouseClick(Radio(dlg, ConnectDlg::IDC_RADIO_COM), Qt::LeftButton);
    EXPECT_TRUE(combo->isEnabled());
    QTest::mouseClick(Radio(dlg, ConnectDlg::IDC_RADIO_USB), Qt::LeftButton);
    EXPECT_FALSE(combo->isEnabled());
    QTest::mouseClick(Radio(dlg, ConnectDlg::IDC_RADIO_COM), Qt::LeftButton);

    const int last = combo->count() - 1;
    // The last port is picked and activated as a user's choice would be, before Link accepts.
    combo->setCurrentIndex(last);
    emit combo->activated(last);
    QTest::mouseClick(Ok(dlg), Qt::LeftButton);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g_linkType.load(), LinkType::Serial);
    EXPECT_EQ(dlg.GetLink(), 2);
    EXPECT_EQ(dlg.GetPortName(), listed.names[last]);
}

// The template marks no group: the arrows on the choices and on Link go
// round the whole dialog, passing the port list while it is disabled; the
// port list keeps its own arrows.
TEST_F(ConnectDlgTest, EveryArrowGoesRoundTheDialogAndChoosesTheLinkItReaches)
{
    g_linkType = LinkType::Usb;
    ConnectDlg dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The walk starts from the USB choice, which the Usb link type leaves checked.
    Radio(dlg, ConnectDlg::IDC_RADIO_USB)->setFocus();
    // Each key, the control it leaves focused and the choice checked after.
    const struct {
        Qt::Key key;
        int focus;
        int choice;
    } steps[] = {
        {Qt::Key_Right, ConnectDlg::IDC_RADIO_WIFI, ConnectDlg::IDC_RADIO_WIFI},
        {Qt::Key_Down, ConnectDlg::IDC_RADIO_COM, ConnectDlg::IDC_RADIO_COM},
        {Qt::Key_Right, ConnectDlg::IDC_COMBO_PORT, ConnectDlg::IDC_RADIO_COM},
        {Qt::Key_Down, ConnectDlg::IDC_COMBO_PORT, ConnectDlg::IDC_RADIO_COM},
        {Qt::Key_Tab, IDOK, ConnectDlg::IDC_RADIO_COM},
        {Qt::Key_Down, ConnectDlg::IDC_RADIO_USB, ConnectDlg::IDC_RADIO_USB},
        {Qt::Key_Up, IDOK, ConnectDlg::IDC_RADIO_USB},
        {Qt::Key_Left, ConnectDlg::IDC_RADIO_COM, ConnectDlg::IDC_RADIO_COM},
        {Qt::Key_Up, ConnectDlg::IDC_RADIO_WIFI, ConnectDlg::IDC_RADIO_WIFI},
    };
    for (const auto& s : steps) {
        // Each step presses the key on whatever control holds focus after the previous step, so a
        // wrong step throws off every step after it.
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to " << s.focus);
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget(), FindCtrl(&dlg, s.focus));
        EXPECT_TRUE(Radio(dlg, s.choice)->isChecked());
        EXPECT_EQ(Combo(dlg)->isEnabled(), s.choice == ConnectDlg::IDC_RADIO_COM);
    }
}

TEST_F(ConnectDlgTest, TheTextsFollowTheLanguage)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* usb;
        const char* wifi;
        const char* com;
    };
    const Case cases[] = {
        {0, "Link", "Use the USB connect to the device", "Use the WIFI connect to the device",
         "Use the COM connect to the device"},
        {1, "联机", "使用USB连接到设备", "使用WIFI无线连接到设备", "使用COM连接到设备"},
    };
    for (const Case& c : cases) {
        // The language is read when the dialog is built, so each case builds its own dialog after
        // setting the global.
        g_bChinese = c.chinese;
        ConnectDlg dlg;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Ok(dlg)->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Radio(dlg, ConnectDlg::IDC_RADIO_USB)->text(), QString::fromUtf8(c.usb));
        EXPECT_EQ(Radio(dlg, ConnectDlg::IDC_RADIO_WIFI)->text(), QString::fromUtf8(c.wifi));
        EXPECT_EQ(Radio(dlg, ConnectDlg::IDC_RADIO_COM)->text(), QString::fromUtf8(c.com));
    }
}

} // namespace
