#include "Settings.h"

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rvt48250c"),
                                       QStringLiteral("rvt48250c"));
}
