#pragma once
// The high-score table of the running program: read from its file when
// first needed, written after every change, offered each ended game.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/saves/SafeFile.h"
#include "core/scores/ScoreTable.h"

class QWidget;

// The table's file: "scores" in the game's folder of the player's data.
QString HighScoresPath();

class HighScores {
public:
    // `fs` lets tests make writes fail.
    explicit HighScores(veltrix::FileSystem& fs = veltrix::SystemFileSystem());

    // Tests point the table elsewhere; HighScoresPath() otherwise, decided
    // at the first use.
    void SetFilePath(const QString& path) { path_ = path; }
    QString FilePath();

    // Reads the file the first time. A file that is no table is set aside
    // and a message box under `owner` tells where it went.
    const veltrix::ScoreTable& Table(QWidget* owner);

    // A game has ended: when its points reach the table, its name is asked
    // for, the row entered and the file written, and the table shows with
    // the new row marked. A FileError from the write travels on, the row
    // entered all the same; the old file stays.
    void OfferGame(QWidget* owner, std::int64_t points, int level, const QString& date);

    // The table, nothing marked.
    void ShowTable(QWidget* owner);

    // Shows a failure of a write started from inside the table's dialog.
    std::function<void(const QString&)> ReportError;

private:
    void Show(QWidget* owner, std::optional<std::size_t> marked);
    void Save();

    veltrix::FileSystem& fs_;
    QString path_;
    veltrix::ScoreTable table_;
    bool loaded_ = false;
    // False when a damaged file could not be moved aside: it is never
    // written over, and the table lives in memory only.
    bool fileKept_ = true;
};
