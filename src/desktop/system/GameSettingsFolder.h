#pragma once
// The game's folder among the player's own settings, where the choice of
// keys is kept.

#include <QString>

// $XDG_CONFIG_HOME/veltrix, or ~/.config/veltrix when XDG_CONFIG_HOME is
// unset, empty or not an absolute path (the same rule as GameDataFolder's).
// %APPDATA%\Veltrix on Windows, beside the saved games and the table. One
// source file for each system.
QString GameSettingsFolder();
