/*
 * Stores the access code as a hex-encoded random salt and a PBKDF2 hash in the settings, and
 * checks entries against them. Configure writes both values and IsConfigured looks for both. Check
 * derives the entered code with the stored salt and compares the result in constant time. The
 * failure count and the pause are file-level state shared by Check, ResetFailures and SetClock, so
 * every caller sees the same count.
 */
#include "AccessCode.h"

#include "Settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace {

const QString kSaltKey = QStringLiteral("Access/Salt");
const QString kHashKey = QStringLiteral("Access/Hash");
constexpr int kSaltBytes = 16;
// Enough to make each guess cost time; a six-character code has few values.
constexpr int kIterations = 20000;

// Empty unless SetClock was given a function; Now falls back to the steady clock.
std::function<AccessCode::Clock::time_point()> g_now;
int g_nFailures = 0;
std::optional<AccessCode::Clock::time_point> g_pauseEnd;

AccessCode::Clock::time_point Now()
{
    return g_now ? g_now() : AccessCode::Clock::now();
}

// PBKDF2 with HMAC-SHA-256, one output block.
QByteArray Derive(const QByteArray& code, const QByteArray& salt)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, code);
    // The salt is followed by block index 1 as a four-byte big-endian integer, the first PBKDF2
    // block. Only that block is taken, so the key is 32 bytes, the SHA-256 output size.
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // Each round MACs the previous round's output and XORs it into the result, so there are
    // kIterations rounds counting the first.
    for (int i = 1; i < kIterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = static_cast<char>(out[k] ^ u[k]);
    }
    return out;
}

bool EqualInConstantTime(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch returns at once. Equal lengths always walk every byte, so the time does
    // not depend on where the bytes first differ.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

bool AccessCode::IsWellFormed(const QString& code)
{
    static const QRegularExpression form(QStringLiteral("^[a-z]{2}[0-9]{4}$"));
    return form.match(code).hasMatch();
}

bool AccessCode::Configure(const QString& code)
{
    if (!IsWellFormed(code))
        return false;
    // Sixteen fresh bytes from the system generator on each Configure, so storing the same code
    // twice gives different hashes.
    QByteArray salt(kSaltBytes, '\0');
    for (char& c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->setValue(kSaltKey, QString::fromLatin1(salt.toHex()));
    settings->setValue(kHashKey, QString::fromLatin1(Derive(code.toUtf8(), salt).toHex()));
    return true;
}

bool AccessCode::IsConfigured()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // Both values must be non-empty; without them Check refuses every entry as well.
    return !settings->value(kSaltKey).toString().isEmpty() && !settings->value(kHashKey).toString().isEmpty();
}

AccessCode::Answer AccessCode::Check(const QString& entered)
{
    if (g_pauseEnd) {
        if (Now() < *g_pauseEnd)
            return Answer::Paused;
        // Once the pause is over, the count starts again from zero, so kMaxFailures more wrong
        // entries are needed for the next pause.
        g_pauseEnd.reset();
        g_nFailures = 0;
    }
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QByteArray salt = QByteArray::fromHex(settings->value(kSaltKey).toString().toLatin1());
    const QByteArray stored = QByteArray::fromHex(settings->value(kHashKey).toString().toLatin1());
    // With no salt or no hash stored, nothing is derived and the entry counts as a failure,
    // towards the pause too.
    const bool match = !salt.isEmpty() && !stored.isEmpty() &&
                       EqualInConstantTime(Derive(entered.toUtf8(), salt), stored);
    if (match) {
        g_nFailures = 0;
        return Answer::Accepted;
    }
    // With kMaxFailures 3 and kPause 30 s, a third wrong entry in a row at time t makes every
    // Check return Paused until t + 30 s.
    if (++g_nFailures >= kMaxFailures)
        g_pauseEnd = Now() + kPause;
    return Answer::Refused;
}

void AccessCode::SetClock(std::function<Clock::time_point()> now)
{
    g_now = std::move(now);
}

void AccessCode::ResetFailures()
{
    g_nFailures = 0;
    g_pauseEnd.reset();
}
