#pragma once
// The scan codes Windows reports for the keys the game reads by their place
// (set 1; 0x100 marks an extended key).

#include <QtGlobal>

namespace key_places {
constexpr quint32 H = 0x23, J = 0x24, K = 0x25, L = 0x26, P = 0x19;
constexpr quint32 ArrowUp = 0x148, Keypad4 = 0x4B;
} // namespace key_places
