#pragma once
// The player's settings file as every copy of the game shares it, under the
// same rules as the high-score table: each change reads the file as it is
// now and writes it back with the safe save, under the lock file beside it
// ("<settings>.lock"); a file that cannot be read just now stays as it is
// and the copy goes on with what it had; a damaged file is renamed aside
// and the defaults are used; a missing file is the defaults.

#include <chrono>
#include <string>

#include "core/controls/KeyChoice.h"
#include "core/files/SafeFile.h"

namespace veltrix {

// What one step found that the player is to be told.
struct SettingsNews {
    // Why the file was refused or not read; empty when all went well.
    std::string Problem;
    // A refused file went here; empty when it could not be moved, and then
    // this run never writes the file (Stuck).
    std::string SetAsidePath;
    bool Stuck = false;
    // The file could not be read just now; it stays as it is.
    bool Passing = false;
    // Another copy held the lock for longer than this one waits.
    bool Busy = false;
};

class SharedSettings {
public:
    explicit SharedSettings(std::string path, FileSystem& fs = SystemFileSystem());

    const std::string& Path() const { return path_; }
    void SetPatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // The keys as last read or written; the defaults until then.
    const KeyChoice& Keys() const { return keys_; }

    // Reads the file as it is now. `stamp` names the moment for a damaged
    // file's new name (e.g. "20261213-011500").
    SettingsNews Refresh(const std::string& stamp);

    // Reads the file as it is now, puts `keys` in and writes it back. False
    // when nothing was written: the lock could not be had, the file could
    // not be read just now, or it is stuck (news says which). A FileError
    // of the write travels on, the old file staying as it was.
    bool SaveKeys(const KeyChoice& keys, const std::string& stamp, SettingsNews& news);

private:
    // Reads the file into keys_; false when it could not be read just now.
    bool ReadNow(const std::string& stamp, SettingsNews& news);

    std::string path_;
    std::string lockPath_;
    FileSystem& fs_;
    std::chrono::milliseconds patience_{std::chrono::seconds(3)};
    KeyChoice keys_ = KeyChoice::Defaults();
    bool stuck_ = false;
};

} // namespace veltrix
