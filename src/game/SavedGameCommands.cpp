/*
 * Saves and loads whole games through a FileSystem. Saving writes the game state and the timer's
 * interval together. Loading reads at most SavedGameInputLimit bytes, tells the reader whether the
 * file was cut short, and stores the record into both the state and the timer. The two commands
 * stop ticks while the player chooses a file.
 */
#include "game/SavedGameCommands.h"

#include "game/SavedGameText.h"

namespace veltrix {

void SaveGameFile(const std::string& path, const GameState& state, std::uint32_t interval, FileSystem& fs) {
    SaveFileSafely(path, WriteSavedGame(state, interval), fs);
}

void LoadGameFile(const std::string& path, GameState& state, TimerInterface& timer, FileSystem& fs) {
    const LoadedFile file = LoadFileSafely(path, SavedGameInputLimit, fs);
    const SavedGameRecord record = ReadSavedGame(file.Bytes, file.CutShort);
    StoreSavedGame(record, state, timer);
}

void SaveCommand(const ChooseSavedGame& choose, const GameState& state, TimerInterface& timer, FileSystem& fs) {
    // Ticks stop while the chooser is open, so the game cannot move under a dialog. They start
    // again whether a path came back or the choice was cancelled.
    timer.SetEnabled(false);
    if (const auto path = choose()) SaveGameFile(*path, state, timer.Interval(), fs);
    timer.SetEnabled(true);
}

void LoadCommand(const ChooseSavedGame& choose, GameState& state, TimerInterface& timer, FileSystem& fs) {
    timer.SetEnabled(false);
    if (const auto path = choose()) LoadGameFile(*path, state, timer, fs);
    timer.SetEnabled(true);
}

} // namespace veltrix
