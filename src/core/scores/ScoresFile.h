#pragma once
// The high-score table's file: written with the saved games' safe save, and
// never lost silently. A file that cannot be read as a table is renamed
// aside and the game goes on with an empty one.

#include <string>

#include "core/saves/SafeFile.h"
#include "core/scores/ScoreTable.h"

namespace veltrix {

struct OpenedScores {
    ScoreTable Table;
    // Why the file was refused; empty when it read or was not there.
    std::string Problem;
    // Where a refused file went; empty when it could not be moved, and then
    // it must not be written over.
    std::string SetAsidePath;
};

// Reads the table at `path`: no file is an empty table. A file that cannot
// be read or is not a table is renamed to "<path>.damaged-<stamp>" (with
// "-2", "-3", ... when that name is taken); `stamp` names the moment, e.g.
// "20261213-011500".
OpenedScores OpenScoresFile(const std::string& path, const std::string& stamp, FileSystem& fs = SystemFileSystem());

// Replaces the file in one step; on a FileError the old file stays as it was.
void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs = SystemFileSystem());

} // namespace veltrix
