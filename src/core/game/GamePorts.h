#pragma once
// The seams between the rules and the machine they run on. The desktop layer
// implements them with Qt and SDL; tests implement them with recorders.

#include <cstdint>
#include <string>

namespace veltrix {

// The pictures by name; the values are their places in the sprite set.
enum PictureIndex : int { PictureBody = 0, PictureFood = 1, PictureBackground = 2 };

// A colour by its red, green and blue parts.
struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Text is drawn without a background box, over what is already there.
struct TextStyle {
    std::string FontName;
    Rgb Colour;
    int PointSize = 0;         // points at 96 dpi
    bool Bold = false;
    // When set, (x, y) names the centre of the text's line rather than its
    // top-left corner: only the surface knows how wide a translation is.
    bool Centred = false;
};

// The back buffer the rules compose a frame on, and its presentation.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // Fills the whole back buffer black.
    virtual void Clear() = 0;
    // A picture with its top-left corner at (x, y); parts off the surface
    // are cut away.
    virtual void Draw(PictureIndex picture, std::int32_t x, std::int32_t y) = 0;
    // (x, y) is the top-left corner of the text's line.
    virtual void DrawText(const TextStyle& style, std::int32_t x, std::int32_t y, const std::string& utf8) = 0;
    // Shows the back buffer in the window.
    virtual void Flip() = 0;
};

enum class SoundEffect { Start, Eat, Level, GameOver };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Returns at once; a new effect replaces one still playing.
    virtual void Play(SoundEffect effect) = 0;
};

struct DirectionStates {
    bool Up = false;
    bool Down = false;
    bool Left = false;
    bool Right = false;
    friend bool operator==(const DirectionStates&, const DirectionStates&) = default;
};

class Controls {
public:
    virtual ~Controls() = default;
    // Reads every device once; no queue of past presses.
    virtual DirectionStates Poll() = 0;
};

class CaptionBar {
public:
    virtual ~CaptionBar() = default;
    virtual void SetCaption(const std::string& utf8) = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in 0 .. range-1.
    virtual int Next(int range) = 0;
};

// Everything the rules talk to during a command or a tick.
struct GamePorts {
    DrawingSurface& Surface;
    SoundPlayer& Sound;
    Controls& Input;
    CaptionBar& Caption;
    RandomSource& Random;
};

} // namespace veltrix
