/*
 * Opens or saves the table file. A missing file gives an empty table. A read or parse failure is
 * stored in Problem, and the file is renamed aside through SetAsideDamaged, except after a
 * FileError that may pass.
 */
#include "core/scores/ScoresFile.h"

#include "core/files/FileError.h"
#include "core/files/SetAside.h"

namespace veltrix {

OpenedScores OpenScoresFile(const std::string& path, const std::string& stamp, FileSystem& fs) {
    OpenedScores opened;
    if (NameIsFree(path, fs)) return opened;
    try {
        const LoadedFile file = LoadFileSafely(path, ScoresInputLimit, fs);
        // A file longer than ScoresInputLimit counts as not a table and is set aside.
        if (file.CutShort) throw ScoresFileError("the file is too long");
        opened.Table = ReadScoreTable(file.Bytes);
        return opened;
    } catch (const FileError& error) {
        opened.Problem = error.what();
        // A passing failure returns before the set-aside, so the file stays where it is.
        if (error.Passing()) {
            opened.Passing = true;
            return opened;
        }
    } catch (const ScoresFileError& error) {
        opened.Problem = error.what();
    }
    opened.SetAsidePath = SetAsideDamaged(path, stamp, fs);
    return opened;
}

void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs) {
    SaveFileSafely(path, WriteScoreTable(table), fs);
}

} // namespace veltrix
