#include "TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, ChineseNamesRoundTripThroughGbk)
{
    const std::string name = "前置左高频";
    const std::string gbk = Utf8ToGbk(name);
    EXPECT_EQ(gbk.size(), 10u) << "two bytes per Chinese character";
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xC7);
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xB0);
    EXPECT_EQ(GbkToUtf8(gbk), name);
    EXPECT_EQ(Utf8ToGbk("Custom"), "Custom");
}

TEST(TextCodec, BrokenBytesAreMarkedNotDropped)
{
    // A lone lead byte of a double-byte character, as a cut field may end.
    EXPECT_EQ(GbkToUtf8(std::string("AB\xC7", 3)), "AB?");
    EXPECT_EQ(Utf8ToGbk(std::string("x\xFFy", 3)), "x?y");
}
