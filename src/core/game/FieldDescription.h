#pragma once
// What the field says to a player who cannot see it: what a sighted player
// takes in at a glance, the caption's score and level and whether the game
// runs, is paused or is over.

#include <cstdint>
#include <string>

#include "core/game/GameState.h"

namespace veltrix {

enum class FieldPhase : std::uint8_t {
    NoGame,   // nothing has begun: the field is black or empty
    Playing,  // ticks come and the serpent moves
    Paused,   // the player's pause
    Over,     // "GAME OVER!" on the field
    Stopped,  // a file error left the game held; only a new game or a load goes on
};

FieldPhase PhaseOf(const GameState& state);

// The score and level are the caption's, which a load leaves as they were.
std::string FieldDescription(FieldPhase phase, std::int32_t score, std::uint8_t level);

} // namespace veltrix
