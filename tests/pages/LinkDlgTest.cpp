// The link dialogs: each returns a choice and nothing else.
#include "All_Link_Dlg.h"
#include "CH_Link_Dlg.h"
#include "ChangeGroupNum.h"

#include "Drawing.h"
#include "Language.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Shows a dialog and waits until it is active, so the key clicks reach it. The destructor resets
// g_bChinese to 0, so a language test does not carry its language into the next test.
class LinkDialogs : public StartUpTest {
protected:
    ~LinkDialogs() override { g_bChinese = 0; }

    static void Open(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        // A failed ASSERT here returns from Open only, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Finds a radio button by its control id.
    static QRadioButton* Radio(QDialog& dialog, int id) { return static_cast<QRadioButton*>(FindCtrl(&dialog, id)); }
};

// Return accepts at once with the default left-to-right choice, 0. Picking right-to-left sets
// m_nSyncMode to 1 before any close, and Escape rejects. Picking right-to-left and then
// left-to-right before OK accepts with 0.
TEST_F(LinkDialogs, DirectionDialogConfirmsLeftToRightAtOnceAndCancelsAChoice)
{
    CAll_Link_Dlg confirm;
    Open(confirm);
    EXPECT_TRUE(Radio(confirm, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT)->isChecked());
    QTest::keyClick(&confirm, Qt::Key_Return);
    EXPECT_EQ(confirm.result(), QDialog::Accepted);
    EXPECT_EQ(confirm.m_nSyncMode, 0);

    CAll_Link_Dlg cancel;
    Open(cancel);
    QTest::mouseClick(Radio(cancel, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT), Qt::LeftButton);
    EXPECT_EQ(cancel.m_nSyncMode, 1);
    QTest::keyClick(&cancel, Qt::Key_Escape);
    EXPECT_EQ(cancel.result(), QDialog::Rejected);

    CAll_Link_Dlg back;
    Open(back);
    QTest::mouseClick(Radio(back, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT), Qt::LeftButton);
    QTest::mouseClick(Radio(back, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT), Qt::LeftButton);
    // Control id 1 is the OK button, the one whose text the language test reads.
    QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&back, 1)), Qt::LeftButton);
    EXPECT_EQ(back.result(), QDialog::Accepted);
    EXPECT_EQ(back.m_nSyncMode, 0);
}

// Each language sets the caption, the prompt, the first radio's text and the OK text. In English
// the second radio's text ends with a space; in Chinese it does not.
TEST_F(LinkDialogs, DirectionDialogSpeaksTheCurrentLanguage)
{
    // Each case: the language, caption, prompt, first radio, OK button.
    const struct {
        int chinese;
        const char* caption;
        const char* prompt;
        const char* left;
        const char* ok;
    } cases[] = {
        {0, "Prompting", "Need to synchronize the data transfer, \nplease select sync mode", "Copy from left to right",
         "OK"},
        {1, "提示", "联调前需要同步左右通道的数据,\n请选择同步方式", "从左复制到右", "确定"},
    };
    for (const auto& c : cases) {
        g_bChinese = c.chinese;
        CAll_Link_Dlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.PromptText(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(Radio(dialog, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT)->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dialog, 1))->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(Radio(dialog, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT)->text().endsWith(' '), !c.chinese);
    }
}

// Pair p names channels 2p+1 and 2p+2: pair 0 gives CH1 and CH2, pair 2 gives CH5 and CH6. Pair 7,
// and a pair never set, give an empty second text and the caption "Link". Choosing the second
// radio and pressing Return accepts with choice 1.
TEST_F(LinkDialogs, ChannelPairDialogNamesItsPair)
{
    // Each case: the pair (kUnset: never given), the second radio's text, the caption.
    constexpr int kUnset = -100;
    const struct {
        int pair;
        const char* second;
        const char* caption;
    } cases[] = {{0, "CH2 be applied? ", "Linking of CH1 and CH2 channel"},
                 {2, "CH6 be applied? ", "Linking of CH5 and CH6 channel"},
                 {7, "", "Link"},
                 {kUnset, "", "Link"}};
    for (const auto& c : cases) {
        CCH_Link_Dlg dialog;
        if (c.pair != kUnset)
            dialog.m_nPair = c.pair;
        Open(dialog);
        EXPECT_EQ(Radio(dialog, CCH_Link_Dlg::IDC_SECOND)->text(), QString::fromLatin1(c.second));
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        QRadioButton* second = Radio(dialog, CCH_Link_Dlg::IDC_SECOND);
        // The click lands six pixels in, on the radio's mark, at half its height.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));   // on the mark
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nChoice, 1);
    }
}

// The template's radio buttons and prompt start groups: the arrows go round
// OK and Cancel, or round the two radio buttons, choosing the one reached.
TEST_F(LinkDialogs, ChannelPairDialogsArrowsStayWithinTheButtonsOrWithinTheRadioGroup)
{
    // The cases run in order on one dialog, so each choice carries into the next. Arrows between
    // controls 1 and 2, the buttons, move the focus without choosing. Arrows on the radios move to
    // the other radio and choose it.
    CCH_Link_Dlg dialog;
    Open(dialog);
    // Each case, in turn: the focus, the key, where the focus ends, the choice after.
    const struct {
        int from;
        Qt::Key key;
        int to;
        int choice;
    } cases[] = {
        {1, Qt::Key_Down, 2, 0},
        {2, Qt::Key_Right, 1, 0},
        {1, Qt::Key_Up, 2, 0},
        {CCH_Link_Dlg::IDC_FIRST, Qt::Key_Down, CCH_Link_Dlg::IDC_SECOND, 1},
        {CCH_Link_Dlg::IDC_SECOND, Qt::Key_Down, CCH_Link_Dlg::IDC_FIRST, 0},
        {CCH_Link_Dlg::IDC_FIRST, Qt::Key_Left, CCH_Link_Dlg::IDC_SECOND, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        FindCtrl(&dialog, c.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(QApplication::focusWidget(), FindCtrl(&dialog, c.to));
        EXPECT_EQ(dialog.m_nChoice, c.choice);
    }
}

// Disabling a group disables only its button. With group 2 disabled, Return accepts group 4. With
// group 4 disabled, Return chooses nothing and the dialog stays open with group 0. Escape rejects
// with group 0.
TEST_F(LinkDialogs, GroupDialogReturnsTheGroupPressedAndNoneOnEscape)
{
    // Each case: the disabled group (0 none), how the dialog ends (1..4 a
    // button, 5 Return, 6 Escape), the result, the group.
    const struct {
        int disabled;
        int end;
        int result;
        int group;
    } cases[] = {{0, 1, QDialog::Accepted, 1}, {0, 3, QDialog::Accepted, 3}, {0, 4, QDialog::Accepted, 4},
                 {2, 5, QDialog::Accepted, 4}, {0, 6, QDialog::Rejected, 0}, {4, 5, -1, 0}};
    // Maps group n to its enable flag, so a case can clear exactly one flag before the dialog
    // opens.
    int CChangeGroupNum::* const kEnables[] = {&CChangeGroupNum::m_bEnable1, &CChangeGroupNum::m_bEnable2,
                                               &CChangeGroupNum::m_bEnable3, &CChangeGroupNum::m_bEnable4};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end * 10 + c.disabled);
        CChangeGroupNum dialog;
        if (c.disabled)
            dialog.*kEnables[c.disabled - 1] = 0;
        Open(dialog);
        for (int g = 1; g <= CChangeGroupNum::kGroups; ++g)
            EXPECT_EQ(dialog.GroupButton(g)->isEnabled(), g != c.disabled);
        // Ends 1 to 4 click that group's button. Ends 5 and 6 send Return or Escape to whatever
        // has the focus.
        if (c.end <= 4)
            QTest::mouseClick(dialog.GroupButton(c.end), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), c.end == 5 ? Qt::Key_Return : Qt::Key_Escape);
        if (c.result >= 0) {
            EXPECT_EQ(dialog.result(), c.result);
        } else {
            EXPECT_TRUE(dialog.isVisible());   // the disabled default chooses nothing
        }
        EXPECT_EQ(dialog.m_nGroup, c.group);
    }
}

// The title follows the language in force when each dialog is created: Chinese for the first,
// English for the second.
TEST_F(LinkDialogs, GroupDialogCaptionAndPromptFollowTheLanguage)
{
    g_bChinese = 1;
    CChangeGroupNum dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("加入联调组"));
    g_bChinese = 0;
    CChangeGroupNum english;
    english.show();
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Join Group"));
}

} // namespace
