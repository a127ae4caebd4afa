// The control panel's access code. Only a salted, slowly derived hash of it is
// kept, in the settings (group Access); no code is built into the program, so
// with none configured every entry is refused. Entries are compared in
// constant time, and after kMaxFailures wrong entries in a row every entry is
// refused for kPause, right or wrong. Window thread only.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

class AccessCode {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxFailures = 3;
    static constexpr std::chrono::seconds kPause{30};

    enum class Answer { Accepted, Refused, Paused };

    // Two lower-case letters and four digits.
    static bool IsWellFormed(const QString& code);
    // Stores a new salt and the hash of a well-formed code; false otherwise.
    static bool Configure(const QString& code);
    static bool IsConfigured();
    static Answer Check(const QString& entered);

    // The time the pause is measured by; tests move it on. Empty: the clock.
    static void SetClock(std::function<Clock::time_point()> now);
    // No failures counted, no pause running.
    static void ResetFailures();
};
