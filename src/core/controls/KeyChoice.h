#pragma once
// Which keys steer and pause: five actions, each with its keys. A key is
// named by its place on the keyboard in the W3C UI Events `code` names
// ("KeyH", "ArrowLeft", "Numpad4", "Pause"), so one choice holds under every
// layout and reads the same on every system. The pause also answers the
// letter P wherever the layout prints it, which no place can say: such an
// entry is a letter, not a place.

#include <array>
#include <string>
#include <vector>

namespace veltrix {

enum class KeyAction { Left, Right, Up, Down, Pause };
inline constexpr std::array<KeyAction, 5> KeyActions = {KeyAction::Left, KeyAction::Right, KeyAction::Up,
                                                       KeyAction::Down, KeyAction::Pause};

// The word the settings file uses for an action ("left", ..., "pause").
const char* ActionWord(KeyAction action);

struct KeyEntry {
    enum class Kind { Place, Letter };
    Kind kind = Kind::Place;
    // A `code` name for a place; one upper-case letter "A".."Z" for a letter.
    std::string name;

    static KeyEntry AtPlace(std::string code) { return {Kind::Place, std::move(code)}; }
    static KeyEntry OfLetter(char letter) { return {Kind::Letter, std::string(1, letter)}; }
    // "KeyH" for a place, "letter:P" for a letter: the settings file's words.
    std::string Word() const;
    bool operator==(const KeyEntry&) const = default;
};

// Whether `code` is a place the game knows.
bool IsKnownPlace(const std::string& code);
// Every known place, in keyboard order.
const std::vector<std::string>& KnownPlaces();

// Why a key cannot be chosen: the program needs it for itself.
enum class Refusal {
    None,
    Unknown,         // a key the game cannot tell by its place
    Modifier,        // Shift, Ctrl, Meta, Caps Lock, Num Lock: only change other keys
    Menu,            // Alt and F10 open the menu bar
    MenuAccessKey,   // Alt with a letter opens a menu
    FullScreen,      // F11 switches full screen, Escape leaves it and closes dialogs
};
// Whether the key at `code`, pressed with Alt held or not, may be chosen.
Refusal RefusalOf(const std::string& code, bool altHeld);

class KeyChoice {
public:
    // The default keys: arrows, keypad 4/6/8/2, H/J/K/L by place; P by its
    // letter and by its place, and Pause.
    static KeyChoice Defaults();

    const std::vector<KeyEntry>& Keys(KeyAction action) const { return keys_[Index(action)]; }
    // The action `entry` belongs to, if any.
    bool Find(const KeyEntry& entry, KeyAction* action) const;
    // The action whose place `code` is, if any. A letter entry is not a place.
    bool ActionAt(const std::string& code, KeyAction* action) const;

    struct Moved {
        bool moved = false;
        KeyAction from = KeyAction::Left;
    };
    // Adds the key at `code` to `action`; taken from another action when it
    // was there (said so in the answer). The letter that a US keyboard prints
    // on that place leaves the other actions with it, so one press never
    // means two things. Nothing changes for a key already in `action`.
    Moved Assign(KeyAction action, const std::string& code);
    // Takes `entry` out of `action`; false when it was not there.
    bool Remove(KeyAction action, const KeyEntry& entry);
    // Sets the keys of `action` as they are, for the settings file's reader.
    void Set(KeyAction action, std::vector<KeyEntry> keys) { keys_[Index(action)] = std::move(keys); }

    bool operator==(const KeyChoice&) const = default;

private:
    static std::size_t Index(KeyAction action) { return static_cast<std::size_t>(action); }
    std::array<std::vector<KeyEntry>, 5> keys_;
};

} // namespace veltrix
