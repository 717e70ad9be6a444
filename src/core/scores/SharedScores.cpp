#include "core/scores/SharedScores.h"

#include <utility>

#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/scores/ScoresFile.h"

namespace veltrix {

SharedScores::SharedScores(std::string path, FileSystem& fs)
    : path_(std::move(path)), lockPath_(path_ + ".lock"), fs_(fs) {}

bool SharedScores::ReadNow(const std::string& stamp, bool mayRefuse, ScoresNews& news) {
    if (stuck_) return false;
    if (!mayRefuse) {
        // Without the lock another copy may be setting the file aside or
        // bringing it back: a look only, anything odd counts as passing.
        try {
            if (NameIsFree(path_, fs_)) {
                read_ = {};
                return true;
            }
            const LoadedFile file = LoadFileSafely(path_, ScoresInputLimit, fs_);
            if (!file.CutShort) {
                read_ = ReadScoreTable(file.Bytes);
                return true;
            }
        } catch (const std::runtime_error&) {  // FileError or ScoresFileError
        }
        return false;
    }
    OpenedScores opened = OpenScoresFile(path_, stamp, fs_);
    if (opened.Problem.empty()) {
        read_ = std::move(opened.Table);
        return true;
    }
    news.Problem = opened.Problem;
    if (opened.Passing) {
        news.Passing = true;
        return false;
    }
    // Refused: the rows that were read before it went bad are gone with it.
    read_ = {};
    news.SetAsidePath = opened.SetAsidePath;
    if (opened.SetAsidePath.empty()) {
        news.Stuck = true;
        stuck_ = true;
        return false;
    }
    return true;
}

void SharedScores::Show() {
    shown_ = read_;
    for (const ScoreRow& row : waiting_) Insert(shown_, row);
    if (!waiting_.empty()) shown_.LastName = waitingName_;
}

ScoresNews SharedScores::Refresh(const std::string& stamp) {
    ScoresNews news;
    if (!stuck_ && NameIsFree(path_, fs_)) {
        // Nothing to read or set aside: no lock, and no lock file made.
        read_ = {};
        Show();
        return news;
    }
    std::optional<HeldLock> lock;
    try {
        lock = LockFile(lockPath_, patience_);
    } catch (const FileError&) {
        // No lock file can be made (no folder yet, say): a look only.
    }
    ReadNow(stamp, lock.has_value(), news);
    Show();
    return news;
}

void SharedScores::WriteWithWaitingRows(std::optional<std::size_t>* placeOfLast) {
    ScoreTable table = read_;
    for (const ScoreRow& row : waiting_) {
        const auto place = Insert(table, row);
        if (placeOfLast) *placeOfLast = place;
    }
    if (!waiting_.empty()) table.LastName = waitingName_;
    SaveScoresFile(path_, table, fs_);
    read_ = std::move(table);
    waiting_.clear();
}

std::optional<std::size_t> SharedScores::Enter(const ScoreRow& row, const std::string& stamp, ScoresNews& news) {
    waiting_.push_back(row);
    waitingName_ = row.Name;
    std::optional<std::size_t> place;
    try {
        if (stuck_) {
            // The file is never written this run; the table lives here only.
            KeepWaitingRowsHere();
        } else if (std::optional<HeldLock> lock = LockFile(lockPath_, patience_); !lock) {
            news.Busy = true;
        } else if (ReadNow(stamp, true, news)) {
            WriteWithWaitingRows(&place);
            Show();
            return place;
        } else if (stuck_) {
            KeepWaitingRowsHere();
        }
    } catch (...) {
        Show();
        throw;
    }
    Show();
    // The row just entered is the last one of its points in the table.
    for (std::size_t i = 0; i < shown_.Rows.size(); ++i)
        if (shown_.Rows[i] == row) place = i;
    return place;
}

bool SharedScores::Empty(const std::string& stamp, ScoresNews& news) {
    bool emptied = false;
    try {
        if (stuck_) {
            KeepWaitingRowsHere();
            read_.Rows.clear();
            emptied = true;
        } else if (std::optional<HeldLock> lock = LockFile(lockPath_, patience_); !lock) {
            news.Busy = true;
        } else if (ReadNow(stamp, true, news)) {
            ScoreTable table = read_;
            table.Rows.clear();
            if (!waiting_.empty()) table.LastName = waitingName_;
            SaveScoresFile(path_, table, fs_);
            read_ = std::move(table);
            waiting_.clear();
            emptied = true;
        }
    } catch (...) {
        Show();
        throw;
    }
    Show();
    return emptied;
}

void SharedScores::KeepWaitingRowsHere() {
    for (const ScoreRow& row : waiting_) Insert(read_, row);
    if (!waiting_.empty()) read_.LastName = waitingName_;
    waiting_.clear();
}

ScoresNews SharedScores::PickUpUnsaved() {
    ScoresNews news;
    if (!NameIsFree(path_, fs_)) return news;
    const std::vector<std::string> kept = UnsavedCopiesOf(path_, fs_);
    if (kept.empty()) return news;
    std::optional<HeldLock> lock;
    try {
        lock = LockFile(lockPath_, patience_);
    } catch (const FileError&) {
    }
    if (!lock) return news;  // another copy is at the file; the next start looks again
    for (const std::string& copy : kept) {
        const RenameOutcome outcome = RenameWithoutReplacing(copy, path_, fs_);
        if (outcome == RenameOutcome::Renamed) news.RecoveredFrom = copy;
        if (outcome != RenameOutcome::Failed) break;  // a table is there again either way
    }
    return news;
}

} // namespace veltrix
