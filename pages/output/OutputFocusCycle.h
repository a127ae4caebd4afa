// The order in which Enter and Tab walk the output page's numeric edits, and
// what each step marks: a band row, a crossover corner, or nothing. Plain
// rules over control ids, so the page only moves the focus.
#pragma once

#include <functional>
#include <optional>

class OutputFocusCycle {
public:
    // Edit ids of band b (0..30), the page gain, the crossover and delays.
    static constexpr int kFreqEdit = 5200;
    static constexpr int kQEdit = 4500;
    static constexpr int kGainEdit = 5000;
    static constexpr int kBands = 31;
    static constexpr int kPageGain = 4002;
    static constexpr int kHpfFreq = 1004;
    static constexpr int kLpfFreq = 1005;
    static constexpr int kDelayMs = 4010;
    static constexpr int kDelayCm = 4011;
    static constexpr int kDelayInch = 4012;
    // What BeginKeyNavigation starts from: the step before the first band edit.
    static constexpr int kGraphicStart = kGainEdit - 1;
    static constexpr int kParametricStart = kFreqEdit - 1;

    enum class Mark { None, Band, HighPass, LowPass, ClearBand };
    struct Step {
        int edit;
        Mark mark;
        int band;   // Mark::Band only
        bool operator==(const Step&) const = default;
    };
    // Whether an edit can take the focus; the walk passes over the others.
    using Shown = std::function<bool(int edit)>;

    // Forward (Tab, Enter in graphic mode), backward, and Enter in
    // parametric mode (frequency, Q, gain of one band, then the next band).
    // Nothing for an id outside the cycle of the mode.
    static std::optional<Step> Next(int id, bool graphic, const Shown& shown);
    static std::optional<Step> Previous(int id, bool graphic, const Shown& shown);
    static std::optional<Step> Pair(int id, bool graphic, const Shown& shown);

    // The band of a band edit id, or -1.
    static int BandOfEdit(int id);

private:
    static std::optional<Step> NextOnce(int id, bool graphic);
    static std::optional<Step> PreviousOnce(int id, bool graphic);
    // Repeats one-step moves from first until an edit that is shown.
    static std::optional<Step> Skip(std::optional<Step> first, bool graphic, const Shown& shown,
                                    std::optional<Step> (*move)(int, bool));
};
