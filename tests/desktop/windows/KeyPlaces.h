#pragma once
// The scan codes Windows reports for the keys the game reads by their place
// (set 1; 0x100 marks an extended key).

#include <QtGlobal>

namespace key_places {
constexpr quint32 H = 0x23, J = 0x24, K = 0x25, L = 0x26, P = 0x19;
constexpr quint32 ArrowUp = 0x148, Keypad4 = 0x4B, Keypad8 = 0x48;
constexpr quint32 W = 0x11, A = 0x1E, Z = 0x2C, Semicolon = 0x27, Space = 0x39, Digit1 = 0x02, Pause = 0x45, F11 = 0x57;
} // namespace key_places
