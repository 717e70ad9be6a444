// Windows: the scan code of the key message (set 1, with the extended-key
// bit 0x100), which stays with the key's place whatever the layout;
// virtual-key codes follow the letters a layout prints, and the layout in
// use tells which one a scan code gives and what it prints.
#include "desktop/system/PhysicalKeys.h"

#include <utility>
#include <windows.h>

namespace {

constexpr std::pair<quint32, const char*> Places[] = {
    {0x001, "Escape"},
    {0x002, "Digit1"},
    {0x003, "Digit2"},
    {0x004, "Digit3"},
    {0x005, "Digit4"},
    {0x006, "Digit5"},
    {0x007, "Digit6"},
    {0x008, "Digit7"},
    {0x009, "Digit8"},
    {0x00A, "Digit9"},
    {0x00B, "Digit0"},
    {0x00C, "Minus"},
    {0x00D, "Equal"},
    {0x00E, "Backspace"},
    {0x00F, "Tab"},
    {0x010, "KeyQ"},
    {0x011, "KeyW"},
    {0x012, "KeyE"},
    {0x013, "KeyR"},
    {0x014, "KeyT"},
    {0x015, "KeyY"},
    {0x016, "KeyU"},
    {0x017, "KeyI"},
    {0x018, "KeyO"},
    {0x019, "KeyP"},
    {0x01A, "BracketLeft"},
    {0x01B, "BracketRight"},
    {0x01C, "Enter"},
    {0x01D, "ControlLeft"},
    {0x01E, "KeyA"},
    {0x01F, "KeyS"},
    {0x020, "KeyD"},
    {0x021, "KeyF"},
    {0x022, "KeyG"},
    {0x023, "KeyH"},
    {0x024, "KeyJ"},
    {0x025, "KeyK"},
    {0x026, "KeyL"},
    {0x027, "Semicolon"},
    {0x028, "Quote"},
    {0x029, "Backquote"},
    {0x02A, "ShiftLeft"},
    {0x02B, "Backslash"},
    {0x02C, "KeyZ"},
    {0x02D, "KeyX"},
    {0x02E, "KeyC"},
    {0x02F, "KeyV"},
    {0x030, "KeyB"},
    {0x031, "KeyN"},
    {0x032, "KeyM"},
    {0x033, "Comma"},
    {0x034, "Period"},
    {0x035, "Slash"},
    {0x036, "ShiftRight"},
    {0x037, "NumpadMultiply"},
    {0x038, "AltLeft"},
    {0x039, "Space"},
    {0x03A, "CapsLock"},
    {0x03B, "F1"},
    {0x03C, "F2"},
    {0x03D, "F3"},
    {0x03E, "F4"},
    {0x03F, "F5"},
    {0x040, "F6"},
    {0x041, "F7"},
    {0x042, "F8"},
    {0x043, "F9"},
    {0x044, "F10"},
    {0x045, "Pause"},
    {0x046, "ScrollLock"},
    {0x047, "Numpad7"},
    {0x048, "Numpad8"},
    {0x049, "Numpad9"},
    {0x04A, "NumpadSubtract"},
    {0x04B, "Numpad4"},
    {0x04C, "Numpad5"},
    {0x04D, "Numpad6"},
    {0x04E, "NumpadAdd"},
    {0x04F, "Numpad1"},
    {0x050, "Numpad2"},
    {0x051, "Numpad3"},
    {0x052, "Numpad0"},
    {0x053, "NumpadDecimal"},
    {0x056, "IntlBackslash"},
    {0x057, "F11"},
    {0x058, "F12"},
    {0x11C, "NumpadEnter"},
    {0x11D, "ControlRight"},
    {0x135, "NumpadDivide"},
    {0x137, "PrintScreen"},
    {0x138, "AltRight"},
    {0x145, "NumLock"},
    {0x147, "Home"},
    {0x148, "ArrowUp"},
    {0x149, "PageUp"},
    {0x14B, "ArrowLeft"},
    {0x14D, "ArrowRight"},
    {0x14F, "End"},
    {0x150, "ArrowDown"},
    {0x151, "PageDown"},
    {0x152, "Insert"},
    {0x153, "Delete"},
    {0x15B, "MetaLeft"},
    {0x15C, "MetaRight"},
    {0x15D, "ContextMenu"},
};

} // namespace

std::string KeyPlaceAt(quint32 nativeScanCode) {
    for (const auto& [code, place] : Places)
        if (code == nativeScanCode) return place;
    return {};
}

quint32 ScanCodeOfPlace(const std::string& place) {
    for (const auto& [code, name] : Places)
        if (place == name) return code;
    return 0;
}

QString PrintedOnPlace(const std::string& place) {
    const quint32 scanCode = ScanCodeOfPlace(place);
    if (scanCode == 0) return {};
    const HKL layout = GetKeyboardLayout(0);
    // Extended keys are asked for with the 0xE0 prefix.
    const UINT asked = (scanCode & 0x100) ? (0xE000 | (scanCode & 0xff)) : scanCode;
    const UINT virtualKey = MapVirtualKeyExW(asked, MAPVK_VSC_TO_VK_EX, layout);
    if (virtualKey == 0) return {};
    // The high bit marks a dead key; its character is still the one printed.
    const UINT character = MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_CHAR, layout) & 0x7fffffff;
    if (character <= 0x20 || character == 0x7f) return {};
    return QString(QChar(static_cast<char16_t>(character))).toUpper();
}

// Windows gives virtual-key codes, all below 256, and Qt sets the keypad
// flag itself; the X keypad range still counts, so a key event that carries
// an X keysym (the shared key tests send them) reads as on X11 and Wayland.
bool IsKeypadKey(quint32 nativeVirtualKey) {
    constexpr quint32 KeypadSpace = 0xff80;
    constexpr quint32 Keypad9 = 0xffb9;
    return nativeVirtualKey >= KeypadSpace && nativeVirtualKey <= Keypad9;
}
