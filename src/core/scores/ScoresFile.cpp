#include "core/scores/ScoresFile.h"

#include "core/saves/FileError.h"

namespace veltrix {

namespace {

// A free name beside the file; a rename would silently replace a taken one.
std::string FreeAsideName(const std::string& path, const std::string& stamp, FileSystem& fs) {
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int number = 2; number < 1000; ++number) {
        if (NameIsFree(name, fs)) return name;
        name = base + "-" + std::to_string(number);
    }
    return {};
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
    } catch (const std::runtime_error& error) {  // FileError or ScoresFileError
        opened.Problem = error.what();
    }
    const std::string aside = FreeAsideName(path, stamp, fs);
    if (!aside.empty() && RenameWithoutReplacing(path, aside, fs) == RenameOutcome::Renamed) opened.SetAsidePath = aside;
    return opened;
}

void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs) {
    SaveFileSafely(path, WriteScoreTable(table), fs);
}

} // namespace veltrix
