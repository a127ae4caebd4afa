/*
 * Opens the program's INI settings and reads byte values from them.
 */
#include "Settings.h"

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rvt48250c"),
                                       QStringLiteral("rvt48250c"));
}

uint8_t ReadByteSetting(const QString& key, uint8_t defaultValue)
{
    const QString text = OpenSettings()->value(key).toString();
    bool ok = false;
    // Base 0 reads "0x1F" and "31" both as 31; a negative, non-numeric or over-255 value gives the
    // default.
    const int value = text.trimmed().toInt(&ok, 0);
    return ok && value >= 0 && value <= 0xFF ? static_cast<uint8_t>(value) : defaultValue;
}
