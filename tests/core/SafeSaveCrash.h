#pragma once
// Saves killed dead after each file call in turn, one case table for every
// system. Each system runs the save in a process of its own that its file
// system seam stops right after the chosen call (posix/ and windows/
// KillAfter.cpp).

#include <cstddef>
#include <string>

#include "core/files/SafeFile.h"

namespace veltrix::testing {

struct CrashCase {
    const char* name;
    enum class File { SavedGame, Table, Settings } file;
    bool oldFile;   // a file is there before the save
    bool leftover;  // a killed save's temporary file lies beside it, so its clean-up is killed too
};

inline constexpr CrashCase CrashCases[] = {
    {"saved game over an old one", CrashCase::File::SavedGame, true, false},
    {"new saved game", CrashCase::File::SavedGame, false, false},
    {"saved game beside a leftover", CrashCase::File::SavedGame, true, true},
    {"table over an old one", CrashCase::File::Table, true, false},
    {"new table beside a leftover", CrashCase::File::Table, false, true},
    // The keys' read-change-write, from its first look at the file.
    {"settings over old ones", CrashCase::File::Settings, true, false},
    {"new settings beside a leftover", CrashCase::File::Settings, false, true},
};

// The file a case saves, and the leftover of an earlier killed save of it.
std::string CrashTargetName(const CrashCase& c);
std::string CrashLeftoverName(const CrashCase& c);

// The case's save of its new contents into `folder`, through `fs`.
void RunCrashSave(const CrashCase& c, const std::string& folder, FileSystem& fs);

enum class CrashRun {
    Killed,    // the process died right after the chosen call
    Finished,  // the save ran to its end before that call came
    Broken,    // anything else: an error, a crash of its own
};

// Runs case number `index` of CrashCases in a process of its own whose
// file system kills it right after its `calls`-th call.
CrashRun RunSaveKilledAfter(std::size_t index, const std::string& folder, int calls);

} // namespace veltrix::testing
