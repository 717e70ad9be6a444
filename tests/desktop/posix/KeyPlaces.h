#pragma once
// The scan codes X11 and Wayland report for the keys the game reads by
// their place (XKB keycodes: the kernel's key code plus 8).

#include <QtGlobal>

namespace key_places {
constexpr quint32 H = 43, J = 44, K = 45, L = 46, P = 33;
constexpr quint32 ArrowUp = 111, Keypad4 = 83, Keypad8 = 80;
constexpr quint32 W = 25, A = 38, Z = 52, Semicolon = 47, Space = 65, Digit1 = 10, Pause = 127, F11 = 95;
} // namespace key_places
