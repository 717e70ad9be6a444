#pragma once
// The mark of a dialog of the game's own that holds the ticks while it is
// open, as the system's dialogs do: the player cannot steer under it.

inline constexpr char HoldsTicksProperty[] = "veltrixHoldsTicks";
