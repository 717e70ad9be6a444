#pragma once
// The scan codes X11 and Wayland report for the keys the game reads by
// their place (XKB keycodes: the kernel's key code plus 8).

#include <QtGlobal>

namespace key_places {
constexpr quint32 H = 43, J = 44, K = 45, L = 46, P = 33;
constexpr quint32 ArrowUp = 111, Keypad4 = 83;
} // namespace key_places
