// The master strip shows a level only within its range.
#include "GainDlg.h"

#include "TestReset.h"

#include <gtest/gtest.h>

namespace {

class GainDlg : public StartUpTest {
protected:
    CGainDlg strip{nullptr};
};

TEST_F(GainDlg, LevelIsKeptWithinTheRange)
{
    strip.SetLevelRange(0, 66, false);
    const struct {
        int given;
        int shown;
    } cases[] = {{-1, 0}, {0, 0}, {60, 60}, {66, 66}, {67, 66}, {255, 66}};
    for (const auto& c : cases) {
        strip.SetLevel(c.given);
        EXPECT_EQ(strip.GetLevel(), c.shown) << c.given;
    }
    // A narrower range brings the shown level into it.
    strip.SetLevelRange(0, 10, false);
    EXPECT_EQ(strip.GetLevel(), 10);
}

TEST_F(GainDlg, UnitListSelectsOnlyAnExistingUnit)
{
    strip.AddUnitText(QStringLiteral("ms"));
    strip.SelectUnit(1);
    EXPECT_EQ(strip.UnitSel(), -1);
    strip.SelectUnit(0);
    EXPECT_EQ(strip.UnitSel(), 0);
}

} // namespace
