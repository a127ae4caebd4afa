// The small shared helpers: radix text, delay text, the link's flag reset,
// pictures as images, and the shared texts.
#include "KTVCommand.h"
#include "Language.h"
#include "LinkTexts.h"
#include "SharedTexts.h"
#include "ShellGlobals.h"
#include "Skins.h"
#include "StdAfx.h"
#include "TextFields.h"

#include <gtest/gtest.h>

namespace {
class SharedHelpers : public ::testing::Test {
protected:
    // Undoes the shared start-up objects a helper created, so the image loads do not carry into
    // later tests.
    ~SharedHelpers() override { ResetSharedStartUpObjects(); }
};
} // namespace

// Negative values in hex and binary show the 32-bit two's-complement bits, negative decimal keeps
// a sign, only hex is padded to four digits, and a radix outside 2 to 36 gives empty text.
TEST_F(SharedHelpers, FormatRadixWritesUpperCaseDigitsAndPadsHexToFour)
{
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {255, 16, "00FF"},   {-1, 16, "FFFFFFFF"}, {-12, 10, "-12"},  {10, 2, "1010"},
        {0, 16, "0000"},     {4096, 16, "1000"},   {65536, 16, "10000"}, {26, 36, "Q"},
        {-1, 2, "11111111111111111111111111111111"}, {7, 8, "7"},  {0, 10, "0"},
        {5, 1, ""},          {5, 37, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " radix " << c.radix);
        EXPECT_EQ(FormatRadix(c.value, c.radix).toStdString(), c.text);
    }
}

TEST_F(SharedHelpers, FormatDelayTextGivesTheIntervalInSecondsWithSixDecimals)
{
    struct Case {
        int64_t frequency;
        int64_t interval;
        const char* text;
    };
    // Seconds are interval divided by frequency: 1500 ticks at 1000 per second is 1.5, and
    // 20000000 at 1e9 is 0.02; the text ends with a space.
    const Case cases[] = {
        {1000, 1500, "延时(秒)=1.500000 "},
        {1000000000, 20000000, "延时(秒)=0.020000 "},
        {1000, 0, "延时(秒)=0.000000 "},
    };
    for (const Case& c : cases) {
        // FormatDelayText divides by this global tick rate; the tick count is passed through the
        // pointer.
        g_perfFreq = c.frequency;
        EXPECT_EQ(FormatDelayText(&c.interval), QString::fromUtf8(c.text));
    }
}

TEST_F(SharedHelpers, ClearCommFlagsAlsoClearsBothCounters)
{
    // Every flag is set to a nonzero value, so the check shows each one was cleared.
    for (auto& flag : g_commFlags)
        flag = 0xFF;
    ClearCommFlags();
    for (int i = 0; i < COMM_FLAG_COUNT; ++i)
        EXPECT_EQ(g_commFlags[i], 0) << i;
}

TEST_F(SharedHelpers, LoadResourceImageGivesAPngOfThatTypeAndLeavesOutAloneOtherwise)
{
    // The input-mode selector's connector panel.
    constexpr unsigned kPanel = 654;
    std::unique_ptr<QImage> image;
    ASSERT_TRUE(LoadResourceImage(kPanel, "png", &image));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(860, 175));

    // The high 16 bits of an id are not part of it.
    std::unique_ptr<QImage> high;
    EXPECT_TRUE(LoadResourceImage(0x10000u | kPanel, "png", &high));

    // Finds the lowest id from 1 up that has no PNG skin, to ask for a resource that does not
    // exist.
    int missing = 1;
    while (FindPngSkin(missing))
        ++missing;
    // The catalogue's first entry is asserted to have no PNG skin, so it serves as an id that has
    // only a bitmap.
    const auto bitmap = static_cast<unsigned>(SkinCatalogue().front().id);
    ASSERT_EQ(FindPngSkin(static_cast<int>(bitmap)), nullptr);
    // Its address must survive every refused load, showing that a failure never replaces the
    // output pointer.
    auto untouched = std::make_unique<QImage>(3, 3, QImage::Format_ARGB32);
    QImage* before = untouched.get();
    // No resource of that id, a bitmap asked for as a PNG, another type, none.
    const struct {
        unsigned id;
        const char* type;
    } refused[] = {{static_cast<unsigned>(missing), "png"}, {bitmap, "png"}, {kPanel, "bmp"}, {kPanel, ""}};
    for (const auto& r : refused) {
        EXPECT_FALSE(LoadResourceImage(r.id, r.type, &untouched)) << r.id << " " << r.type;
        EXPECT_EQ(untouched.get(), before);
    }
}

// Each pointer must hold exactly these words; the link texts then pick the Chinese or English one
// by g_bChinese.
TEST(SharedTexts, HoldTheProgramsWordsOnceForEveryTableThatShowsThem)
{
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {g_strProductName, "RVT 48250 C"},
        {g_strPromptCn, "提示"},
        {g_strPromptEn, "Prompting"},
        {g_strWarningCn, "警告"},
        {g_strWarningEn, "Warning"},
        {g_strConnectedCn, "已连接设备"},
        {g_strConnectedEn, "Connected device"},
        {g_strNotConnectedCn, "未连接设备"},
        {g_strNotConnectedEn, "Not connected devices"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, c.words);
    // The product name has no second copy: the model's and the control
    // panel's names are the same text.
    EXPECT_EQ(g_strModelName, g_strProductName);
    EXPECT_STREQ(g_strProductTitle, g_strProductName);
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        EXPECT_EQ(LinkTextOf(LinkText::Connected), QString::fromUtf8(chinese ? g_strConnectedCn : g_strConnectedEn));
        EXPECT_EQ(LinkTextOf(LinkText::NotConnected),
                  QString::fromUtf8(chinese ? g_strNotConnectedCn : g_strNotConnectedEn));
    }
    // Restored so later tests start in English.
    g_bChinese = 0;
}
