/*
 * Works out each step of the focus walk from control ids alone. NextOnce and PreviousOnce each
 * take one step: through a band row by id+1 or id-1, from the last gain edit into the extras, and
 * from the last extra back to the first band. Skip repeats that step past edits the Shown callback
 * rejects. Next, Previous and Pair are the entries the page calls; Pair adds the parametric
 * frequency, Q, gain order.
 */
#include "BandFocusCycle.h"

namespace {
using Step = BandFocusCycle::Step;
using Mark = BandFocusCycle::Mark;

bool IsCorner(Mark mark)
{
    return mark == Mark::HighPass || mark == Mark::LowPass;
}
} // namespace

// Rows are tried in frequency, Q, gain order. With a gain row of 300..309, id 305 gives band 5; an
// id in no row gives -1.
int BandFocusCycle::BandOfEdit(int id) const
{
    for (int first : {m_freq, m_q, m_gain})
        if (InRow(id, first))
            return id - first;
    return -1;
}

int BandFocusCycle::ExtraIndex(int id) const
{
    for (int k = 0; k < static_cast<int>(m_extras.size()); ++k)
        if (m_extras[k].edit == id)
            return k;
    return -1;
}

// A None extra becomes ClearBand only when the walk leaves a HighPass or LowPass extra. Coming
// from a band edit, from is no extra, so the extra's own mark stands.
Step BandFocusCycle::ExtraStep(int k, int from) const
{
    const Extra& to = m_extras[k];
    const int left = ExtraIndex(from);
    const bool leavesCorner = left >= 0 && IsCorner(m_extras[left].mark);
    return {to.edit, to.mark == Mark::None && leavesCorner ? Mark::ClearBand : to.mark, 0};
}

// Take rows 100..109, 200..209 and 300..309. Then 309 goes to the first extra or, with none, to
// 300 or 100 by mode. 299 and 300..308 step to the next id in both modes. In parametric mode 109
// goes to 200, 209 to 300 and 99 to 100.
std::optional<Step> BandFocusCycle::NextOnce(int id, bool graphic) const
{
    const int extras = static_cast<int>(m_extras.size());
    if (const int k = ExtraIndex(id); k >= 0)
        return k + 1 < extras ? ExtraStep(k + 1, id) : FirstBand(graphic);
    if (id == m_gain + m_last)
        return extras > 0 ? ExtraStep(0, id) : FirstBand(graphic);
    if (id == Start(true) || (id >= m_gain && id < m_gain + m_last))
        return BandStep(id + 1);
    if (graphic)
        return std::nullopt;
    if (id == m_freq + m_last)
        return BandStep(m_q);
    if (id == m_q + m_last)
        return BandStep(m_gain);
    if (id == Start(false) || InRow(id, m_freq) || InRow(id, m_q))
        return BandStep(id + 1);
    return std::nullopt;
}

std::optional<Step> BandFocusCycle::PreviousOnce(int id, bool graphic) const
{
    const int extras = static_cast<int>(m_extras.size());
    if (const int k = ExtraIndex(id); k >= 0)
        return k > 0 ? ExtraStep(k - 1, id) : BandStep(m_gain + m_last);
    // Back from the first band edit of the cycle: the last of the page's own edits.
    const Step wrap = extras > 0 ? ExtraStep(extras - 1, id) : BandStep(m_gain + m_last);
    if (graphic) {
        if (id == m_gain)
            return wrap;
        if (InRow(id, m_gain))
            return BandStep(id - 1);
        return std::nullopt;
    }
    if (id == m_q)
        return BandStep(m_freq + m_last);
    if (id == m_gain)
        return BandStep(m_q + m_last);
    if (id == m_freq)
        return wrap;
    if (InRow(id, m_freq) || InRow(id, m_q) || InRow(id, m_gain))
        return BandStep(id - 1);
    return std::nullopt;
}

// An empty Shown counts every edit as shown. After eight hops the step is returned even if its
// edit is hidden.
std::optional<Step> BandFocusCycle::Skip(std::optional<Step> step, bool graphic, const Shown& shown, Move move) const
{
    // Hidden edits come in short runs (the output page's gain and delays);
    // a walk over nothing but hidden edits stops after a few hops.
    constexpr int kMaxHops = 8;
    for (int hop = 0; step && shown && !shown(step->edit) && hop < kMaxHops; ++hop) {
        const Mark passed = step->mark;
        step = (this->*move)(step->edit, graphic);
        // A corner passed over still leaves no band marked.
        if (step && step->mark == Mark::None && passed == Mark::ClearBand)
            step->mark = Mark::ClearBand;
    }
    return step;
}

std::optional<Step> BandFocusCycle::Next(int id, bool graphic, const Shown& shown) const
{
    return Skip(NextOnce(id, graphic), graphic, shown, &BandFocusCycle::NextOnce);
}

std::optional<Step> BandFocusCycle::Previous(int id, bool graphic, const Shown& shown) const
{
    return Skip(PreviousOnce(id, graphic), graphic, shown, &BandFocusCycle::PreviousOnce);
}

// With the rows above, 103 goes to 203, 203 to 303 and 303 to 104. These direct steps skip the
// Shown check; the last gain edit and all graphic moves go through Next.
std::optional<Step> BandFocusCycle::Pair(int id, bool graphic, const Shown& shown) const
{
    if (!graphic) {
        if (InRow(id, m_freq))
            return BandStep(m_q + id - m_freq);
        if (InRow(id, m_q))
            return BandStep(m_gain + id - m_q);
        if (id >= m_gain && id < m_gain + m_last)
            return BandStep(m_freq + id - m_gain + 1);
    }
    return Next(id, graphic, shown);
}
