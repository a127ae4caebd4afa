// The program's settings: one INI file in the user's config folder
// ($XDG_CONFIG_HOME/rvt48250c/rvt48250c.ini). Each registry subkey of the
// original is a group of that name.
#pragma once

#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> OpenSettings();
