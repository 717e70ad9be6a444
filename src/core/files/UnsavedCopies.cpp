/*
 * Builds and recognises the names failed saves keep their bytes under. UnsavedName adds Marker,
 * the stamp and any number above 1. UnsavedNamesNewestFirst keeps only the folder names ReadKept
 * accepts for the target's own name. It sorts them newest first and rebuilds each one as a path on
 * `path` from its suffix.
 */
#include "core/files/UnsavedCopies.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "core/game/Texts.h"

namespace veltrix {

namespace {

constexpr char Marker[] = ".unsaved-";
constexpr std::size_t StampLength = 15;  // yyyyMMdd-HHmmss

bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
    // A zero count or a range past the end is never "all digits".
    if (from + count > text.size() || count == 0) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

struct Kept {
    std::string Stamp;
    int Number = 1;
    std::string Suffix;
};

// The stamp and number of `entry` when it is a kept name of `name`.
bool ReadKept(const std::string& entry, const std::string& name, Kept& kept) {
    const std::string prefix = name + Marker;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    const std::size_t at = prefix.size();
    // Requires eight digits, '-', then six digits. The size check comes before entry[at + 8] so
    // that index stays inside the string.
    if (!AllDigits(entry, at, 8) || entry.size() < at + StampLength || entry[at + 8] != '-' ||
        !AllDigits(entry, at + 9, 6))
        return false;
    kept.Stamp = entry.substr(at, StampLength);
    // The suffix starts at Marker, so path + Suffix names the same file with the full path in
    // front.
    kept.Suffix = entry.substr(name.size());
    const std::size_t rest = at + StampLength;
    if (entry.size() == rest) return true;
    // "-2" and up, written without leading zeros.
    if (entry[rest] != '-' || !AllDigits(entry, rest + 1, entry.size() - rest - 1) || entry[rest + 1] == '0' ||
        entry.size() - rest - 1 > 6)
        return false;
    kept.Number = std::stoi(entry.substr(rest + 1));
    // "-1" and "-0…" are refused; the plain name stands for number 1.
    return kept.Number >= 2;
}

} // namespace

std::string UnsavedStamp(int year, int month, int day, int hour, int minute, int second) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    return stamp;
}

std::string UnsavedName(const std::string& path, const std::string& stamp, int number) {
    std::string name = path + Marker + stamp;
    if (number > 1) name += "-" + std::to_string(number);
    return name;
}

std::vector<std::string> UnsavedNamesNewestFirst(const std::string& path, const std::string& name,
                                                 const std::vector<std::string>& folderNames) {
    std::vector<Kept> found;
    for (const std::string& entry : folderNames) {
        Kept kept;
        if (ReadKept(entry, name, kept)) found.push_back(kept);
    }
    // A number is given only when the plain name of its moment was taken.
    std::sort(found.begin(), found.end(), [](const Kept& a, const Kept& b) {
        // Fixed-width digit stamps sort as times. Within one stamp, higher numbers come first, so
        // "-3", then "-2", then the plain name.
        return std::tie(a.Stamp, a.Number) > std::tie(b.Stamp, b.Number);
    });
    std::vector<std::string> paths;
    for (const Kept& kept : found) paths.push_back(path + kept.Suffix);
    return paths;
}

std::string KeptSaveText(const std::string& failure, const std::string& kept) {
    return FillIn(Translated("FileErrors", "%1。新的内容另存为 %2"), {failure, kept});
}

} // namespace veltrix
