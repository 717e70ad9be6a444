#pragma once
// The game's rules: new game, one tick, game over. Free functions over the
// plain state, talking to the machine only through GamePorts.

#include "core/game/GameState.h"
#include "core/game/GamePorts.h"

namespace veltrix {

constexpr std::int32_t PointsPerFood = 10;
constexpr std::int32_t LevelThreshold = 300;
constexpr std::uint32_t IntervalStep = 10;
constexpr Cell StartFood{250, 350};

// Plays the effect only while sound effects are switched on.
void PlayEffect(const GameState& state, SoundPlayer& sound, SoundEffect effect);

// Puts the five-segment serpent at its start place, heading up.
void PlaceAtStart(Serpent& serpent);

void NewGame(GameState& state, const GamePorts& ports);

// One tick: input, frame, movement, collisions, eating, presentation.
void Tick(GameState& state, const GamePorts& ports);

void GameOver(GameState& state, const GamePorts& ports);

// The player's pause and resume. Without a running game it does nothing.
// Pausing marks the frame on screen; resuming leaves the drawing to the
// next tick, which composes a whole frame.
void TogglePause(GameState& state, const GamePorts& ports);

// What a loaded game must have earned: its score plus a level's worth of
// points for every level passed.
std::int64_t LoadedGamePoints(std::int32_t score, std::uint8_t level);

// True once for a game that has ended, the first time it is asked after
// game over; the window then offers the game to the high-score table.
bool TakeEndedGame(GameState& state);

} // namespace veltrix
