// The program's settings: one INI file in the user's config folder
// ($XDG_CONFIG_HOME/rvt48250c/rvt48250c.ini). Each registry subkey of the
// original is a group of that name.
#pragma once

#include <QSettings>

#include <cstdint>
#include <memory>

std::unique_ptr<QSettings> OpenSettings();

// A byte setting ("Group/Key"), written in decimal or with a 0x prefix; a
// missing or unusable value gives the default.
uint8_t ReadByteSetting(const QString& key, uint8_t defaultValue);
