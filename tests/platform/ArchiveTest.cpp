/*
 * Checks that CArchive writes values as little-endian bytes and reads them back. It also checks
 * the variable-width length prefix for strings and counts, and that a short input fails without
 * reading past its end. Each test fills a writing archive, compares its Data() with exact bytes,
 * then reads those bytes back through a second archive built from them.
 */
#include "Archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Archive, ValuesRoundTripLittleEndian)
{
    CArchive out;
    out << uint8_t{0xAB} << uint16_t{0x1234} << int32_t{-2} << uint32_t{0xDEADBEEF} << 1.5f << -0.25;
    // The float 1.5f is IEEE 0x3FC00000 and the double -0.25 is 0xBFD0000000000000; each is stored
    // lowest byte first, like the integers before them.
    const std::vector<uint8_t> expected{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
                                        0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xD0, 0xBF};
    EXPECT_EQ(out.Data(), expected);

    CArchive in(out.Data());
    uint8_t b;
    uint16_t w;
    int32_t i;
    uint32_t u;
    float f;
    double d;
    in >> b >> w >> i >> u >> f >> d;
    EXPECT_FALSE(in.IsFailed());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0xDEADBEEF);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
}

TEST(Archive, StringLengthPrefixGrowsWithTheString)
{
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // Lengths up to 254 take one byte. Lengths from 255 up to 0xFFFD take 0xFF and then 16 bits.
    // 0x10000 takes 0xFF, then the 16-bit 0xFFFF escape, then 32 bits.
    const Case cases[] = {
        {0, {0x00}},
        {5, {0x05}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string s(c.length, 'x');
        CArchive out;
        out << s;
        const std::vector<uint8_t> prefix(out.Data().begin(), out.Data().begin() + c.prefix.size());
        EXPECT_EQ(prefix, c.prefix) << c.length;
        // The whole output is the prefix followed by the raw bytes, with no terminator.
        EXPECT_EQ(out.Data().size(), c.prefix.size() + c.length);
        CArchive in(out.Data());
        std::string back;
        in >> back;
        EXPECT_EQ(back, s);
        EXPECT_FALSE(in.IsFailed());
    }
}

TEST(Archive, TruncatedInputFailsWithoutReadingPastTheEnd)
{
    // A string that claims 200 bytes but carries 3.
    CArchive in(std::vector<uint8_t>{200, 'a', 'b', 'c'});
    // Starts as "old" so the check below shows that a failed read clears the string instead of
    // leaving it as it was.
    std::string s = "old";
    in >> s;
    EXPECT_TRUE(in.IsFailed());
    EXPECT_TRUE(s.empty());

    CArchive shortInt(std::vector<uint8_t>{1, 2});
    uint32_t v = 99;
    shortInt >> v;
    EXPECT_TRUE(shortInt.IsFailed());
    // A failed read zeroes its target.
    EXPECT_EQ(v, 0u);
    // Once failed, later reads fail too, even where bytes would remain.
    uint8_t b = 5;
    shortInt >> b;
    EXPECT_EQ(b, 0);
}

TEST(Archive, CountsUseSixteenBitsUntilTheEscape)
{
    CArchive out;
    out.WriteCount(3);
    out.WriteCount(0x12345);
    // Three is written as two bytes, 03 00. 0x12345 does not fit, so it is written as the FF FF
    // escape followed by its 32-bit value.
    EXPECT_EQ(out.Data(), (std::vector<uint8_t>{3, 0, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}));
    CArchive in(out.Data());
    EXPECT_EQ(in.ReadCount(), 3u);
    EXPECT_EQ(in.ReadCount(), 0x12345u);
    EXPECT_FALSE(in.IsFailed());
}
