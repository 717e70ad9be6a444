#pragma once
// Recording stand-ins for the machine around the rules, shared by the core
// and the desktop tests.

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "core/game/GamePorts.h"

namespace veltrix {

// Readable effect names in failure messages.
inline void PrintTo(SoundEffect effect, std::ostream* os) {
    // Any value outside the four cases falls through to the numeric form, for example
    // SoundEffect(7).
    switch (effect) {
    case SoundEffect::Start: *os << "Start"; return;
    case SoundEffect::Eat: *os << "Eat"; return;
    case SoundEffect::Level: *os << "Level"; return;
    case SoundEffect::GameOver: *os << "GameOver"; return;
    }
    *os << "SoundEffect(" << static_cast<int>(effect) << ")";
}

inline void PrintTo(const DirectionStates& s, std::ostream* os) {
    *os << "{Up " << s.Up << ", Down " << s.Down << ", Left " << s.Left << ", Right " << s.Right << "}";
}

} // namespace veltrix

// Direction states by name, for tables of input cases.
namespace veltrix::testing::directions {
// None has all four flags false; each named state below holds exactly one direction.
inline constexpr DirectionStates None{};
inline constexpr DirectionStates Up{true, false, false, false};
inline constexpr DirectionStates Down{false, true, false, false};
inline constexpr DirectionStates Left{false, false, true, false};
inline constexpr DirectionStates Right{false, false, false, true};
} // namespace veltrix::testing::directions

namespace veltrix::testing {

// A colour as #rrggbb in recorded drawing steps.
inline std::string Hex(Rgb colour) {
    // Each channel byte splits into its high and low nibble, and each nibble indexes this table:
    // Rgb{200, 0, 15} gives 0xC8, 0x00 and 0x0F, so the result is "#c8000f".
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t part : {colour.Red, colour.Green, colour.Blue}) {
        text += Digits[part >> 4];
        text += Digits[part & 0xf];
    }
    return text;
}

// Calls are kept as lines in call order, so a test compares whole drawing sequences, for example
// {"clear", "draw 3 10,20", "flip"}.
struct RecordingSurface final : DrawingSurface {
    std::vector<std::string> ops;
    void Clear() override { ops.push_back("clear"); }
    void Draw(PictureIndex picture, std::int32_t x, std::int32_t y) override {
        ops.push_back("draw " + std::to_string(picture) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void DrawText(const TextStyle& style, std::int32_t x, std::int32_t y, const std::string& text) override {
        // The line reads "text FONT #rrggbb SIZE [bold] [centred] X,Y TEXT", for example "text
        // Sans #ffffff 12 bold 5,6 Hi"; the text goes last and unquoted, so any spaces in it stay
        // as they are.
        ops.push_back("text " + style.FontName + " " + Hex(style.Colour) + " " +
                      std::to_string(style.PointSize) + (style.Bold ? " bold" : "") +
                      (style.Centred ? " centred" : "") + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                      text);
    }
    void Flip() override { ops.push_back("flip"); }
};

// Draws nothing: for long runs where a record would only cost memory.
struct NullSurface final : DrawingSurface {
    void Clear() override {}
    void Draw(PictureIndex, std::int32_t, std::int32_t) override {}
    void DrawText(const TextStyle&, std::int32_t, std::int32_t, const std::string&) override {}
    void Flip() override {}
};

// Every effect is kept in call order, repeats included.
struct RecordingSound final : SoundPlayer {
    std::vector<SoundEffect> played;
    void Play(SoundEffect effect) override { played.push_back(effect); }
};

// Poll returns whatever held is at the moment of the call, so a test changes held between frames;
// polls counts the reads.
struct ScriptedInput final : Controls {
    DirectionStates held;
    int polls = 0;
    DirectionStates Poll() override {
        ++polls;
        return held;
    }
};

struct RecordingCaption final : CaptionBar {
    std::vector<std::string> captions;
    void SetCaption(const std::string& text) override { captions.push_back(text); }
};

// Hands out scripted numbers first, then zeros.
struct ScriptedRandom final : RandomSource {
    std::deque<int> values;
    std::vector<int> ranges;
    // Every requested range is logged, even after the script runs out. From then on each call
    // returns 0 whatever the range, and scripted values are returned without checking them against
    // the range.
    int Next(int range) override {
        ranges.push_back(range);
        if (values.empty()) return 0;
        const int v = values.front();
        values.pop_front();
        return v;
    }
};

// A test makes one World, passes Ports() to the game, then inspects the five members.
struct World {
    RecordingSurface surface;
    RecordingSound sound;
    ScriptedInput input;
    RecordingCaption caption;
    ScriptedRandom random;
    GamePorts Ports() { return {surface, sound, input, caption, random}; }
};

} // namespace veltrix::testing
