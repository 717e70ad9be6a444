#pragma once
// The high-score table's file: written with the saved games' safe save, and
// never lost silently. A file that cannot be read as a table is renamed
// aside and the game goes on with an empty one; a file that could not be
// read just now stays as it is.

#include <string>

#include "core/files/SafeFile.h"
#include "core/scores/ScoreTable.h"

namespace veltrix {

struct OpenedScores {
    ScoreTable Table;
    // Why the file was refused or not read; empty when it read or was not
    // there.
    std::string Problem;
    // The read failed in a way that may pass (too many open files, a file
    // another copy is replacing): the file stays, and Table is empty.
    bool Passing = false;
    // Where a refused file went; empty when it could not be moved, and then
    // it must not be written over.
    std::string SetAsidePath;
};

// Reads the table at `path`: no file is an empty table. A file that cannot
// be read at all or is not a table is renamed to "<path>.damaged-<stamp>"
// (with "-2", "-3", ... while a name is taken, never replacing a file);
// `stamp` names the moment, e.g. "20261213-011500".
OpenedScores OpenScoresFile(const std::string& path, const std::string& stamp, FileSystem& fs = SystemFileSystem());

// Replaces the file in one step; on a FileError the old file stays as it was.
void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs = SystemFileSystem());

} // namespace veltrix
