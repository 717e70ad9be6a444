#include "core/scores/ScoresFile.h"

#include <cerrno>
#include <sys/stat.h>

#include "core/saves/FileError.h"

namespace veltrix {

namespace {

// A free name beside the file; a rename would silently replace a taken one.
std::string FreeAsideName(const std::string& path, const std::string& stamp, FileSystem& fs) {
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int number = 2; number < 1000; ++number) {
        struct stat info {};
        if (fs.Lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
        name = base + "-" + std::to_string(number);
    }
    return {};
}

} // namespace

OpenedScores OpenScoresFile(const std::string& path, const std::string& stamp, FileSystem& fs) {
    OpenedScores opened;
    struct stat info {};
    if (fs.Lstat(path.c_str(), &info) != 0 && errno == ENOENT) return opened;
    try {
        const LoadedFile file = LoadFileSafely(path, ScoresInputLimit, fs);
        if (file.CutShort) throw ScoresFileError("the file is too long");
        opened.Table = ReadScoreTable(file.Bytes);
        return opened;
    } catch (const std::runtime_error& error) {  // FileError or ScoresFileError
        opened.Problem = error.what();
    }
    const std::string aside = FreeAsideName(path, stamp, fs);
    if (!aside.empty() && fs.Rename(path.c_str(), aside.c_str()) == 0) opened.SetAsidePath = aside;
    return opened;
}

void SaveScoresFile(const std::string& path, const ScoreTable& table, FileSystem& fs) {
    SaveFileSafely(path, WriteScoreTable(table), fs);
}

} // namespace veltrix
