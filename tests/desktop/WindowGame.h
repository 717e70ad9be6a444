#pragma once
// Setting up the window's game for a test: the window follows each change
// as it follows a command.

#include "core/game/GameState.h"
#include "desktop/window/MainWindow.h"

namespace veltrix::testing {

template <class Change>
void ChangeGame(MainWindow& window, Change change) {
    GameState state = window.State();
    change(state);
    window.SetState(state);
}

// No tick comes after this while the test winds down.
inline void StopTicks(MainWindow& window) {
    ChangeGame(window, [](GameState& state) { state.Running = false; });
}

} // namespace veltrix::testing
