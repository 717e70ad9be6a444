#pragma once
// The names a safe save gives its temporary file beside the target, and the
// rule for which leftovers of interrupted saves a later save may remove. The
// same for every system; a name's units are bytes on POSIX and UTF-16 units
// on Windows, where the folder's entries are read and removed its own way.
//
// "." + name + "." + 8 hex digits + ".tmp" must fit a 255-unit file name. A
// longer name is cut and its temporary name ends in ".cut.tmp" instead: a
// hex digit then stands where the pattern of a whole name has its ".", so
// the clean-up of one target never takes the file of a longer name that
// starts with the same units. Hidden and not ending in the game's
// extension, so a crash leaves nothing that looks like a saved game.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

constexpr std::size_t TemporaryTagLength = 8;
// The longest target name whose temporary name holds it whole.
constexpr std::size_t LongestWholeName = 255 - 1 - 1 - TemporaryTagLength - 4;
// How much of a longer name its temporary name keeps.
constexpr std::size_t LongestCutName = 255 - 1 - 1 - TemporaryTagLength - 8;

// A fresh random tag for a temporary name.
std::uint32_t NewTemporaryTag();

namespace temporary_names {

template <class Char>
std::basic_string<Char> Ascii(std::string_view text) {
    return std::basic_string<Char>(text.begin(), text.end());
}

// The first `limit` units of `name`, without splitting a UTF-16 surrogate pair.
template <class Char>
std::basic_string<Char> Cut(const std::basic_string<Char>& name, std::size_t limit) {
    std::size_t size = limit;
    if constexpr (sizeof(Char) == 2) {
        if (size > 0 && size < name.size() && name[size - 1] >= 0xD800 && name[size - 1] <= 0xDBFF) --size;
    }
    return name.substr(0, size);
}

} // namespace temporary_names

// The temporary name, without its folder, for a save of the target named
// `name`, with `tag` written as 8 lower-case hex digits.
template <class Char>
std::basic_string<Char> TemporaryNameFor(const std::basic_string<Char>& name, std::uint32_t tag) {
    using temporary_names::Ascii;
    std::basic_string<Char> hex(TemporaryTagLength, Char('0'));
    for (std::size_t i = TemporaryTagLength; i-- > 0; tag >>= 4) hex[i] = static_cast<Char>("0123456789abcdef"[tag & 0xf]);
    if (name.size() > LongestWholeName)
        return Ascii<Char>(".") + temporary_names::Cut(name, LongestCutName) + Ascii<Char>(".") + hex +
               Ascii<Char>(".cut.tmp");
    return Ascii<Char>(".") + name + Ascii<Char>(".") + hex + Ascii<Char>(".tmp");
}

// Whether `entry` is a temporary name TemporaryNameFor gives for a target
// named `name` whole.
template <class Char>
bool IsTemporaryNameOf(const std::basic_string<Char>& entry, const std::basic_string<Char>& name) {
    using temporary_names::Ascii;
    const std::basic_string<Char> prefix = Ascii<Char>(".") + name + Ascii<Char>(".");
    const std::basic_string<Char> suffix = Ascii<Char>(".tmp");
    if (entry.size() != prefix.size() + TemporaryTagLength + suffix.size()) return false;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    if (entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + TemporaryTagLength; ++i) {
        const Char unit = entry[i];
        if (!((unit >= Char('0') && unit <= Char('9')) || (unit >= Char('a') && unit <= Char('f')))) return false;
    }
    return true;
}

// The leftovers of interrupted saves of the target named `name`, among the
// names `listFolder()` gives for its folder. A save may remove each once no
// running save holds it. None for a name too long to keep whole: a cut name
// could be another target's, and the folder is not even read then.
template <class Char, class ListFolder>
std::vector<std::basic_string<Char>> LeftoversOf(const std::basic_string<Char>& name, ListFolder&& listFolder) {
    std::vector<std::basic_string<Char>> leftovers;
    if (name.size() > LongestWholeName) return leftovers;
    for (const std::basic_string<Char>& entry : listFolder())
        if (IsTemporaryNameOf(entry, name)) leftovers.push_back(entry);
    return leftovers;
}

} // namespace veltrix
