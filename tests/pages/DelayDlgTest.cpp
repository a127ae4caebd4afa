// The delay-unit panel: one unit selected at a time, one post per click,
// the language switch keeps the choice, the hidden buttons reach the page.
#include "DelayDlg.h"

#include "BitButton.h"
#include "GraphTestSupport.h"
#include "Language.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using graphtest::MessageRecorder;
using graphtest::PageRecorder;

class DelayDlg : public StartUpTest {
protected:
    DelayDlg()
    {
        // English pictures are chosen before construction. After the panel is shown, the ms unit
        // is selected, which is the starting state every test compares against.
        g_bChinese = 0;
        panel = new CDelayDlg(&parent);
        panel->SetOutputPage(&page);
        panel->setGeometry(5, 333, 93, 111);
        parent.resize(200, 500);
        parent.show();
        panel->SetMsSelected(true);
    }
    // Returns the bitmap id the button currently paints.
    int Shown(int id) { return panel->Button(id)->CurrentBitmapId(); }

    MessageRecorder parent;
    PageRecorder page;
    // The panel is a child of the recorder that collects its posted messages.
    CDelayDlg* panel = nullptr;   // child of parent
};

TEST_F(DelayDlg, EachClickSelectsOneUnitAndPostsItOnce)
{
    // Selecting ms in the set-up posts nothing.
    EXPECT_TRUE(parent.Take().empty());
    // Each step: the button clicked, the unit posted, the three flags after.
    const struct {
        int id;
        int unit;
        bool ms, cm, inch;
    } steps[] = {
        {CDelayDlg::IDC_UNIT_CM, 2, false, true, false},
        {CDelayDlg::IDC_UNIT_CM, 2, false, true, false},
        {CDelayDlg::IDC_UNIT_INCH, 3, false, false, true},
        {CDelayDlg::IDC_UNIT_MS, 1, true, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        QTest::mouseClick(panel->Button(s.id), Qt::LeftButton);
        const auto posted = parent.Take();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].msg, WM_DELAY_UNIT);
        EXPECT_EQ(posted[0].w, 0);
        EXPECT_EQ(posted[0].l, s.unit);
        EXPECT_EQ(panel->IsMsSelected(), s.ms);
        EXPECT_EQ(panel->IsCmSelected(), s.cm);
        EXPECT_EQ(panel->IsInchSelected(), s.inch);
    }
}

TEST_F(DelayDlg, SelectedAndUnselectedUnitsShowTheirPictures)
{
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_MS), 4322);
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_CM), 4323);
    panel->OnUnitCm();
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_MS), 4320);
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_CM), 4325);

    // The language switch keeps the choice and changes every picture.
    panel->OnUnitInch();
    g_bChinese = 1;
    // SetUnitStates is passed the current flags, so only the pictures change, to the Chinese ones.
    panel->SetUnitStates(panel->IsMsSelected(), panel->IsCmSelected(), panel->IsInchSelected());
    panel->Button(CDelayDlg::IDC_LOCK_MAP)->setEnabled(true);   // disabled buttons show no set picture
    EXPECT_TRUE(panel->IsInchSelected());
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_INCH), 4338);
    EXPECT_EQ(Shown(CDelayDlg::IDC_UNIT_MS), 4330);
    EXPECT_EQ(Shown(CDelayDlg::IDC_LOCK_MAP), 1146);
    g_bChinese = 0;
    // Calling SetUnitStates again after switching back to English changes the lock picture from
    // 1146 to 1157.
    panel->SetUnitStates(false, false, true);
    EXPECT_EQ(Shown(CDelayDlg::IDC_LOCK_MAP), 1157);
}

TEST_F(DelayDlg, ReturnAndEscapeOnlyTakeTheFocusBack)
{
    CBitButton* cm = panel->Button(CDelayDlg::IDC_UNIT_CM);
    // The parent must be the active window for the focus checks to mean anything.
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        cm->setFocus();
        QTest::keyClick(cm, key);
        EXPECT_TRUE(panel->isVisible());
        // Return or Escape on the cm button moves the focus to the panel itself, and the panel
        // stays visible.
        EXPECT_TRUE(panel->hasFocus()) << key;
    }
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(DelayDlg, HiddenButtonsStayHiddenAndAskThePageOnlyWhenItExists)
{
    // These buttons are neither visible nor enabled, yet their handlers can still be called
    // directly.
    for (int id : {CDelayDlg::IDC_RESET_MAP, CDelayDlg::IDC_LOCK_MAP, CDelayDlg::IDC_LINK_LR}) {
        EXPECT_FALSE(panel->Button(id)->isVisible()) << id;
        EXPECT_FALSE(panel->Button(id)->isEnabled()) << id;
    }
    // With a page, each handler calls it once. The lock box ends checked, while the link box
    // follows the page's answer, here false, so it stays clear.
    panel->OnLockMap();
    EXPECT_TRUE(panel->IsMapLockChecked());
    page.answer = false;
    panel->OnLinkLR();
    EXPECT_FALSE(panel->IsLinkLRChecked());
    panel->OnResetMap();
    EXPECT_EQ(page.lockToggles, 1);
    EXPECT_EQ(page.linkToggles, 1);
    EXPECT_EQ(page.resets, 1);

    // With no page, the handlers leave the lock box checked and add to none of the page's
    // counters.
    panel->SetOutputPage(nullptr);
    panel->OnLockMap();
    panel->OnLinkLR();
    panel->OnResetMap();
    EXPECT_TRUE(panel->IsMapLockChecked());
    EXPECT_EQ(page.lockToggles + page.linkToggles + page.resets, 3);

    // These set the two boxes directly, in either state.
    panel->SetMapLockCheck(false);
    panel->SetLinkLRCheck(true);
    EXPECT_FALSE(panel->IsMapLockChecked());
    EXPECT_TRUE(panel->IsLinkLRChecked());
}

TEST_F(DelayDlg, TheEraseAnswerLeavesThePanelToItsPaint)
{
    // OnEraseBkgnd returns true without drawing on the painter, and a later grab matches the
    // earlier one.
    const QImage before = panel->grab().toImage();
    QImage scratch(panel->size(), QImage::Format_RGB32);
    scratch.fill(Qt::magenta);
    QPainter p(&scratch);
    EXPECT_TRUE(panel->OnEraseBkgnd(&p));
    EXPECT_EQ(scratch.pixelColor(0, 0), QColor(Qt::magenta)) << "nothing erased";
    EXPECT_EQ(panel->grab().toImage(), before);
}

} // namespace
