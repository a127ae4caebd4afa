/*
 * Checks the speaker-group model against the globals it reads and fills. Each test writes output
 * positions into the output map, or bytes into g_curPresetImage, or values into g_linkGroup,
 * g_sysMisc or the input-route tables. It then calls BuildSpeakerGroups, FixTweeterCrossover, the
 * link, lock and misc-setting functions or Select, and compares the resulting globals. The helpers
 * at the top turn g_speakerGroups into arrays and vectors, so one EXPECT_EQ compares a whole
 * result and a failure prints every field.
 */
#include "ByteOrder.h"
#include "DataDefine.h"
#include "InputRoute.h"
#include "OutputMap.h"
#include "SpeakerGroups.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Positions = std::array<int, OUTPUT_COUNT>;

class SpeakerGroupsTest : public StartUpTest {
protected:

    // Writes the map slot of every output. A Positions literal shorter than OUTPUT_COUNT is
    // zero-filled, so {1, 3} puts output 0 at position 1, output 1 at position 3 and every
    // remaining output at 0.
    static void SetPositions(const Positions& positions)
    {
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            MapPosition(k) = static_cast<uint8_t>(positions[k]);
    }

    // Start of one output's record inside the current preset image; writing through it edits
    // g_curPresetImage itself.
    static uint8_t* Block(int output) { return g_curPresetImage + OutputOffset(output); }
};

// Flags in table order: centre, front left, front right, rear left, rear right, subwoofer.
using Flags = std::array<int, 6>;
using FrontPositions = std::array<int, 3>;

// Reads the six flags in the same order as Flags, so a case's expected flags compare as one array;
// the cases expect 0 for some groups and -1 for the others.
Flags GroupFlags()
{
    const SpeakerGroups& g = g_speakerGroups;
    return {g.centre.flag, g.frontLeft.flag, g.frontRight.flag,
            g.rearLeft.flag, g.rearRight.flag, g.subwoofer.flag};
}

// Copies the three position slots of a front group; slots the group does not fill are expected to
// hold -1.
FrontPositions Stored(const FrontSpeakerGroup& group)
{
    return {group.position[0], group.position[1], group.position[2]};
}

// Keeps each index whose slot is not -1 and checks that the slot holds its own index. member[] is
// therefore indexed by output number, and the result lists the group's outputs in ascending order.
std::vector<int> Members(const int (&member)[GROUP_MEMBERS])
{
    std::vector<int> members;
    for (int k = 0; k < GROUP_MEMBERS; ++k) {
        if (member[k] != -1) {
            EXPECT_EQ(member[k], k);
            members.push_back(k);
        }
    }
    return members;
}

// One map with the full expected flag set, the front-left group's kind and stored positions, and
// the front-right group's kind.
struct GroupCase {
    const char* name;
    Positions positions;
    Flags flags;
    int leftKind;
    FrontPositions leftPositions;
    int rightKind;
};

// Positions follow output order. In "woofer before tweeter" {0, 3, 0, 1}, output 1 is at 3 and
// output 3 at 1, and the stored positions are {3, 1, -1}. They are stored in output order, not
// sorted, while the kind (2) matches "tweeter and woofer". With more members than the three slots,
// as in "twelve members", only the first three positions are expected.
constexpr GroupCase kGroupCases[] = {
    {"start-up map", {6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0},
     {-1, -1, -1, -1, -1, 0}, -1, {-1, -1, -1}, -1},
    {"tweeter and woofer", {1, 3}, {-1, 0, -1, -1, -1, -1}, 2, {1, 3, -1}, -1},
    {"woofer before tweeter", {0, 3, 0, 1}, {-1, 0, -1, -1, -1, -1}, 2, {3, 1, -1}, -1},
    {"tweeter and mid", {1, 2}, {-1, 0, -1, -1, -1, -1}, 1, {1, 2, -1}, -1},
    {"mid and woofer", {2, 3}, {-1, 0, -1, -1, -1, -1}, 3, {2, 3, -1}, -1},
    {"three-way", {1, 2, 3}, {-1, 0, -1, -1, -1, -1}, 4, {1, 2, 3}, -1},
    {"right tweeter and woofer", {7, 9}, {-1, -1, 0, -1, -1, -1}, -1, {-1, -1, -1}, 2},
    {"right tweeter and mid-woofer", {11, 7}, {-1, -1, 0, -1, -1, -1}, -1, {-1, -1, -1}, 1},
    {"right mid and woofer", {8, 9}, {-1, -1, 0, -1, -1, -1}, -1, {-1, -1, -1}, 3},
    {"one member per side", {1, 9}, {-1, -1, -1, -1, -1, -1}, -1, {1, -1, -1}, -1},
    {"four members", {1, 2, 3, 4}, {-1, -1, -1, -1, -1, -1}, -1, {1, 2, 3}, -1},
    {"twelve members", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
     {-1, -1, -1, -1, -1, -1}, -1, {5, 5, 5}, -1},
    {"rear, centre and full ranges", {13, 14, 16, 19, 20, 21, 15, 18, 24, 22, 25, 0},
     {0, -1, -1, 0, -1, -1}, -1, {-1, -1, -1}, -1},
};

TEST_F(SpeakerGroupsTest, GroupsFollowThePositionsOfTheOutputs)
{
    // Every case rewrites all positions before building, so no case depends on the one before it.
    for (const GroupCase& c : kGroupCases) {
        SetPositions(c.positions);
        BuildSpeakerGroups();
        EXPECT_EQ(GroupFlags(), c.flags) << c.name;
        EXPECT_EQ(g_speakerGroups.frontLeft.kind, c.leftKind) << c.name;
        EXPECT_EQ(Stored(g_speakerGroups.frontLeft), c.leftPositions) << c.name;
        EXPECT_EQ(g_speakerGroups.frontRight.kind, c.rightKind) << c.name;
    }
}

TEST_F(SpeakerGroupsTest, MembersAreTheOutputsOfTheGroup)
{
    // With no SetPositions the fixture's starting map is used; in it outputs 8 and 9 are expected
    // to form the subwoofer group.
    BuildSpeakerGroups();
    EXPECT_EQ(Members(g_speakerGroups.subwoofer.member), (std::vector<int>{8, 9}));
    EXPECT_TRUE(Members(g_speakerGroups.frontLeft.member).empty());

    // Output 0 maps to 1, and outputs 2 to 4 map to 2 to 4, giving front-left {0, 2, 3, 4}. Output
    // 1 at 6 stays out of it. Outputs 5 and 9 at 19 and 20 form the centre, but output 8 at 21
    // does not. Outputs 7 and 10 at 13 and 14 form rear-left, and output 11 at 17 is rear-right on
    // its own.
    SetPositions({1, 6, 2, 3, 4, 19, 0, 13, 21, 20, 14, 17});
    BuildSpeakerGroups();
    EXPECT_EQ(Members(g_speakerGroups.frontLeft.member), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(Members(g_speakerGroups.centre.member), (std::vector<int>{5, 9}));
    EXPECT_EQ(Members(g_speakerGroups.rearLeft.member), (std::vector<int>{7, 10}));
    EXPECT_EQ(Members(g_speakerGroups.rearRight.member), (std::vector<int>{11}));
    EXPECT_TRUE(Members(g_speakerGroups.frontRight.member).empty());
}

TEST_F(SpeakerGroupsTest, HideCallbackRunsOnceAfterTheGroupsAreBuilt)
{
    SetPositions({19, 20});
    int calls = 0;
    // The callback sees the centre flag already set, so it runs after the groups are filled; the
    // count shows it runs exactly once per build.
    BuildSpeakerGroups([&] {
        ++calls;
        EXPECT_EQ(g_speakerGroups.centre.flag, 0);
    });
    EXPECT_EQ(calls, 1);
}

// A position and crossover bytes to write, then the bytes expected after FixTweeterCrossover.
struct XoverCase {
    int position;
    uint16_t highPass, lowPass;
    uint8_t slope;
    uint16_t fixedHighPass, fixedLowPass;
    uint8_t fixedSlope;
};

// For positions 1, 7, 13, 16 and 19 the table expects a high-pass below 20 to become 20 and a
// slope of 8 to become 1. A low-pass below 20 becomes 20000, but only where the high-pass was also
// out of range: {1, 10, 15} becomes {20, 20000}, while {16, 19, 20} keeps its low-pass of 20.
// Positions 3, 21 and 25 keep every byte.
constexpr XoverCase kXoverCases[] = {
    {1, 10, 15, 3, 20, 20000, 3},
    {1, 10, 5000, 3, 20, 5000, 3},
    {7, 20, 10, 8, 20, 10, 1},       // high-pass in range: low-pass left alone
    {13, 0, 0, 8, 20, 20000, 1},
    {16, 19, 20, 2, 20, 20, 2},
    {19, 1000, 500, 8, 1000, 500, 1},
    {3, 10, 15, 8, 10, 15, 8},       // woofer
    {21, 10, 15, 8, 10, 15, 8},      // centre full range
    {25, 10, 15, 8, 10, 15, 8},      // not a position
};

TEST_F(SpeakerGroupsTest, TweeterCrossoverIsClampedIntoTheAudioBandAndNothingElseChanges)
{
    constexpr int kOutput = 4;
    for (const XoverCase& c : kXoverCases) {
        MapPosition(kOutput) = static_cast<uint8_t>(c.position);
        uint8_t* xover = Block(kOutput) + OUT_XOVER;
        WriteU16LE(xover + XO_HP_FREQ, c.highPass);
        WriteU16LE(xover + XO_LP_FREQ, c.lowPass);
        xover[XO_HP_SLOPE] = c.slope;
        // Snapshot of the whole image with only the three expected fields replaced. Comparing the
        // full image afterwards proves no other byte was touched.
        std::vector<uint8_t> expected(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
        uint8_t* expectedXover = expected.data() + OutputOffset(kOutput) + OUT_XOVER;
        WriteU16LE(expectedXover + XO_HP_FREQ, c.fixedHighPass);
        WriteU16LE(expectedXover + XO_LP_FREQ, c.fixedLowPass);
        expectedXover[XO_HP_SLOPE] = c.fixedSlope;

        const bool changed = c.fixedHighPass != c.highPass || c.fixedLowPass != c.lowPass || c.fixedSlope != c.slope;

        // The result is a bitmask of changed outputs: 1 << 4 = 16 when output 4 was fixed, and 0
        // when its bytes were already in range.
        EXPECT_EQ(FixTweeterCrossover(), changed ? 1 << kOutput : 0)
            << "position " << c.position << " high-pass " << c.highPass;
        EXPECT_EQ(std::vector<uint8_t>(g_curPresetImage, g_curPresetImage + IMAGE_SIZE), expected)
            << "position " << c.position << " high-pass " << c.highPass;
    }
}

// An output counts as linked when at least one other output holds the same g_linkGroup value. In
// the third case outputs 0 and 11 both hold 0, so only they read 1. Indexes outside
// 0..OUTPUT_COUNT-1 read 0.
TEST_F(SpeakerGroupsTest, OutputIsLinkedWhenAnotherOutputSharesItsGroup)
{
    const struct {
        std::array<int, OUTPUT_COUNT> groups;
        std::array<int, OUTPUT_COUNT> linked;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}},
        {{0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 1}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Overwrites all OUTPUT_COUNT group ids, so each case starts from its own table.
        std::copy(c.groups.begin(), c.groups.end(), g_linkGroup);
        std::array<int, OUTPUT_COUNT> linked{};
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            linked[k] = IsOutputLinked(k);
        EXPECT_EQ(linked, c.linked);
        EXPECT_EQ(IsOutputLinked(OUTPUT_COUNT), 0);
        EXPECT_EQ(IsOutputLinked(-1), 0);
    }
}

TEST_F(SpeakerGroupsTest, LockMarkersChangeOnlyByte289OfEveryOutput)
{
    EXPECT_EQ(IsAnyOutputLocked(), 0);
    // Lock text is written into output 0 before the snapshot. Comparing the whole image then shows
    // that setting the markers keeps that text and changes only the marker byte of each output.
    std::memcpy(Block(0) + OUT_LOCK_TEXT, "abc12\0", LOCK_TEXT_SIZE);
    std::vector<uint8_t> expected(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        expected[OutputOffset(k) + OUT_LOCK_MARKER] = LOCK_MARK;

    SetOutputLockMarkers(true);
    EXPECT_EQ(std::vector<uint8_t>(g_curPresetImage, g_curPresetImage + IMAGE_SIZE), expected);
    EXPECT_EQ(IsAnyOutputLocked(), 1);

    SetOutputLockMarkers(false);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_EQ(Block(k)[OUT_LOCK_MARKER], OPEN_MARK);
    EXPECT_EQ(IsAnyOutputLocked(), 0);

    // One marker on the last output is enough for IsAnyOutputLocked to report 1.
    Block(OUTPUT_COUNT - 1)[OUT_LOCK_MARKER] = LOCK_MARK;
    EXPECT_EQ(IsAnyOutputLocked(), 1);
}

TEST_F(SpeakerGroupsTest, FactoryOutputRecordsAreUnlocked)
{
    // Every output record is replaced with its factory default; none of them is expected to carry
    // LOCK_MARK.
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        std::memcpy(Block(k), g_defaultOutputRecords[k], OUTPUT_SIZE);
    EXPECT_EQ(IsAnyOutputLocked(), 0);
}

TEST_F(SpeakerGroupsTest, MiscSettingBitsChangeOneBitEach)
{
    // The starting value 3 has bits 0 and 1 set; clearing bit 0 leaves 2, and the high part is 2
    // >> 1 = 1.
    EXPECT_EQ(GetMiscSetting(), 3);
    SetMiscSettingBit0(false);
    EXPECT_EQ(GetMiscSetting(), 2);
    EXPECT_EQ(GetMiscSettingHigh(), 1);
    // The setting is read from g_sysMisc[1], and the upper nibble survives the bit setters. 0xF0
    // with both bits set gives 0xF3; clearing bit 1 gives 0xF1, whose high part is 0xF1 >> 1 =
    // 0x78.
    g_sysMisc[1] = 0xF0;
    SetMiscSettingBit1(true);
    SetMiscSettingBit0(true);
    EXPECT_EQ(GetMiscSetting(), 0xF3);
    SetMiscSettingBit1(false);
    EXPECT_EQ(GetMiscSetting(), 0xF1);
    EXPECT_EQ(GetMiscSettingHigh(), 0x78);
}

using RouteRow = std::array<int, ROUTE_FLAGS>;

// Copies m_currentRow into a fixed array so a whole row compares at once.
RouteRow CurrentRouteRow()
{
    RouteRow row{};
    std::copy(std::begin(g_inputRouteTables.m_currentRow), std::end(g_inputRouteTables.m_currentRow),
              row.begin());
    return row;
}

TEST_F(SpeakerGroupsTest, InputRouteStartsOnVariantSixWithTheFirstTypeZeroRow)
{
    EXPECT_EQ(g_inputRouteTables.m_nVariant, ROUTE_DEFAULT_VARIANT);
    EXPECT_EQ(CurrentRouteRow(), (RouteRow{0, 1, 1, 1, 1, 1, 1}));
}

// Select copies one table row into m_currentRow and leaves m_nVariant as set. It returns 1 in the
// cases for variants 0, 3 and 4 and 0 for variants 5 and 6. The valid row count depends on the
// type: type 0 accepts row 5 but not 6, type 1 row 4 but not 5, and type 2 row 3 but not 4.
TEST_F(SpeakerGroupsTest, InputRouteSelectCopiesTheRowAndReportsWhetherItWasTheStoredVariant)
{
    constexpr RouteRow kStartRow{0, 1, 1, 1, 1, 1, 1};
    const struct {
        int variant, type, row;
        int result;
        RouteRow current;
    } cases[] = {
        {6, 0, 5, 0, {1, 0, 1, 1, 1, 0, 1}},
        {6, 1, 3, 0, {1, 0, 0, 0, 1, 0, 1}},
        {3, 2, 3, 1, {1, 0, 0, 0, 0, 0, 1}},
        {0, 1, 0, 1, {0, 1, 1, 1, 1, 0, 1}},
        {4, 1, 4, 1, {1, 0, 1, 1, 0, 0, 1}},
        // Types and rows without a table row change nothing.
        {6, 3, 0, 0, kStartRow},
        {6, -1, 0, 0, kStartRow},
        {6, 0, 6, 0, kStartRow},
        {5, 1, 5, 0, kStartRow},
        {4, 2, 4, 0, kStartRow},
        {6, 0, -1, 0, kStartRow},
    };
    for (const auto& c : cases) {
        // The reset puts kStartRow back before each case, so a refused Select is expected to leave
        // exactly that row.
        ResetInputRouteTables();
        g_inputRouteTables.m_nVariant = c.variant;
        EXPECT_EQ(g_inputRouteTables.Select(c.type, c.row), c.result) << c.type << "/" << c.row;
        EXPECT_EQ(CurrentRouteRow(), c.current) << c.type << "/" << c.row;
        EXPECT_EQ(g_inputRouteTables.m_nVariant, c.variant);
    }
}

}  // namespace
