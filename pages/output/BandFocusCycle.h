// The order in which Enter and Tab walk a page's numeric edits: the band
// rows' frequency edits, Q edits and gain edits, then the page's own edits
// after the gain row, and round again; and what each step marks: a band, a
// crossover corner, or nothing. In graphic mode only the gain row and the
// page's own edits take part. Plain rules over control ids, so the page only
// moves the focus. The pages differ only in the data they give.
#pragma once

#include <functional>
#include <optional>
#include <span>

class BandFocusCycle {
public:
    enum class Mark { None, Band, HighPass, LowPass, ClearBand };
    struct Step {
        int edit;
        Mark mark;
        int band;   // Mark::Band only
        bool operator==(const Step&) const = default;
    };
    // One of the page's own edits after the gain row, and what arriving at it
    // marks: a crossover corner or nothing. Leaving a corner for an edit that
    // marks nothing clears the band selection.
    struct Extra {
        int edit;
        Mark mark;
    };
    // Whether an edit can take the focus; the walk passes over the others.
    using Shown = std::function<bool(int edit)>;

    // The first ids of the frequency, Q and gain rows, the bands the walk
    // covers, and the page's own edits in walking order (none on a page
    // without them).
    constexpr BandFocusCycle(int freqFirst, int qFirst, int gainFirst, int bands, std::span<const Extra> extras)
        : m_freq(freqFirst), m_q(qFirst), m_gain(gainFirst), m_last(bands - 1), m_extras(extras)
    {
    }

    // What a walk begun with no edit focused starts from: the step before
    // the first band's gain edit (graphic) or frequency edit (parametric).
    constexpr int Start(bool graphic) const { return (graphic ? m_gain : m_freq) - 1; }

    // Forward (Tab, Enter in graphic mode), backward, and Enter in
    // parametric mode (frequency, Q, gain of one band, then the next band).
    // Nothing for an id outside the cycle of the mode.
    std::optional<Step> Next(int id, bool graphic, const Shown& shown) const;
    std::optional<Step> Previous(int id, bool graphic, const Shown& shown) const;
    std::optional<Step> Pair(int id, bool graphic, const Shown& shown) const;

    // The band of a band edit id, or -1.
    int BandOfEdit(int id) const;

private:
    using Move = std::optional<Step> (BandFocusCycle::*)(int, bool) const;

    std::optional<Step> NextOnce(int id, bool graphic) const;
    std::optional<Step> PreviousOnce(int id, bool graphic) const;
    // Repeats one-step moves from first until an edit that is shown.
    std::optional<Step> Skip(std::optional<Step> first, bool graphic, const Shown& shown, Move move) const;
    bool InRow(int id, int first) const { return id >= first && id <= first + m_last; }
    Step BandStep(int edit) const { return {edit, Mark::Band, BandOfEdit(edit)}; }
    Step FirstBand(bool graphic) const { return BandStep(graphic ? m_gain : m_freq); }
    int ExtraIndex(int id) const;
    // Arriving at extra k from the edit `from`.
    Step ExtraStep(int k, int from) const;

    int m_freq;
    int m_q;
    int m_gain;
    int m_last;   // the last band of the walk
    std::span<const Extra> m_extras;
};
