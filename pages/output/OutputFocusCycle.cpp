/*
 * Works out where Enter and Tab move the focus among the output page's numeric edits, using
 * control ids alone. NextOnce and PreviousOnce each make one move: page gain, high-pass, low-pass,
 * three delays, then the band rows (gain only in graphic mode; frequency, Q and gain in parametric
 * mode), and from there back to the page gain. Skip repeats these moves past edits the Shown
 * callback rejects and carries the crossover's ClearBand mark through them. Pair gives parametric
 * Enter its own order, band by band, and otherwise falls back to Next.
 */
#include "OutputFocusCycle.h"

namespace {
using Step = OutputFocusCycle::Step;
using Mark = OutputFocusCycle::Mark;
constexpr int kLastBand = OutputFocusCycle::kBands - 1;

// The range is inclusive, so first = 5000 covers 5000..5030; the three rows (4500.., 5000..,
// 5200..) do not overlap.
bool InRow(int id, int first) { return id >= first && id <= first + kLastBand; }

Step BandStep(int edit)
{
    return {edit, Mark::Band, OutputFocusCycle::BandOfEdit(edit)};
}
}

int OutputFocusCycle::BandOfEdit(int id)
{
    // For example, 4507 lies in the Q row and gives band 7.
    for (int first : {kFreqEdit, kQEdit, kGainEdit})
        if (InRow(id, first))
            return id - first;
    return -1;
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::NextOnce(int id, bool graphic)
{
    switch (id) {
    case kPageGain: return Step{kHpfFreq, Mark::HighPass, 0};
    case kHpfFreq: return Step{kLpfFreq, Mark::LowPass, 0};
    // Leaving the low-pass edit marks ClearBand, so no band or corner stays highlighted on the
    // delays.
    case kLpfFreq: return Step{kDelayMs, Mark::ClearBand, 0};
    case kDelayMs: return Step{kDelayCm, Mark::None, 0};
    case kDelayCm: return Step{kDelayInch, Mark::None, 0};
    case kDelayInch: return BandStep(graphic ? kGainEdit : kFreqEdit);
    // In both modes the last gain edit, 5030, wraps round to the page gain.
    case kGainEdit + kLastBand: return Step{kPageGain, Mark::None, 0};
    default: break;
    }
    // kGraphicStart (4999) and the gain row step forward; in graphic mode every other id ends the
    // walk.
    if (id == kGraphicStart || (id >= kGainEdit && id < kGainEdit + kLastBand))
        return BandStep(id + 1);
    if (graphic)
        return std::nullopt;
    // In parametric mode the rows chain end to start: frequency 5230 goes to Q 4500, and Q 4530
    // goes to gain 5000.
    if (id == kFreqEdit + kLastBand)
        return BandStep(kQEdit);
    if (id == kQEdit + kLastBand)
        return BandStep(kGainEdit);
    if (id == kParametricStart || InRow(id, kFreqEdit) || InRow(id, kQEdit))
        return BandStep(id + 1);
    return std::nullopt;
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::PreviousOnce(int id, bool graphic)
{
    switch (id) {
    // Backward from the page gain goes to the last gain edit, closing the cycle.
    case kPageGain: return BandStep(kGainEdit + kLastBand);
    case kHpfFreq: return Step{kPageGain, Mark::ClearBand, 0};
    case kLpfFreq: return Step{kHpfFreq, Mark::HighPass, 0};
    case kDelayMs: return Step{kLpfFreq, Mark::LowPass, 0};
    case kDelayCm: return Step{kDelayMs, Mark::None, 0};
    case kDelayInch: return Step{kDelayCm, Mark::None, 0};
    default: break;
    }
    if (graphic) {
        // In graphic mode the first gain edit steps back to the inch delay.
        if (id == kGainEdit)
            return Step{kDelayInch, Mark::None, 0};
        if (InRow(id, kGainEdit))
            return BandStep(id - 1);
        return std::nullopt;
    }
    // Parametric row starts step back to the previous row's last edit, and frequency 5200 steps
    // back to the inch delay.
    if (id == kQEdit)
        return BandStep(kFreqEdit + kLastBand);
    if (id == kGainEdit)
        return BandStep(kQEdit + kLastBand);
    if (id == kFreqEdit)
        return Step{kDelayInch, Mark::None, 0};
    if (InRow(id, kFreqEdit) || InRow(id, kQEdit) || InRow(id, kGainEdit))
        return BandStep(id - 1);
    return std::nullopt;
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::Skip(std::optional<Step> step, bool graphic,
                                                             const Shown& shown,
                                                             std::optional<Step> (*move)(int, bool))
{
    // The longest run of hidden edits is the page gain and the three delays.
    constexpr int kMaxHops = 8;
    // The hops stop at a shown edit, a null step, an empty Shown (which counts every edit as
    // shown), or after eight moves.
    for (int hop = 0; step && shown && !shown(step->edit) && hop < kMaxHops; ++hop) {
        const Mark passed = step->mark;
        step = move(step->edit, graphic);
        // A corner passed over still leaves no band marked.
        if (step && step->mark == Mark::None && passed == Mark::ClearBand)
            step->mark = Mark::ClearBand;
    }
    return step;
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::Next(int id, bool graphic, const Shown& shown)
{
    return Skip(NextOnce(id, graphic), graphic, shown, &NextOnce);
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::Previous(int id, bool graphic, const Shown& shown)
{
    return Skip(PreviousOnce(id, graphic), graphic, shown, &PreviousOnce);
}

std::optional<OutputFocusCycle::Step> OutputFocusCycle::Pair(int id, bool graphic, const Shown& shown)
{
    if (!graphic) {
        // For a band b: frequency b goes to Q b, Q b to gain b, and gain b to frequency b + 1, so
        // 5203 → 4503 → 5003 → 5204. These direct moves ignore shown; the last gain edit falls
        // through to Next.
        if (InRow(id, kFreqEdit))
            return BandStep(kQEdit + id - kFreqEdit);
        if (InRow(id, kQEdit))
            return BandStep(kGainEdit + id - kQEdit);
        if (id >= kGainEdit && id < kGainEdit + kLastBand)
            return BandStep(kFreqEdit + id - kGainEdit + 1);
    }
    return Next(id, graphic, shown);
}
