#pragma once
// Every text of the core that a player reads goes through Translated(), so
// the desktop can show it in the player's language. The group and the
// Chinese text must be string literals: the translation tools read them
// straight from the call.

#include <initializer_list>
#include <string>

namespace veltrix {

using TextLookup = std::string (*)(const char* group, const char* chinese);

// One language for the whole program; with none set, texts stay Chinese.
void SetTextLookup(TextLookup lookup);

std::string Translated(const char* group, const char* chinese);

// Puts values[0] where the text says %1, values[1] where it says %2, and so
// on: a translation may move the numbers, so a text with numbers is
// translated as a whole with placeholders.
std::string FillIn(const std::string& text, std::initializer_list<std::string> values);

} // namespace veltrix
