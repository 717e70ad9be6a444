#pragma once
// The game's folder among the player's own data, shared by the saved games
// and the high-score table so that both follow one rule.

#include <QString>

// $XDG_DATA_HOME/veltrix, or ~/.local/share/veltrix when XDG_DATA_HOME is
// unset, empty or not an absolute path (a relative one would be taken from
// the current directory, which the start command makes the installed data
// folder). %APPDATA%\Veltrix on Windows. One source file for each system.
QString GameDataFolder();
