#pragma once
// The settings file's text: a first line naming the format, then one line
// for each action with its keys, e.g.
//
//     veltrix-settings 1
//     left=ArrowLeft Numpad4 KeyH
//     ...
//     pause=letter:P KeyP Pause
//
// The sound and level-advance switches are not kept: they start on at
// every start.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/controls/KeyChoice.h"

namespace veltrix {

// A file that is not settings as the game writes them; the text says why.
class SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More than any settings the game writes; a longer file is damaged.
inline constexpr std::size_t SettingsInputLimit = 16 * 1024;

std::string WriteSettings(const KeyChoice& choice);

// Reads what WriteSettings wrote, line ends "\n" or "\r\n". Every action
// once, every key a known place or a letter, no key twice; anything else
// is a SettingsFileError.
KeyChoice ReadSettings(const std::string& bytes);

} // namespace veltrix
