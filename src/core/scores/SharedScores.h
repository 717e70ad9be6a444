#pragma once
// The high-score table as every copy of the game shares it. Each change
// reads the file as it is now, changes that and writes it back, all under
// the lock file beside it ("<table>.lock"), so no copy writes over rows
// another copy entered. The lock is held for one such step only, never
// while a dialog waits for the player.
//
// A copy keeps the table it read last, to show when the file cannot be read
// just now, and keeps a row it could not write for its next change.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/files/SafeFile.h"
#include "core/scores/ScoreTable.h"

namespace veltrix {

// What one step found that the player is to be told.
struct ScoresNews {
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
    // A missing table came back from the bytes a failed save kept here.
    std::string RecoveredFrom;
};

class SharedScores {
public:
    explicit SharedScores(std::string path, FileSystem& fs = SystemFileSystem());

    const std::string& Path() const { return path_; }
    // How long a step waits for another copy's lock; a few seconds unless
    // tests say otherwise.
    void SetPatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // What this copy shows: the file as last read, with its rows that still
    // wait to be written.
    const ScoreTable& Table() const { return shown_; }
    std::size_t RowsWaiting() const { return waiting_.size(); }

    // Reads the file as it is now. `stamp` names the moment for a damaged
    // file's new name (e.g. "20261213-011500").
    ScoresNews Refresh(const std::string& stamp);

    // Enters a game's row, and its name as the one offered next, into the
    // file as it is now, with any rows still waiting. When the lock cannot
    // be had or the file not be read, the row waits for the next change of
    // this run. Its place in Table(), or nothing when it is not there. A
    // FileError of the write travels on, the row waiting.
    std::optional<std::size_t> Enter(const ScoreRow& row, const std::string& stamp, ScoresNews& news);

    // Empties what the file holds now, rows waiting too. False when it could
    // not: the lock or the read failed (news says which). A FileError of the
    // write travels on.
    bool Empty(const std::string& stamp, ScoresNews& news);

    // At the game's start: when the table is missing but a failed save kept
    // its bytes beside it, the newest such file becomes the table again.
    ScoresNews PickUpUnsaved();

private:
    // Reads the file into read_; false when its table is not known now.
    bool ReadNow(const std::string& stamp, bool mayRefuse, ScoresNews& news);
    // Writes read_ with the waiting rows entered; they stop waiting.
    void WriteWithWaitingRows(std::optional<std::size_t>* placeOfLast);
    // A stuck file is never written: its rows stay in this copy only.
    void KeepWaitingRowsHere();
    void Show();

    std::string path_;
    std::string lockPath_;
    FileSystem& fs_;
    std::chrono::milliseconds patience_{std::chrono::seconds(3)};
    ScoreTable read_;
    std::vector<ScoreRow> waiting_;
    std::string waitingName_;
    ScoreTable shown_;
    bool stuck_ = false;
};

} // namespace veltrix
