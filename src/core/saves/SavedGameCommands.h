#pragma once
// The save and load commands without their dialogs: the dialog is whatever
// supplies the chosen path, or nothing when the player cancels.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/game/GameState.h"
#include "core/files/SafeFile.h"

namespace veltrix {

// Writes the game to `path`, replacing any file there without asking.
void SaveGameFile(const std::string& path, const GameState& state, FileSystem& fs = SystemFileSystem());

// Reads and checks the whole file, then stores it; on any error nothing of
// the game changes. Loading neither draws nor sets the caption.
void LoadGameFile(const std::string& path, GameState& state, FileSystem& fs = SystemFileSystem());

using ChooseSavedGame = std::function<std::optional<std::string>()>;

// The game stops, the file is asked for and transferred, and the game runs
// again whatever the player chose, even one that had ended. A FileError
// leaves it stopped and travels on to the error box. A game the player
// paused stays paused, unless a file is loaded: a loaded game runs.
void SaveCommand(const ChooseSavedGame& choose, GameState& state, FileSystem& fs = SystemFileSystem());
void LoadCommand(const ChooseSavedGame& choose, GameState& state, FileSystem& fs = SystemFileSystem());

} // namespace veltrix
