#include "desktop/devices/KeyPlaces.h"

#include <QKeyEvent>
#include <cstring>

#include "desktop/system/PhysicalKeys.h"

namespace {

struct QtPlace {
    int key;
    bool keypad;
    const char* place;
};

// Places whose key a layout changes: the digit row and the punctuation (the
// letters are told apart by their own range).
constexpr const char* PrintingPlaces[] = {"Backquote", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5",
                                          "Digit6", "Digit7", "Digit8", "Digit9", "Digit0", "Minus",
                                          "Equal", "BracketLeft", "BracketRight", "Backslash", "Semicolon",
                                          "Quote", "Comma", "Period", "Slash"};

bool IsPrinting(const char* place) {
    for (const char* printing : PrintingPlaces)
        if (std::strcmp(printing, place) == 0) return true;
    return false;
}

// The place of a key no layout moves (arrows, Pause, F-keys, the keypad's),
// told by the Qt key alone; empty for any other.
std::string LayoutFreePlace(int key, bool keypad);

// Where a US keyboard has each Qt key. The first row of a place is the key
// it gives; later ones are what else it sends (the keypad with NumLock off,
// the right-hand modifiers).
constexpr QtPlace QtPlaces[] = {
    {Qt::Key_Escape, false, "Escape"}, {Qt::Key_F1, false, "F1"}, {Qt::Key_F2, false, "F2"},
    {Qt::Key_F3, false, "F3"}, {Qt::Key_F4, false, "F4"}, {Qt::Key_F5, false, "F5"}, {Qt::Key_F6, false, "F6"},
    {Qt::Key_F7, false, "F7"}, {Qt::Key_F8, false, "F8"}, {Qt::Key_F9, false, "F9"}, {Qt::Key_F10, false, "F10"},
    {Qt::Key_F11, false, "F11"}, {Qt::Key_F12, false, "F12"}, {Qt::Key_Print, false, "PrintScreen"},
    {Qt::Key_ScrollLock, false, "ScrollLock"}, {Qt::Key_Pause, false, "Pause"},
    {Qt::Key_QuoteLeft, false, "Backquote"}, {Qt::Key_1, false, "Digit1"}, {Qt::Key_2, false, "Digit2"},
    {Qt::Key_3, false, "Digit3"}, {Qt::Key_4, false, "Digit4"}, {Qt::Key_5, false, "Digit5"},
    {Qt::Key_6, false, "Digit6"}, {Qt::Key_7, false, "Digit7"}, {Qt::Key_8, false, "Digit8"},
    {Qt::Key_9, false, "Digit9"}, {Qt::Key_0, false, "Digit0"}, {Qt::Key_Minus, false, "Minus"},
    {Qt::Key_Equal, false, "Equal"}, {Qt::Key_Backspace, false, "Backspace"}, {Qt::Key_Tab, false, "Tab"},
    {Qt::Key_BracketLeft, false, "BracketLeft"}, {Qt::Key_BracketRight, false, "BracketRight"},
    {Qt::Key_Backslash, false, "Backslash"}, {Qt::Key_CapsLock, false, "CapsLock"},
    {Qt::Key_Semicolon, false, "Semicolon"}, {Qt::Key_Apostrophe, false, "Quote"},
    {Qt::Key_Return, false, "Enter"}, {Qt::Key_Shift, false, "ShiftLeft"}, {Qt::Key_Comma, false, "Comma"},
    {Qt::Key_Period, false, "Period"}, {Qt::Key_Slash, false, "Slash"}, {Qt::Key_Control, false, "ControlLeft"},
    {Qt::Key_Meta, false, "MetaLeft"}, {Qt::Key_Alt, false, "AltLeft"}, {Qt::Key_Space, false, "Space"},
    {Qt::Key_AltGr, false, "AltRight"}, {Qt::Key_Menu, false, "ContextMenu"}, {Qt::Key_Insert, false, "Insert"},
    {Qt::Key_Home, false, "Home"}, {Qt::Key_PageUp, false, "PageUp"}, {Qt::Key_Delete, false, "Delete"},
    {Qt::Key_End, false, "End"}, {Qt::Key_PageDown, false, "PageDown"}, {Qt::Key_Up, false, "ArrowUp"},
    {Qt::Key_Left, false, "ArrowLeft"}, {Qt::Key_Down, false, "ArrowDown"}, {Qt::Key_Right, false, "ArrowRight"},
    {Qt::Key_NumLock, false, "NumLock"}, {Qt::Key_Slash, true, "NumpadDivide"},
    {Qt::Key_Asterisk, true, "NumpadMultiply"}, {Qt::Key_Minus, true, "NumpadSubtract"},
    {Qt::Key_7, true, "Numpad7"}, {Qt::Key_8, true, "Numpad8"}, {Qt::Key_9, true, "Numpad9"},
    {Qt::Key_4, true, "Numpad4"}, {Qt::Key_5, true, "Numpad5"}, {Qt::Key_6, true, "Numpad6"},
    {Qt::Key_1, true, "Numpad1"}, {Qt::Key_2, true, "Numpad2"}, {Qt::Key_3, true, "Numpad3"},
    {Qt::Key_0, true, "Numpad0"}, {Qt::Key_Period, true, "NumpadDecimal"}, {Qt::Key_Plus, true, "NumpadAdd"},
    {Qt::Key_Enter, true, "NumpadEnter"},
    // With NumLock off the keypad sends these; the physical key still counts.
    {Qt::Key_Home, true, "Numpad7"}, {Qt::Key_Up, true, "Numpad8"}, {Qt::Key_PageUp, true, "Numpad9"},
    {Qt::Key_Left, true, "Numpad4"}, {Qt::Key_Clear, true, "Numpad5"}, {Qt::Key_Right, true, "Numpad6"},
    {Qt::Key_End, true, "Numpad1"}, {Qt::Key_Down, true, "Numpad2"}, {Qt::Key_PageDown, true, "Numpad3"},
    {Qt::Key_Insert, true, "Numpad0"}, {Qt::Key_Delete, true, "NumpadDecimal"},
    // The right-hand modifiers give the left-hand ones' keys.
    {Qt::Key_Shift, false, "ShiftRight"}, {Qt::Key_Control, false, "ControlRight"},
    {Qt::Key_Meta, false, "MetaRight"},
};

std::string LayoutFreePlace(int key, bool keypad) {
    for (const QtPlace& row : QtPlaces)
        if (row.key == key && row.keypad == keypad) return IsPrinting(row.place) ? std::string() : row.place;
    return {};
}

} // namespace

Qt::KeyboardModifiers KeyModifiers(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    if (IsKeypadKey(event.nativeVirtualKey())) modifiers |= Qt::KeypadModifier;
    return modifiers;
}

std::string KeyPlaceOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = KeyModifiers(event).testFlag(Qt::KeypadModifier);
    const std::string layoutFree = LayoutFreePlace(key, keypad);
    if (event.nativeScanCode() != 0) {
        const std::string place = KeyPlaceAt(event.nativeScanCode());
        // A key no layout moves is what it says: a virtual keyboard (an
        // on-screen one, Wayland's wtype) sends it from a keycode of its own
        // choosing. Its own place still tells a right-hand modifier.
        if (layoutFree.empty() || UsQtKeyAt(place) == key) return place;
        return layoutFree;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string("Key") + static_cast<char>(key);
    for (const QtPlace& row : QtPlaces)
        if (row.key == key && row.keypad == keypad) return row.place;
    return {};
}

int UsQtKeyAt(const std::string& place) {
    if (place.size() == 4 && place.compare(0, 3, "Key") == 0) return place[3];
    for (const QtPlace& row : QtPlaces)
        if (place == row.place) return row.key;
    return 0;
}

int QtKeyAt(const std::string& place) {
    const QString printed = PrintedOnPlace(place);
    // Qt names a printing key by its upper-case character.
    if (printed.size() == 1) return printed.at(0).unicode();
    return UsQtKeyAt(place);
}
