#pragma once
// The whole game lives in this one plain record; the window owns it.
// Nothing here is kept after the program ends except what a saved game holds
// (the high-score table has its own file, outside the game's state).

#include <array>
#include <cstdint>

namespace veltrix {

constexpr std::int32_t CellSize = 25;
constexpr int BodyCapacity = 200;

// Field limits for the head: 20 columns, 23 rows of cells.
constexpr std::int32_t FieldMaxX = 475;
constexpr std::int32_t FieldMaxY = 550;
constexpr int FieldColumns = 20;
constexpr int FieldRows = 23;

// Heading codes; also the values written to saved games.
enum Heading : std::uint8_t {
    HeadingNone = 0,
    HeadingUp = 1,
    HeadingDown = 2,
    HeadingLeft = 3,
    HeadingRight = 4,
};

struct Cell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Serpent {
    std::uint8_t Direction = HeadingNone;
    std::uint8_t Length = 0;
    // Entry 0 is never written; 1 is the head, 2..Length follow it.
    std::array<Cell, BodyCapacity + 1> Body{};
};

// Milliseconds between ticks at the start of a game; each level advance
// takes IntervalStep off.
constexpr std::uint32_t StartInterval = 100;

// The rule for every interval the game stores: a value that is negative
// when read as signed stores 0, so the speed-up stops at one tick per frame.
constexpr std::uint32_t StoredInterval(std::uint32_t value) {
    return static_cast<std::int32_t>(value) < 0 ? 0u : value;
}

// The player's switches from the Game menu. Both start on at every program
// start and are never stored; the menu's check marks show them.
struct GameSettings {
    bool SoundEffects = true;
    bool LevelAdvance = true;
};

// How the running game stands with the high-score table. A new game or a
// successful load opens it, game over makes it due, and the window takes a
// due game once: game over may come several times for one game. Before any
// game has begun there is nothing to enter: a cancelled dialog lets the
// empty field tick and even score, but that is no game of the player's.
enum class TableEntry : std::uint8_t {
    NoGame,
    Open,
    Due,
    Taken,
};

struct GameState {
    veltrix::Serpent Serpent;
    Cell Food;
    std::int32_t Score = 0;
    std::uint8_t Level = 0;
    // The tick interval in milliseconds, saved with the game; the window
    // hands it to its timer after every command and tick.
    std::uint32_t Interval = StartInterval;
    // Whether ticks come: on from a new game until game over, off while a
    // save or load dialog is open and after a file error. Never saved; the
    // window's timer follows it after every command and tick.
    bool Running = false;
    // The player's pause: the field holds still under the pause mark. Only
    // the pause command sets it; a new game and a loaded one clear it, save
    // dialogs and a cancelled load keep it. Never saved.
    bool Paused = false;
    // The points of the whole game, for the high-score table: the caption's
    // Score starts over at each level advance, these never do. A load sets
    // them to what the file's game must have earned. Never saved.
    std::int64_t GamePoints = 0;
    // Never saved; see TableEntry. Also the one answer to whether a game
    // has begun.
    veltrix::TableEntry TableEntry = TableEntry::NoGame;
    GameSettings Settings;
};

// The one rule for whether ticks come; the window's timer asks it.
constexpr bool TicksRun(const GameState& state) {
    return state.Running && !state.Paused;
}

} // namespace veltrix
