/*
 * Joins the disk calls to the saved-game text: a save writes the state's text in one replacing
 * step; a load reads at most SavedGameInputLimit bytes and parses them all before storing.
 */
#include "core/saves/SavedGameCommands.h"

#include "core/saves/SavedGameText.h"

namespace veltrix {

void SaveGameFile(const std::string& path, const GameState& state, FileSystem& fs) {
    SaveFileSafely(path, WriteSavedGame(state), fs);
}

void LoadGameFile(const std::string& path, GameState& state, FileSystem& fs) {
    const LoadedFile file = LoadFileSafely(path, SavedGameInputLimit, fs);
    const SavedGameRecord record = ReadSavedGame(file.Bytes, file.CutShort);
    StoreSavedGame(record, state);
}

void SaveCommand(const ChooseSavedGame& choose, GameState& state, FileSystem& fs) {
    // A FileError skips the line that sets Running back, so the game stays stopped.
    state.Running = false;
    if (const auto path = choose()) SaveGameFile(*path, state, fs);
    state.Running = true;
}

void LoadCommand(const ChooseSavedGame& choose, GameState& state, FileSystem& fs) {
    state.Running = false;
    if (const auto path = choose()) {
        LoadGameFile(*path, state, fs);
        state.Paused = false;  // a loaded game runs
    }
    state.Running = true;
}

} // namespace veltrix
