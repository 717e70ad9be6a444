#pragma once
// The names the player reads for keys and actions, in the player's language.

#include <QString>

#include "core/controls/KeyChoice.h"

// A place by what the layout in use prints on it ("K", "Л"); keys that print
// nothing by their name ("Left Arrow", "Keypad 4"); without a key map, as a
// US keyboard prints it.
QString KeyName(const std::string& place);
// An entry of the choice: a place by KeyName, a letter as the letter.
QString KeyEntryName(const veltrix::KeyEntry& entry);
// "Left", "Right", "Up", "Down", "Pause".
QString ActionName(veltrix::KeyAction action);
// Why the dialog refuses a key.
QString RefusalText(veltrix::Refusal refusal);
