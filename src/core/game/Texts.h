#pragma once
// Every text of the core that a player reads goes through Translated(), so
// the desktop can show it in the player's language. The group and the
// Chinese text must be string literals: the translation tools read them
// straight from the call.

#include <string>

namespace veltrix {

using TextLookup = std::string (*)(const char* group, const char* chinese);

// One language for the whole program; with none set, texts stay Chinese.
void SetTextLookup(TextLookup lookup);

std::string Translated(const char* group, const char* chinese);

} // namespace veltrix
