/*
 * Builds the list of key places the game knows, decides which keys may be chosen, and edits the
 * per-action key lists of KeyChoice. RefusalOf first checks that the place is known, then screens
 * out keys the program needs for itself. Assign uses Find and Remove to take a place away from
 * whichever action held it. It also removes the matching letter entry from the other actions.
 * KnownPlaces builds its list on the first call and returns that same vector afterwards.
 */
#include "core/controls/KeyChoice.h"

#include <algorithm>

namespace veltrix {

namespace {

// Places follow the keyboard rows, top to bottom and left to right, then the navigation keys and
// the keypad; keypad digits go row by row from 7 8 9 down to 0.
std::vector<std::string> MakeKnownPlaces() {
    std::vector<std::string> places = {"Escape"};
    for (int f = 1; f <= 12; ++f) places.push_back("F" + std::to_string(f));
    places.insert(places.end(), {"PrintScreen", "ScrollLock", "Pause", "Backquote"});
    for (char digit : std::string("1234567890")) places.push_back(std::string("Digit") + digit);
    places.insert(places.end(), {"Minus", "Equal", "Backspace", "Tab"});
    for (char letter : std::string("QWERTYUIOP")) places.push_back(std::string("Key") + letter);
    places.insert(places.end(), {"BracketLeft", "BracketRight", "Backslash", "CapsLock"});
    for (char letter : std::string("ASDFGHJKL")) places.push_back(std::string("Key") + letter);
    places.insert(places.end(), {"Semicolon", "Quote", "Enter", "ShiftLeft", "IntlBackslash"});
    for (char letter : std::string("ZXCVBNM")) places.push_back(std::string("Key") + letter);
    places.insert(places.end(), {"Comma", "Period", "Slash", "ShiftRight", "ControlLeft", "MetaLeft", "AltLeft",
                                 "Space", "AltRight", "MetaRight", "ContextMenu", "ControlRight", "Insert",
                                 "Home", "PageUp", "Delete", "End", "PageDown", "ArrowUp", "ArrowLeft",
                                 "ArrowDown", "ArrowRight", "NumLock", "NumpadDivide", "NumpadMultiply",
                                 "NumpadSubtract"});
    for (char digit : std::string("7894561230")) places.push_back(std::string("Numpad") + digit);
    places.insert(places.end(), {"NumpadDecimal", "NumpadAdd", "NumpadEnter"});
    return places;
}

bool IsOneOf(const std::string& code, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return code == name; });
}

} // namespace

// The empty string comes back only for a value outside the five enumerators.
const char* ActionWord(KeyAction action) {
    switch (action) {
    case KeyAction::Left: return "left";
    case KeyAction::Right: return "right";
    case KeyAction::Up: return "up";
    case KeyAction::Down: return "down";
    case KeyAction::Pause: return "pause";
    }
    return "";
}

std::string KeyEntry::Word() const { return kind == Kind::Letter ? "letter:" + name : name; }

// The function-local static is built once on the first call, and C++ makes that initialisation
// happen only once even across threads.
const std::vector<std::string>& KnownPlaces() {
    static const std::vector<std::string> places = MakeKnownPlaces();
    return places;
}

// A linear search, so its cost grows with the length of the list.
bool IsKnownPlace(const std::string& code) {
    const auto& places = KnownPlaces();
    return std::find(places.begin(), places.end(), code) != places.end();
}

// The order of checks decides the answer: an unknown code is Unknown even with Alt held, and
// AltLeft or F10 is Menu, not MenuAccessKey. For example, "KeyQ" gives MenuAccessKey with Alt held
// and None without it.
Refusal RefusalOf(const std::string& code, bool altHeld) {
    if (!IsKnownPlace(code)) return Refusal::Unknown;
    if (IsOneOf(code, {"AltLeft", "AltRight", "F10"})) return Refusal::Menu;
    if (IsOneOf(code, {"F11", "Escape"})) return Refusal::FullScreen;
    if (IsOneOf(code, {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "MetaLeft", "MetaRight",
                       "CapsLock", "NumLock"}))
        return Refusal::Modifier;
    // Held Alt turns every key into a menu's access key or the system's own.
    if (altHeld) return Refusal::MenuAccessKey;
    return Refusal::None;
}

// Pause holds the letter P first, then the place KeyP, then Pause, in that order.
KeyChoice KeyChoice::Defaults() {
    KeyChoice choice;
    const auto places = [](std::initializer_list<const char*> codes) {
        std::vector<KeyEntry> keys;
        for (const char* code : codes) keys.push_back(KeyEntry::AtPlace(code));
        return keys;
    };
    choice.Set(KeyAction::Left, places({"ArrowLeft", "Numpad4", "KeyH"}));
    choice.Set(KeyAction::Right, places({"ArrowRight", "Numpad6", "KeyL"}));
    choice.Set(KeyAction::Up, places({"ArrowUp", "Numpad8", "KeyK"}));
    choice.Set(KeyAction::Down, places({"ArrowDown", "Numpad2", "KeyJ"}));
    std::vector<KeyEntry> pause = {KeyEntry::OfLetter('P')};
    for (KeyEntry& entry : places({"KeyP", "Pause"})) pause.push_back(std::move(entry));
    choice.Set(KeyAction::Pause, std::move(pause));
    return choice;
}

// Actions are tried in KeyActions order and the first match wins. Entries compare by kind and name
// together, so the place "KeyP" and the letter "P" never match.
bool KeyChoice::Find(const KeyEntry& entry, KeyAction* action) const {
    for (KeyAction candidate : KeyActions) {
        const auto& keys = Keys(candidate);
        if (std::find(keys.begin(), keys.end(), entry) != keys.end()) {
            if (action) *action = candidate;
            return true;
        }
    }
    return false;
}

bool KeyChoice::ActionAt(const std::string& code, KeyAction* action) const {
    return Find(KeyEntry::AtPlace(code), action);
}

// Worked example on the defaults, assigning "KeyP" to Left: Find reports Pause, so Pause loses the
// place and moved becomes {true, Pause}. The letter P then leaves Pause, but moved is already set.
// Finally "KeyP" is appended to Left.
KeyChoice::Moved KeyChoice::Assign(KeyAction action, const std::string& code) {
    Moved moved;
    const KeyEntry entry = KeyEntry::AtPlace(code);
    KeyAction owner;
    if (Find(entry, &owner)) {
        // This returns before the letter pass, so letters held by other actions stay where they
        // are.
        if (owner == action) return moved;
        Remove(owner, entry);
        moved = {true, owner};
    }
    // The letter printed there on a US keyboard: "KeyP" and the letter P.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0) {
        // code[3] is the letter, so "KeyP" gives P. No letter is added to `action`; it is only
        // taken from the others.
        const KeyEntry letter = KeyEntry::OfLetter(code[3]);
        for (KeyAction other : KeyActions)
            if (other != action && Remove(other, letter) && !moved.moved) moved = {true, other};
    }
    // The code is not checked against the known places here.
    keys_[Index(action)].push_back(entry);
    return moved;
}

// Only the first equal entry is erased, so a duplicate would stay.
bool KeyChoice::Remove(KeyAction action, const KeyEntry& entry) {
    auto& keys = keys_[Index(action)];
    const auto found = std::find(keys.begin(), keys.end(), entry);
    if (found == keys.end()) return false;
    keys.erase(found);
    return true;
}

} // namespace veltrix
