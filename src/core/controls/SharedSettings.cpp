/*
 * Keeps this copy's view of the shared settings file in keys_. Refresh and SaveKeys take the lock
 * file and then let ReadNow read, parse or set aside the file. stuck_ is set once a damaged file
 * could not be moved; after that, Refresh leaves keys_ as it is and SaveKeys never writes.
 * SettingsNews carries back what each step found.
 */
#include "core/controls/SharedSettings.h"

#include <optional>
#include <utility>

#include "core/controls/SettingsText.h"
#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/files/SetAside.h"

namespace veltrix {

// lockPath_ is built from path_, which works because path_ is declared, and so initialised, first.
SharedSettings::SharedSettings(std::string path, FileSystem& fs)
    : path_(std::move(path)), lockPath_(path_ + ".lock"), fs_(fs) {}

// Returns false only for a passing FileError, with keys_ left as it was. Every other failure falls
// through to the defaults and a set-aside.
bool SharedSettings::ReadNow(const std::string& stamp, SettingsNews& news) {
    if (NameIsFree(path_, fs_)) {
        keys_ = KeyChoice::Defaults();
        return true;
    }
    try {
        const LoadedFile file = LoadFileSafely(path_, SettingsInputLimit, fs_);
        // A file longer than the limit is handled like one that fails to parse: it is damaged and
        // gets set aside.
        if (file.CutShort) throw SettingsFileError("the file is too long");
        keys_ = ReadSettings(file.Bytes);
        return true;
    } catch (const FileError& error) {
        news.Problem = error.what();
        // A FileError that is not passing falls out of the catch and is handled as damage below.
        if (error.Passing()) {
            news.Passing = true;
            return false;
        }
    } catch (const SettingsFileError& error) {
        news.Problem = error.what();
    }
    keys_ = KeyChoice::Defaults();
    news.SetAsidePath = SetAsideDamaged(path_, stamp, fs_);
    // An empty name means the rename failed, so the file stays in place and this run stops writing
    // it.
    if (news.SetAsidePath.empty()) {
        news.Stuck = true;
        stuck_ = true;
    }
    return true;
}

SettingsNews SharedSettings::Refresh(const std::string& stamp) {
    SettingsNews news;
    if (stuck_) return news;
    if (NameIsFree(path_, fs_)) {
        // Nothing to read or set aside: no lock, and no lock file made.
        keys_ = KeyChoice::Defaults();
        return news;
    }
    // The lock stays empty both when the wait runs out and when LockFile throws.
    std::optional<HeldLock> lock;
    try {
        lock = LockFile(lockPath_, patience_);
    } catch (const FileError&) {
        // No lock file can be made (a folder that refuses new files): the
        // file is read, but a damaged one is left where it is.
    }
    // Without the lock, the file is only read, never set aside. A cut-short file leaves keys_
    // unchanged, and any error is reported as passing.
    if (!lock) {
        try {
            const LoadedFile file = LoadFileSafely(path_, SettingsInputLimit, fs_);
            if (!file.CutShort) keys_ = ReadSettings(file.Bytes);
        } catch (const std::runtime_error& error) {  // FileError or SettingsFileError
            news.Problem = error.what();
            news.Passing = true;
        }
        return news;
    }
    // The result can be ignored here: for a passing failure, news already says so and keys_ keeps
    // its last value.
    ReadNow(stamp, news);
    return news;
}

bool SharedSettings::SaveKeys(const KeyChoice& keys, const std::string& stamp, SettingsNews& news) {
    if (stuck_) {
        news.Stuck = true;
        keys_ = keys;
        return false;
    }
    // Unlike in Refresh, a FileError from LockFile is not caught here and reaches the caller.
    std::optional<HeldLock> lock = LockFile(lockPath_, patience_);
    if (!lock) {
        news.Busy = true;
        return false;
    }
    // Reading under the same lock sets a damaged file aside, or finds the run stuck, before
    // anything is written over it.
    if (!ReadNow(stamp, news)) return false;
    // ReadNow may have just set stuck_, when the damaged file could not be moved.
    if (stuck_) {
        keys_ = keys;
        return false;
    }
    SaveFileSafely(path_, WriteSettings(keys), fs_);
    // keys_ changes only after the write succeeds. A throwing save leaves it as it was.
    keys_ = keys;
    return true;
}

} // namespace veltrix
