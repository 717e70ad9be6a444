#pragma once
// The high-score table on the desktop: the table every copy of the game
// shares (core/scores/SharedScores.h), its dialogs, and what the player is
// told when the file is damaged, busy or cannot be read just now.

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/files/SafeFile.h"
#include "core/scores/ScoreTable.h"
#include "core/scores/SharedScores.h"

class QWidget;

// The table's file: "scores" in the game's folder of the player's data.
QString HighScoresPath();

class HighScores {
public:
    // `fs` lets tests make writes fail.
    explicit HighScores(veltrix::FileSystem& fs = veltrix::SystemFileSystem());

    // Tests point the table elsewhere; HighScoresPath() otherwise, decided
    // at the first use.
    void SetFilePath(const QString& path);
    QString FilePath();
    // How long a change waits for another copy; tests shorten it.
    void SetPatience(std::chrono::milliseconds patience);

    // The table as the file holds it now. A file that is no table is set
    // aside and a message box under `owner` tells where it went.
    const veltrix::ScoreTable& Table(QWidget* owner);

    // A game has ended: when its points reach the table as the file holds
    // it now, its name is asked for; the row goes into the file as it is by
    // then, and the table shows with the row marked. A FileError from the
    // write travels on; the old file stays and the row waits for the next
    // change of this run, as it does when another copy holds the file.
    void OfferGame(QWidget* owner, std::int64_t points, int level, const QString& date);

    // The table as the file holds it now, nothing marked.
    void ShowTable(QWidget* owner);

    // At the game's start: a table that a failed save left under another
    // name comes back, with a word to the player.
    void PickUpUnsaved(QWidget* owner);

    // Shows a failure of a write started from inside the table's dialog.
    std::function<void(const QString&)> ReportError;

private:
    veltrix::SharedScores& Shared();
    void MakeFolder();
    void Tell(QWidget* owner, const veltrix::ScoresNews& news, const QString& busyOutcome);
    void Show(QWidget* owner, std::optional<std::size_t> marked);

    veltrix::FileSystem& fs_;
    QString path_;
    std::optional<std::chrono::milliseconds> patience_;
    std::optional<veltrix::SharedScores> shared_;
    // A file that cannot be read just now is told of once a run.
    bool toldPassing_ = false;
};
