// Enter and Tab walk a page's edits in one fixed order per equaliser mode,
// marking the band or corner they arrive at, and pass over edits that cannot
// take the focus: the output page's band rows and own edits, and the input
// page's fifteen bands alone.
#include "BandFocusCycle.h"

#include "InPutDlg.h"
#include "OutputDlg.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using C = BandFocusCycle;
using Mark = C::Mark;
using Step = C::Step;

// Every edit counts as shown, so these cases test the order alone.
const C::Shown kAllShown = [](int) { return true; };

// One case: a label, the member to call (Next, Previous or Pair) through a member-function
// pointer, the starting edit, whether the page is in graphic mode, and the expected step. An empty
// step means the start is outside the cycle.
struct Case {
    const char* what;
    std::optional<Step> (C::*move)(int, bool, const C::Shown&) const;
    int from;
    bool graphic;
    std::optional<Step> to;
};

void ExpectSteps(const C& cycle, std::span<const Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The member pointer is called on the cycle under test, and every call uses the all-shown
        // predicate.
        const auto got = (cycle.*c.move)(c.from, c.graphic, kAllShown);
        // ASSERT returns from the helper on a presence mismatch, so *got is never read when it is
        // empty.
        ASSERT_EQ(got.has_value(), c.to.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.to);
        }
    }
}

TEST(BandFocusCycle, EachKeyLeadsToTheEditAndMarkOfTheOutputPagesCycle)
{
    // A step carries the edit to focus, the mark to set and a band number, which is the edit's
    // offset within its row. For example 5207 is band 7, and going back from the page gain to 5030
    // gives band 30. In graphic mode the frequency edits are outside the cycle and Pair behaves
    // like Next.
    const Case cases[] = {
        {"page gain to high-pass", &C::Next, 4002, false, Step{1004, Mark::HighPass, 0}},
        {"high-pass to low-pass", &C::Next, 1004, true, Step{1005, Mark::LowPass, 0}},
        {"low-pass clears the band", &C::Next, 1005, false, Step{4010, Mark::ClearBand, 0}},
        {"inch to first frequency", &C::Next, 4012, false, Step{5200, Mark::Band, 0}},
        {"inch to first gain (graphic)", &C::Next, 4012, true, Step{5000, Mark::Band, 0}},
        {"graphic start", &C::Next, 4999, true, Step{5000, Mark::Band, 0}},
        {"parametric start", &C::Next, 5199, false, Step{5200, Mark::Band, 0}},
        {"last frequency to first Q", &C::Next, 5230, false, Step{4500, Mark::Band, 0}},
        {"last Q to first gain", &C::Next, 4530, false, Step{5000, Mark::Band, 0}},
        {"last gain to page gain", &C::Next, 5030, true, Step{4002, Mark::None, 0}},
        {"frequency in graphic mode", &C::Next, 5210, true, std::nullopt},
        {"not an edit", &C::Next, 1976, false, std::nullopt},
        {"back from page gain", &C::Previous, 4002, true, Step{5030, Mark::Band, 30}},
        {"back from high-pass", &C::Previous, 1004, false, Step{4002, Mark::ClearBand, 0}},
        {"back from first gain (graphic)", &C::Previous, 5000, true, Step{4012, Mark::None, 0}},
        {"back from first Q", &C::Previous, 4500, false, Step{5230, Mark::Band, 30}},
        {"back from first gain", &C::Previous, 5000, false, Step{4530, Mark::Band, 30}},
        {"back from first frequency", &C::Previous, 5200, false, Step{4012, Mark::None, 0}},
        {"pair: frequency to Q", &C::Pair, 5207, false, Step{4507, Mark::Band, 7}},
        {"pair: Q to gain", &C::Pair, 4507, false, Step{5007, Mark::Band, 7}},
        {"pair: gain to next frequency", &C::Pair, 5007, false, Step{5208, Mark::Band, 8}},
        {"pair: last gain goes on", &C::Pair, 5030, false, Step{4002, Mark::None, 0}},
        {"pair in graphic mode is next", &C::Pair, 5007, true, Step{5008, Mark::Band, 8}},
    };
    ExpectSteps(COutputDlg::KeyCycle(), cases);
}

TEST(BandFocusCycle, TheInputPagesCycleWrapsWithinItsFifteenBands)
{
    // The input page has fifteen bands per row: frequencies 3550..3564, Q 3600..3614 and gains
    // 3650..3664. 3570 lies past band 14, so Next finds nothing. In graphic mode the gains wrap
    // among themselves.
    const Case cases[] = {
        {"graphic: last gain to first gain", &C::Next, 3664, true, Step{3650, Mark::Band, 0}},
        {"graphic: gain to next gain", &C::Next, 3653, true, Step{3654, Mark::Band, 4}},
        {"graphic: back from first gain", &C::Previous, 3650, true, Step{3664, Mark::Band, 14}},
        {"graphic start", &C::Next, 3649, true, Step{3650, Mark::Band, 0}},
        {"parametric start", &C::Next, 3549, false, Step{3550, Mark::Band, 0}},
        {"last frequency to first Q", &C::Next, 3564, false, Step{3600, Mark::Band, 0}},
        {"last gain to first frequency", &C::Next, 3664, false, Step{3550, Mark::Band, 0}},
        {"back from first frequency", &C::Previous, 3550, false, Step{3664, Mark::Band, 14}},
        {"back from first Q", &C::Previous, 3600, false, Step{3564, Mark::Band, 14}},
        {"a hidden band is outside", &C::Next, 3570, false, std::nullopt},
        {"pair: frequency to Q", &C::Pair, 3552, false, Step{3602, Mark::Band, 2}},
        {"pair: gain to next frequency", &C::Pair, 3652, false, Step{3553, Mark::Band, 3}},
        {"pair: last gain to first frequency", &C::Pair, 3664, false, Step{3550, Mark::Band, 0}},
    };
    ExpectSteps(CInPutDlg::KeyCycle(), cases);
}

TEST(BandFocusCycle, HiddenEditsArePassedOverAndAFullTurnComesBack)
{
    const C& cycle = COutputDlg::KeyCycle();
    // The page gain and the delays are hidden on the page.
    const std::set<int> hidden{4002, 4010, 4011, 4012};
    // The predicate hides exactly the ids in the set, so any id arriving from Next must not be in
    // it.
    const C::Shown shown = [&](int id) { return !hidden.contains(id); };

    // With the page gain and delays hidden, the last gain wraps straight to the high-pass edit,
    // and the low-pass edit skips 4010..4012 to reach the first frequency.
    EXPECT_EQ(cycle.Next(5030, true, shown), (Step{1004, Mark::HighPass, 0}));
    EXPECT_EQ(cycle.Next(1005, false, shown), (Step{5200, Mark::Band, 0}));
    EXPECT_EQ(cycle.Previous(1004, true, shown), (Step{5030, Mark::Band, 30}));

    for (const bool graphic : {false, true}) {
        SCOPED_TRACE(graphic);
        int id = graphic ? 5000 : 5200;
        const int start = id;
        // Parametric mode has three rows of 31 bands (93 edits), graphic mode one row of 31, and
        // each adds the two crossover edits. Exactly that many Next calls must return to the
        // start, visiting each edit once.
        const int length = (graphic ? 31 : 93) + 2;   // the bands and the two crossover edits
        std::set<int> visited;
        for (int i = 0; i < length; ++i) {
            const auto next = cycle.Next(id, graphic, shown);
            ASSERT_TRUE(next);
            EXPECT_FALSE(hidden.contains(next->edit));
            visited.insert(next->edit);
            // Backward undoes forward.
            EXPECT_EQ(cycle.Previous(next->edit, graphic, shown)->edit, id);
            id = next->edit;
        }
        EXPECT_EQ(id, start);
        EXPECT_EQ(visited.size(), size_t(length));
    }
}

} // namespace
