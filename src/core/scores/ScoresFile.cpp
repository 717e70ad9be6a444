#include "core/scores/ScoresFile.h"

#include "core/files/FileError.h"

namespace veltrix {

namespace {

// The first free name of "<path>.damaged-<stamp>", "-2", "-3", ...: a name
// another copy takes at the same moment is passed over, never replaced.
std::string SetAside(const std::string& path, const std::string& stamp, FileSystem& fs) {
    const std::string base = path + ".damaged-" + stamp;
    for (long number = 1;; ++number) {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        switch (RenameWithoutReplacing(path, name, fs)) {
        case RenameOutcome::Renamed:
            return name;
        case RenameOutcome::NameTaken:
            continue;
        case RenameOutcome::Failed:
            return {};
        }
    }
}

} // namespace

OpenedScores OpenScoresFile(const std::string& path, const std::string& stamp, FileSystem& fs) {
    OpenedScores opened;
    if (NameIsFree(path, fs)) return opened;
    try {
        const LoadedFile file = LoadFileSafely(path, ScoresInputLimit, fs);
        if (file.CutShort) throw ScoresFileError("the file is too long");
        opened.Table = ReadScoreTable(file.Bytes);
        return opened;
    } catch (const FileError& error) {
        opened.Problem = error.what();
        if (error.Passing()) {
            opened.Passing = true;
            return opened;
        }
    } catch (const ScoresFileError& error) {
        opened.Problem = error.what();
    }
    opened.SetAsidePath = SetAside(path, stamp, fs);
    return opened;
}

void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs) {
    SaveFileSafely(path, WriteScoreTable(table), fs);
}

} // namespace veltrix
