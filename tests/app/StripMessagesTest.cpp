// The strip, mixer and master-strip handlers against a real data set and the
// real send sequences, with a recording stand-in for the view's windows: per
// message the model state, the frames queued and the window calls made.
#include "StripMessages.h"

#include "DataDefine.h"
#include "FrameBuilder.h"
#include "FrameRequest.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "NoSequenceWindow.h"
#include "OutputMap.h"
#include "SendSequences.h"
#include "Sync.h"
#include "TestReset.h"
#include "ViewSurface.h"
#include "WindowMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One queued frame: command, block type, channel or system sub-type, item.
struct Sent {
    // Byte 4 of the queued buffer; block, channel and item come from bytes 7, 8 and 9.
    int command;
    int block;
    int channel;
    int item;
    // Defaulted equality lets whole frame lists be compared with EXPECT_EQ.
    bool operator==(const Sent&) const = default;
};

// The command prints in hex and the rest in decimal; std::dec restores the stream before the other
// fields.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << std::hex << s.command << std::dec << " " << s.block << " " << s.channel << " " << s.item << "}";
}

// A system frame carries its sub-type in the channel byte and item 0.
Sent System(int subType) { return {CMD_WRITE, BLOCK_SYSTEM, subType, 0}; }
Sent OutputItem(int output, int item) { return {CMD_WRITE, BLOCK_OUTPUT, output, item}; }
// A whole-output frame is an output write with item 0.
Sent OutputBlock(int output) { return {CMD_WRITE, BLOCK_OUTPUT, output, 0}; }

// Drains the queue under the command lock, reading each head frame and calling SendNext to move
// past it; the queue is then empty, so each call sees only frames queued since the last.
std::vector<Sent> TakeQueue(CKTVCommand& command)
{
    CommandLock lock(g_csCommand);
    std::vector<Sent> frames;
    while (const CSendData* f = command.GetHead()) {
        const uint8_t* b = f->GetBuffer();
        frames.push_back({b[4], b[7], b[8], b[9]});
        command.SendNext();
    }
    return frames;
}


// Records every window operation as a line "Name(args)"; answers the reads
// from its own small state.
class RecordingSurface : public ViewSurface {
public:
    // Selection is kept as well as logged, because IsStripSelected answers from it.
    void SetStripSelected(int o, bool s) override
    {
        selected[o] = s;
        Log("SetStripSelected", o, s);
    }
    bool IsStripSelected(int o) const override { return selected[o]; }
    void SetStripGain(int o, int g) override { Log("SetStripGain", o, g); }
    void SetStripOn(int o, bool on) override { Log("SetStripOn", o, on); }
    void SetStripMixButton(int o, int k, bool on) override { Log("SetStripMixButton", o, k, on); }
    void SetStripDelayUnit(int o, int u) override { Log("SetStripDelayUnit", o, u); }
    void UpdateStripCaption(int o) override { Log("UpdateStripCaption", o); }
    void ShowStrips(bool s) override { Log("ShowStrips", s); }
    int RememberedMixLevel(int o, int k) const override
    {
        // A pair never set answers 0.
        const auto it = remembered.find({o, k});
        return it == remembered.end() ? 0 : it->second;
    }
    void SetRememberedMixLevel(int o, int k, int l) override
    {
        remembered[{o, k}] = l;
        Log("SetRememberedMixLevel", o, k, l);
    }
    void ShowMixRow(int o, int k, int l) override { Log("ShowMixRow", o, k, l); }
    void SetPageMixLevel(int o, int k, int l, bool on) override { Log("SetPageMixLevel", o, k, l, on); }
    void SetColumnDefaultMix(int o, int p) override { Log("SetColumnDefaultMix", o, p); }
    void ClearSliderSkins(int o) override { Log("ClearSliderSkins", o); }
    void ApplySliderSkins(int o) override { Log("ApplySliderSkins", o); }
    void RepaintMixColumn(int o) override { Log("RepaintMixColumn", o); }
    void RefreshChannel() override { Log("RefreshChannel"); }
    void RefreshCrossover() override { Log("RefreshCrossover"); }
    void RedrawLinkedCurves(int o) override { Log("RedrawLinkedCurves", o); }
    void RedrawGraph() override { Log("RedrawGraph"); }
    void ApplyMapLock() override { Log("ApplyMapLock"); }
    void ShowOutputPage(bool s) override { Log("ShowOutputPage", s); }
    void ShowMixerPage(bool s) override { Log("ShowMixerPage", s); }
    void ClearMixHighlight() override { Log("ClearMixHighlight"); }
    void ShowPicturePage(bool s) override { Log("ShowPicturePage", s); }
    void ShowPageContainer(bool s) override { Log("ShowPageContainer", s); }
    bool IsMixerButtonChecked() const override { return mixerButton; }
    void SetLockButton(bool c) override { Log("SetLockButton", c); }
    void SelectSourceItem(int i) override
    {
        sourceItem = i;
        Log("SelectSourceItem", i);
    }
    int SourceSelection() const override { return sourceItem; }
    int MasterLevel() const override { return masterLevel; }
    void SetMasterEnableButton(bool c) override { Log("SetMasterEnableButton", c); }
    void ShowMasterLevel() override { Log("ShowMasterLevel"); }
    void RefreshStrips() override { Log("RefreshStrips"); }
    void RefreshChannelViews() override { Log("RefreshChannelViews"); }
    void ShowReceivedPresetName() override { Log("ShowReceivedPresetName"); }
    void ShowProcessorAmp() override { Log("ShowProcessorAmp"); }
    void RefreshAdvancedSettings() override { Log("RefreshAdvancedSettings"); }
    void StartInputChangeGuard() override { Log("StartInputChangeGuard"); }
    bool IsInputChangeBusy() const override { return false; }
    void RepaintView() override { Log("RepaintView"); }

    std::vector<std::string> calls;
    std::array<bool, OUTPUT_COUNT> selected{};
    std::map<std::pair<int, int>, int> remembered;
    bool mixerButton = false;
    int sourceItem = -1;    // what the source list shows
    int masterLevel = 0;    // what the master strip shows

private:
    template <class... Args>
    void Log(const char* name, Args... args)
    {
        // Each argument is cast to int, so bools log as 0 or 1; the trailing 0 keeps the array
        // non-empty for calls without arguments.
        const int values[] = {static_cast<int>(args)..., 0};
        std::ostringstream line;
        line << name << "(";
        for (size_t i = 0; i < sizeof...(args); ++i)
            line << (i ? "," : "") << values[i];
        line << ")";
        calls.push_back(line.str());
    }
};

using Calls = std::vector<std::string>;

// A USB link that is up with no worker behind it, the data set at start-up
// with every edit marked pending, and the handlers on top.
class StripMessagesTest : public StartUpTest {
protected:
    StripMessagesTest()
    {
        g_linkType = LinkType::Usb;
        g_editFlag = 1;
        data.SetAllPending(0);
    }
    ~StripMessagesTest() override
    {
        // Clears leftover frames under the same lock the senders take.
        CommandLock lock(g_csCommand);
        command.ClearQueue();
    }
    // True when StripMessages handled the message.
    bool Run(unsigned msg, intptr_t w, intptr_t l) { return strips.Dispatch(msg, w, l); }
    std::vector<Sent> Queued() { return TakeQueue(command); }
    CKTV_OutData& Out(int k) { return data.GetOut(k); }

    // Members are built in declaration order, so command, data, connected and window exist before
    // sends is built on them, and surface and sends before strips.
    CKTVCommand command{nullptr};
    CKTV_Data data;
    // SendSequences reads this as the link state; a test sets it to 0 to keep sends out of the
    // queue.
    std::atomic<int> connected{1};
    NoSequenceWindow window;
    SendSequences sends{command, data, connected, window};
    RecordingSurface surface;
    StripMessages strips{surface, data, sends};
};

// --- Strip edits ------------------------------------------------------------------------

TEST_F(StripMessagesTest, StripSwitchesAndDelayReachTheModelAsPendingEditsOnly)
{
    struct Case {
        unsigned msg;
        int output;
        int value;
        std::function<int(CKTV_OutData&)> read;
        int stored;
        int pending;
    };
    const auto on = [](CKTV_OutData& o) { return int(o.GetOn()); };
    const auto polarity = [](CKTV_OutData& o) { return int(o.GetPolarity()); };
    const auto delay = [](CKTV_OutData& o) { return int(o.GetDelay()); };
    // Delay 480 is stored doubled as 960, while 961 is refused, leaving 0 with nothing pending; an
    // on value of 7 is neither 0 nor 1 and is ignored.
    const Case cases[] = {
        {WM_OUTSTRIP_ONOFF, 1, 0, on, 0, 1},
        {WM_OUTSTRIP_ONOFF, 1, 7, on, 1, 0},          // not a switch value
        {WM_OUTSTRIP_POLARITY, 11, 1, polarity, 1, 1},
        {WM_OUTSTRIP_DELAY, 4, 480, delay, 960, 1},   // the model keeps twice the strip's value
        {WM_OUTSTRIP_DELAY, 4, 961, delay, 0, 0},
    };
    for (const Case& c : cases) {
        // Message numbers print as offsets from WM_USER.
        SCOPED_TRACE(testing::Message() << c.msg - WM_USER << " " << c.output << " " << c.value);
        // Resets the strip to on, polarity 0 and delay 0, then clears the pending marks, so only
        // the handler's change can mark it.
        data.SetAllPending(0);
        Out(c.output).SetOn(1);
        Out(c.output).SetPolarity(0);
        Out(c.output).SetDelay(0);
        data.SetAllPending(0);

        EXPECT_TRUE(Run(c.msg, c.output, c.value));
        EXPECT_EQ(c.read(Out(c.output)), c.stored);
        EXPECT_EQ(Out(c.output).GetBasicPending(), c.pending);
        EXPECT_TRUE(Queued().empty());   // the worker's scan sends them
        EXPECT_TRUE(surface.calls.empty());
    }
}

TEST_F(StripMessagesTest, AGainSwitchesAMutedOutputOnAndShowsTheLinkedStrips)
{
    // Output 7 joins output 3's link group, so a gain on 3 is copied to 7 and 7's strip is
    // redrawn.
    g_linkGroup[7] = g_linkGroup[3];
    Out(3).SetOn(0);
    data.SetAllPending(0);

    // A gain on a muted output also switches it on; the surface shows 3's switch and 7's copied
    // gain, but not 3's own gain, since that strip sent it.
    Run(WM_OUTSTRIP_GAIN, 3, 420);
    EXPECT_EQ(Out(3).GetGain(), 420);
    EXPECT_EQ(Out(3).GetOn(), 1);
    EXPECT_EQ(Out(7).GetGain(), 420);
    EXPECT_EQ(surface.calls, (Calls{"SetStripOn(3,1)", "SetStripGain(7,420)"}));

    // The same gain again: the model stays, the linked strips are shown anyway.
    surface.calls.clear();
    data.SetAllPending(0);
    Run(WM_OUTSTRIP_GAIN, 3, 420);
    EXPECT_EQ(Out(3).GetBasicPending(), 0);
    EXPECT_EQ(surface.calls, (Calls{"SetStripGain(7,420)"}));

    surface.calls.clear();
    // Both are refused, gain 601 and output 12 (the strips run 0 to 11): the model keeps 420 and
    // nothing is shown.
    Run(WM_OUTSTRIP_GAIN, 3, 601);
    Run(WM_OUTSTRIP_GAIN, 12, 100);
    EXPECT_EQ(Out(3).GetGain(), 420);
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(StripMessagesTest, InputTogglesUseTheColumnsRememberedLevel)
{
    struct Case {
        int input;
        int on;
        int remembered;
        int mixed;
        Calls calls;
    };
    // Inputs 1 to 6 go to the model through the output page's pending level.
    const Case cases[] = {
        {1, 1, 0, -1, {"SetRememberedMixLevel(5,1,100)", "ShowMixRow(5,1,100)", "SetPageMixLevel(5,1,100,1)"}},
        {1, 0, 100, -1, {"ShowMixRow(5,1,0)", "SetPageMixLevel(5,1,100,0)"}},
        {6, 1, 70, -1, {"ShowMixRow(5,6,70)", "SetPageMixLevel(5,6,70,1)"}},   // switched on again: restored
        {7, 1, 0, 100, {"SetRememberedMixLevel(5,7,100)", "ShowMixRow(5,7,100)"}},
        {12, 1, 40, 40, {"ShowMixRow(5,12,40)"}},
        {16, 0, 40, 0, {"ShowMixRow(5,16,0)"}},
    };
    // A remembered level of 0 becomes 100 on switching on; switching off shows 0 but keeps the
    // remembered level for the next switch-on. Inputs 7 to 16 write the model's mix level
    // directly, without the page.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " on " << c.on);
        surface.calls.clear();
        // Seeds the column's remembered level, which the handler reads back from the surface.
        surface.remembered[{5, c.input}] = c.remembered;
        // Input n arrives as WM_OUTSTRIP_INPUT1 + n - 1, with the output in wParam and the state
        // in lParam.
        EXPECT_TRUE(Run(WM_OUTSTRIP_INPUT1 + c.input - 1, 5, c.on));
        if (c.mixed >= 0) {
            EXPECT_EQ(Out(5).GetMixInLevel(c.input), c.mixed);
        }
        EXPECT_EQ(surface.calls, c.calls);
    }
    // The 100 stored for input 1 in the first case survived its switch-off.
    EXPECT_EQ(surface.remembered[std::make_pair(5, 1)], 100);
    surface.calls.clear();
    // Output 12 and an on value of 2 are both refused.
    Run(WM_OUTSTRIP_INPUT1, 12, 1);
    Run(WM_OUTSTRIP_INPUT1, 5, 2);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(StripMessagesTest, APositionGoesToTheMapAndTheDeviceWithItsDefaultMix)
{
    // Output 2 is current, so its crossover page is refreshed.
    g_curOutput = 2;
    Run(WM_OUTSTRIP_POSITION, 2, 13);
    EXPECT_EQ(MapPosition(2), 13);
    EXPECT_EQ(g_sysOutputMap[2], 13);
    // Two system frames carry the speaker-type table, then output 2's crossover item follows.
    EXPECT_EQ(Queued(), (std::vector<Sent>{System(SYS_SPK_TYPE_A), System(SYS_SPK_TYPE_B),
                                           OutputItem(2, OUT_ITEM_CROSSOVER)}));
    Calls expected{"UpdateStripCaption(2)", "RefreshCrossover()", "RedrawGraph()", "SetColumnDefaultMix(2,13)"};
    // The position's default mix opens inputs 3, 11, 13 and 15 fully and closes the rest, each
    // shown as a mix button.
    for (int k = 1; k <= MIX_INPUT_COUNT; ++k) {
        const bool full = k == 3 || k == 11 || k == 13 || k == 15;   // rear left
        expected.push_back("SetStripMixButton(2," + std::to_string(k) + "," + (full ? "1" : "0") + ")");
        EXPECT_EQ(Out(2).GetMixInLevel(k), full ? 100 : 0);
    }
    EXPECT_EQ(surface.calls, expected);

    // Not the current output: its crossover is not on the page.
    surface.calls.clear();
    Run(WM_OUTSTRIP_POSITION, 9, 0);
    Queued();
    // Index 1 is RedrawGraph, with no RefreshCrossover before it.
    EXPECT_EQ(surface.calls.at(1), "RedrawGraph()");

    surface.calls.clear();
    // Position 25, output 12 and the default-mix message for output 3 with 30 are all refused: no
    // frame, no call.
    Run(WM_OUTSTRIP_POSITION, 9, 25);
    Run(WM_OUTSTRIP_POSITION, 12, 1);
    Run(WM_OUTPUT_DEFAULTMIX, 3, 30);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(StripMessagesTest, SelectingAnOutputMarksItsGroupAndReskinsTheColumns)
{
    g_curOutput = 0;
    // Output 6 shares group 4, so selecting 4 selects 6 as well.
    g_linkGroup[6] = 4;
    Run(WM_OUTPUT_SELECT, 4, 0);
    EXPECT_EQ(g_curOutput, 4);
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        EXPECT_EQ(surface.selected[i], i == 4 || i == 6) << i;
    const Calls& c = surface.calls;
    // Two passes over twelve outputs with two calls each, each pass followed by two more, make 52.
    // Calls 24 and 25 repaint the old column; 50 and 51 refresh and repaint the new one.
    ASSERT_EQ(c.size(), 2u * 12 + 2 + 2u * 12 + 2);
    EXPECT_EQ(c[0], "SetStripSelected(0,0)");
    EXPECT_EQ(c[1], "ClearSliderSkins(0)");
    EXPECT_EQ(c[24], "RepaintMixColumn(0)");
    EXPECT_EQ(c[25], "RedrawLinkedCurves(0)");
    EXPECT_EQ(c[26 + 2 * 4], "SetStripSelected(4,1)");
    EXPECT_EQ(c[26 + 2 * 4 + 1], "ApplySliderSkins(4)");
    EXPECT_EQ(c[50], "RefreshChannel()");
    EXPECT_EQ(c[51], "RepaintMixColumn(4)");

    // The mixer's column click selects the same way; the current one does nothing.
    surface.calls.clear();
    // Selecting 4 again, or output 12, leaves no call.
    Run(WM_MIX_COLUMN_RELAY, 4, 0);
    Run(WM_OUTPUT_SELECT, 12, 0);
    EXPECT_TRUE(surface.calls.empty());
    Run(WM_MIX_COLUMN_RELAY, 9, 0);
    EXPECT_EQ(g_curOutput, 9);
}

TEST_F(StripMessagesTest, MixLevelRelaysCarryOutputAndInputAsValues)
{
    struct Case {
        int output;
        int input;
        int level;
        Calls calls;
    };
    const Case cases[] = {
        {3, 1, 55, {"SetStripMixButton(3,1,1)"}},
        {11, 16, 0, {"SetStripMixButton(11,16,0)"}},
        {3, 0, 55, {}},
        {3, 17, 55, {}},
        {12, 1, 55, {}},
        {3, 1, 101, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output << " " << c.input << " " << c.level);
        surface.calls.clear();
        // Output and input are packed into wParam by MakeWParam, with the level in lParam; a
        // nonzero level shows as a pressed mix button, and input 0 or 17, output 12 or level 101
        // are refused.
        Run(WM_MIX_LEVEL_RELAY, MakeWParam(c.output, c.input), c.level);
        EXPECT_EQ(surface.calls, c.calls);
    }
}

// --- Input source and master level ------------------------------------------------------

TEST_F(StripMessagesTest, ChoosingASourceStoresAndSendsItUnlessItIsCurrent)
{
    struct Case {
        int id;
        int item;      // what the list shows
        int message;   // the index the message carries, not used
        int typeBefore;
        int muteAll;
        int typeAfter;
        std::vector<Sent> frames;
        Calls calls;
    };
    // List items map to types as 0 to 1, 1 to 3, 2 to 0, 3 to 2. With mute-all set, a change
    // clears it and sends the system data frame before the source; id 2821 is another drop list
    // and changes nothing.
    const Case cases[] = {
        {2820, 1, 1, 0, 0, 3, {System(SYS_SOURCE_SET)},
         {"StartInputChangeGuard()", "SelectSourceItem(1)", "ShowMasterLevel()"}},
        {2820, 3, 3, 0, 1, 2, {System(SYS_SYSTEM_DATA), System(SYS_SOURCE_SET)},
         {"StartInputChangeGuard()", "SelectSourceItem(3)", "ShowMasterLevel()"}},
        {2820, 1, 2, 0, 0, 3, {System(SYS_SOURCE_SET)},   // the list decides
         {"StartInputChangeGuard()", "SelectSourceItem(1)", "ShowMasterLevel()"}},
        {2820, 2, 1, 0, 0, 0, {}, {}},   // the list shows the current source
        {2820, 0, 0, 1, 0, 1, {}, {}},   // already current: no send, no guard
        {2820, 4, 4, 1, 0, 1, {}, {}},
        {2821, 2, 2, 1, 0, 1, {}, {}},   // another drop-down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " item " << c.item << " message " << c.message);
        surface.calls.clear();
        surface.sourceItem = c.item;
        g_sysInput[SYS_INPUT_SOURCE] = static_cast<uint8_t>(c.typeBefore);
        g_sysMaster[SYS_MASTER_MUTE_ALL] = static_cast<uint8_t>(c.muteAll);
        Run(WM_DROPLIST_SELECT, c.id, c.message);
        EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], c.typeAfter);
        // Mute-all is cleared exactly when something was sent.
        EXPECT_EQ(g_sysMaster[SYS_MASTER_MUTE_ALL], c.frames.empty() ? c.muteAll : 0);
        EXPECT_EQ(Queued(), c.frames);
        EXPECT_EQ(surface.calls, c.calls);
    }
}

TEST_F(StripMessagesTest, SetInputSourceWithoutSendOnlyShows)
{
    const Calls none{"ShowMasterLevel()"};
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        surface.calls.clear();
        strips.SetInputSource(type, false);
        // Indexed by type: type 0 shows item 2, type 1 item 0, type 2 item 3, type 3 item 1.
        const int items[] = {2, 0, 3, 1};
        if (type < 4)
            EXPECT_EQ(surface.calls, (Calls{"SelectSourceItem(" + std::to_string(items[type]) + ")", "ShowMasterLevel()"}));
        else if (type < 6)
            EXPECT_EQ(surface.calls, none);   // no list item, the level shows 0 or byte 7
        else
            EXPECT_TRUE(surface.calls.empty());
    }
    EXPECT_TRUE(Queued().empty());
}

TEST_F(StripMessagesTest, AMasterLevelIsGuardedAndSentOnlyWhenItChanged)
{
    g_sysInput[SYS_INPUT_SOURCE] = 1;
    // The watched level byte starts at 20.
    g_sysInput[3] = 20;
    g_sysMaster[SYS_MASTER_ENABLE] = 0;

    // The strip's own level counts, not the one the message carries.
    surface.masterLevel = 44;
    // 737 is the master strip's id and the 30 is ignored; 44 differs from 20, so it is stored,
    // master is enabled, the send flag is set and the source frame is queued.
    Run(WM_MASTER_LEVEL, 737, 30);
    EXPECT_EQ(g_sysInput[3], 44);
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);
    EXPECT_EQ(g_statusFlags[SF_SEND_MASTER], 1);
    EXPECT_EQ(Queued(), (std::vector<Sent>{System(SYS_SOURCE_SET)}));
    EXPECT_EQ(surface.calls, (Calls{"StartInputChangeGuard()", "SetMasterEnableButton(0)"}));

    // The same level from the next drag tick: guarded, nothing queued.
    surface.calls.clear();
    g_statusFlags[SF_SEND_MASTER] = 0;
    Run(WM_MASTER_LEVEL, 737, 44);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(g_statusFlags[SF_SEND_MASTER], 0);
    EXPECT_EQ(surface.calls, (Calls{"StartInputChangeGuard()"}));

    // A level beyond the strip's range is guarded against and never stored.
    surface.calls.clear();
    surface.masterLevel = 67;
    Run(WM_MASTER_LEVEL, 737, 67);
    // The level byte keeps the 44 stored earlier.
    EXPECT_EQ(g_sysInput[3], 44);
    EXPECT_EQ(surface.calls, (Calls{"StartInputChangeGuard()"}));
}

TEST_F(StripMessagesTest, WithoutALinkEditsStayInTheModelAndNothingIsQueued)
{
    // With connected at 0 the model changes as it would with a link, but no frame is queued and
    // the master send flag stays clear.
    connected = 0;
    g_sysInput[SYS_INPUT_SOURCE] = 0;
    surface.sourceItem = 0;
    Run(WM_DROPLIST_SELECT, 2820, 0);
    surface.masterLevel = 10;
    Run(WM_MASTER_LEVEL, 737, 10);
    Run(WM_OUTSTRIP_POSITION, 1, 2);
    EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], 1);
    EXPECT_EQ(g_sysInput[3], 10);
    EXPECT_EQ(MapPosition(1), 2);
    EXPECT_EQ(g_statusFlags[SF_SEND_MASTER], 0);
    EXPECT_TRUE(Queued().empty());
}

// --- Pages, lock state, effect ------------------------------------------------------------

TEST_F(StripMessagesTest, ThePageToggleShowsOneOfTheTwoPages)
{
    // lParam 1 shows the mixer page and clears its highlight; 0 returns to the output page without
    // clearing.
    Run(WM_MIXPAGE_TOGGLE, 0, 1);
    EXPECT_EQ(surface.calls, (Calls{"ShowOutputPage(0)", "ShowMixerPage(1)", "ClearMixHighlight()", "RepaintView()"}));
    surface.calls.clear();
    Run(WM_MIXPAGE_TOGGLE, 0, 0);
    EXPECT_EQ(surface.calls, (Calls{"ShowOutputPage(1)", "ShowMixerPage(0)", "RepaintView()"}));
}

TEST_F(StripMessagesTest, AReceivedPresetsLockStateHidesOrShowsTheEditingSurfaces)
{
    struct Case {
        bool marked;
        bool mixerButton;
        Calls calls;
    };
    // Locked hides every editing surface; unlocked shows the page container and then the output or
    // mixer page according to the mixer button.
    const Case cases[] = {
        {true, false,
         {"SetLockButton(1)", "ShowPicturePage(0)", "ShowOutputPage(0)", "ShowMixerPage(0)", "ShowPageContainer(0)",
          "ShowStrips(0)"}},
        {false, false,
         {"SetLockButton(0)", "ShowPicturePage(0)", "ShowPageContainer(1)", "ShowOutputPage(1)", "ShowMixerPage(0)",
          "ShowStrips(1)"}},
        {false, true,
         {"SetLockButton(0)", "ShowPicturePage(0)", "ShowPageContainer(1)", "ShowOutputPage(0)", "ShowMixerPage(1)",
          "ShowStrips(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marked << c.mixerButton);
        surface.calls.clear();
        surface.mixerButton = c.mixerButton;
        // The lock marker sits in output 3's block of the preset image and the password text in
        // output 0's block.
        g_curPresetImage[OutputOffset(3) + OUT_LOCK_MARKER] = c.marked ? LOCK_MARK : OPEN_MARK;
        // Six bytes with spaces around k7; the expected "k7" shows that the stored password is
        // trimmed.
        std::memcpy(g_curPresetImage + OutputOffset(0) + OUT_LOCK_TEXT, "  k7  ", LOCK_TEXT_SIZE);
        g_strLockPassword.clear();
        {
            // Called directly, under the command lock that the handler expects to be held.
            CommandLock lock(g_csCommand);
            strips.ApplyReceivedLockState();
        }
        EXPECT_EQ(g_bDataLocked, c.marked ? 1 : 0);
        EXPECT_EQ(g_strLockPassword, c.marked ? "k7" : "");
        EXPECT_EQ(surface.calls, c.calls);
    }
}

TEST_F(StripMessagesTest, ALoadedFilesLockStateTakesThePasswordAndRefreshesTheStrips)
{
    g_bDataLocked = 1;
    // Only the outer spaces go: "ab 9  " becomes "ab 9".
    std::memcpy(g_curPresetImage + OutputOffset(0) + OUT_LOCK_TEXT, "ab 9  ", LOCK_TEXT_SIZE);
    Run(WM_APPLY_LOCKSTATE, 0, 0);
    EXPECT_EQ(g_strLockPassword, "ab 9");
    EXPECT_EQ(surface.calls, (Calls{"ShowPicturePage(0)", "ShowOutputPage(0)", "ShowMixerPage(0)",
                                    "ShowPageContainer(0)", "ShowStrips(0)", "RefreshStrips()", "RepaintView()",
                                    "SetLockButton(1)"}));

    surface.calls.clear();
    // Unlocked, the password is left as it was.
    g_bDataLocked = 0;
    g_strLockPassword = "kept";
    Run(WM_APPLY_LOCKSTATE, 0, 0);
    EXPECT_EQ(g_strLockPassword, "kept");
    EXPECT_EQ(surface.calls.back(), "SetLockButton(0)");
    // Index 2, because ShowPicturePage and ShowPageContainer come first when unlocked.
    EXPECT_EQ(surface.calls.at(2), "ShowOutputPage(1)");
}

TEST_F(StripMessagesTest, WhileLockedEveryEditAndSendIsRefused)
{
    g_bDataLocked = 1;
    g_sysInput[SYS_INPUT_SOURCE] = 0;
    g_sysInput[2] = 5;
    // A used pair linking outputs 0 and 1, which ApplyLinkPairs must not apply while locked.
    g_linkPairsLeftFirst[0] = {0, 1, 1};
    g_curOutput = 0;
    surface.remembered[{2, 4}] = 0;
    // What the source list and the master strip show when the refused
    // messages arrive: another source (item 0 is type 1) and another level.
    surface.sourceItem = 0;
    surface.masterLevel = 60;
    const int gain = Out(2).GetGain();

    Run(WM_OUTSTRIP_ONOFF, 2, 0);
    // A gain different from the current one, so a refusal cannot be mistaken for an unchanged
    // value.
    Run(WM_OUTSTRIP_GAIN, 2, gain == 100 ? 200 : 100);
    Run(WM_OUTSTRIP_POLARITY, 2, 1);
    Run(WM_OUTSTRIP_DELAY, 2, 50);
    Run(WM_OUTSTRIP_INPUT1 + 3, 2, 0);
    Run(WM_OUTSTRIP_POSITION, 2, 24);
    Run(WM_OUTPUT_DEFAULTMIX, 2, 24);
    Run(WM_DROPLIST_SELECT, 2820, 0);
    Run(WM_MASTER_LEVEL, 737, 60);
    Run(WM_MIXPAGE_TOGGLE, 0, 1);
    strips.SetDefaultMix(2, 24);
    EXPECT_FALSE(strips.ApplyLinkPairs(0));

    EXPECT_EQ(Out(2).GetOn(), 1);
    EXPECT_EQ(Out(2).GetGain(), gain);
    EXPECT_EQ(Out(2).GetPolarity(), 0);
    EXPECT_EQ(Out(2).GetDelay(), 0);
    EXPECT_EQ(Out(2).GetBasicPending(), 0);
    EXPECT_NE(MapPosition(2), 24);
    EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], 0);
    EXPECT_EQ(g_sysInput[2], 5);
    // Output 1's group stays its own.
    EXPECT_EQ(g_linkGroup[1], 1);
    EXPECT_TRUE(Queued().empty());
    // The source list and the master strip showed the refused choice: they
    // show the data's source (type 0 is item 2) and level again.
    EXPECT_EQ(surface.calls, (Calls{"SelectSourceItem(2)", "ShowMasterLevel()", "ShowMasterLevel()"}));

    // Selecting an output edits nothing and stays allowed.
    Run(WM_OUTPUT_SELECT, 3, 0);
    EXPECT_EQ(g_curOutput, 3);
}

TEST_F(StripMessagesTest, AReceivedEffectLoadsFromTheImagesEffectRegion)
{
    CEffect_Data expected;
    // The expected effect is loaded from the same image with 77 in its delay byte, so the handler
    // matches only if it reads from EFFECT_OFFSET; the ASSERT shows the change is visible.
    g_curPresetImage[EFFECT_OFFSET + EFF_DELAY] = 77;
    expected.LoadFromImage(g_curPresetImage + EFFECT_OFFSET);
    ASSERT_NE(data.GetEffect().GetDelayText(), expected.GetDelayText());
    Run(WM_EFFECT_RECEIVED, 0, 0);
    EXPECT_EQ(data.GetEffect().GetDelayText(), expected.GetDelayText());
}

// --- Operations other windows call -------------------------------------------------------

TEST_F(StripMessagesTest, TheDelayUnitGoesToAllTwelveStrips)
{
    // Unit 2 reaches strips 0 through 11; units 0 and 4 are refused.
    strips.SetStripsDelayUnit(0, 2);
    ASSERT_EQ(surface.calls.size(), 12u);
    EXPECT_EQ(surface.calls.front(), "SetStripDelayUnit(0,2)");
    EXPECT_EQ(surface.calls.back(), "SetStripDelayUnit(11,2)");
    surface.calls.clear();
    strips.SetStripsDelayUnit(0, 0);
    strips.SetStripsDelayUnit(0, 4);
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(StripMessagesTest, AGroupsStripsFollowWhetherAnyOfThemIsSelected)
{
    // Outputs 2 and 10 join group 8 together with 8 itself, whose gain is 333.
    g_linkGroup[2] = 8;
    g_linkGroup[10] = 8;
    Out(8).SetGain(333);
    struct Case {
        int selectedMember;   // -1 none
        bool selected;
    };
    for (const Case c : {Case{10, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.selectedMember);
        surface.calls.clear();
        surface.selected.fill(false);
        if (c.selectedMember >= 0)
            surface.selected[c.selectedMember] = true;
        // Every member's selection follows whether any member is selected; the gain is copied to 2
        // and 10 but not shown on 8, where it comes from.
        strips.RefreshGroupStrips(8, 8);
        const std::string s = c.selected ? "1" : "0";
        EXPECT_EQ(surface.calls, (Calls{"SetStripSelected(2," + s + ")", "SetStripGain(2,333)",
                                        "SetStripSelected(8," + s + ")", "SetStripSelected(10," + s + ")",
                                        "SetStripGain(10,333)"}));
    }
}

TEST_F(StripMessagesTest, LinkPairsCopyAndSendBetweenMasterOffAndOn)
{
    // Clears every pair, then marks 2-3 and 8-9 as used.
    for (LinkPair& pair : g_linkPairsLeftFirst)
        pair = {};
    g_linkPairsLeftFirst[1] = {2, 3, 1};
    g_linkPairsLeftFirst[4] = {8, 9, 1};
    g_sysMaster[SYS_MASTER_ENABLE] = 1;
    Out(3).SetGain(100);

    // Mode 1 links each used pair, copies the second output's gain to the first (3's 100 to 2) and
    // sends each first output's block between two system frames; master enable stays 1.
    EXPECT_TRUE(strips.ApplyLinkPairs(1));
    EXPECT_EQ(g_linkGroup[2], g_linkGroup[3]);
    EXPECT_EQ(g_linkGroup[8], g_linkGroup[9]);
    EXPECT_EQ(Out(2).GetGain(), 100);
    EXPECT_EQ(Queued(), (std::vector<Sent>{System(SYS_SYSTEM_DATA), OutputBlock(2), OutputBlock(8),
                                           System(SYS_SYSTEM_DATA)}));
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);

    for (LinkPair& pair : g_linkPairsLeftFirst)
        pair.used = 0;
    // Mode 0 with no used pair sends only the two system frames and returns false; mode 2 does
    // nothing.
    EXPECT_FALSE(strips.ApplyLinkPairs(0));
    EXPECT_EQ(Queued(), (std::vector<Sent>{System(SYS_SYSTEM_DATA), System(SYS_SYSTEM_DATA)}));
    EXPECT_FALSE(strips.ApplyLinkPairs(2));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(StripMessagesTest, OnlyItsOwnMessagesAreDispatched)
{
    // Messages other handlers own, and the number just past WM_OUTPUT_DEFAULTMIX, return false so
    // the caller can pass them on.
    for (unsigned msg : {WM_PRESET_RECEIVED, WM_OUTMAP_RECEIVED, WM_LINK_LOST, WM_DELAY_UNIT, WM_OUTPUT_DEFAULTMIX + 1})
        EXPECT_FALSE(Run(msg, 0, 0)) << msg - WM_USER;
    // The last input toggle, the lock-state message and the effect message are claimed even with
    // zero arguments.
    for (unsigned msg : {WM_OUTSTRIP_INPUT16, WM_APPLY_LOCKSTATE, WM_EFFECT_RECEIVED})
        EXPECT_TRUE(Run(msg, 0, 0)) << msg - WM_USER;
}

} // namespace
