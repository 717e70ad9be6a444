/*
 * Wraps a SharedScores, built at its first use, for the table's file, and turns each ScoresNews it
 * reports into a warning box. Every reading refreshes from the file. A game's points are checked
 * against that reading; then its name is asked, the folder made and the row entered, and the table
 * is shown with the row's place marked. A path or patience set before the first use takes effect
 * when the SharedScores is built.
 */
#include "desktop/scores/HighScores.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <exception>

#include "desktop/files/PlayerFileNotices.h"
#include "desktop/system/FilePaths.h"
#include "desktop/system/GameDataFolder.h"
#include "desktop/scores/ScoreDialogs.h"

QString HighScoresPath() { return GameDataFolder() + QStringLiteral("/scores"); }

HighScores::HighScores(veltrix::FileSystem& fs) : fs_(fs) {}

void HighScores::SetFilePath(const QString& path) {
    path_ = path;
    // Dropped so the next use opens the table at the new path.
    shared_.reset();
}

QString HighScores::FilePath() {
    if (path_.isEmpty()) path_ = HighScoresPath();
    return path_;
}

void HighScores::SetPatience(std::chrono::milliseconds patience) {
    patience_ = patience;
    // Kept as well, for a table built again after a new path.
    if (shared_) shared_->SetPatience(patience);
}

veltrix::SharedScores& HighScores::Shared() {
    if (!shared_) {
        shared_.emplace(PathForFileCode(FilePath()), fs_);
        if (patience_) shared_->SetPatience(*patience_);
    }
    return *shared_;
}

void HighScores::MakeFolder() {
    // The folder is the player's own; the first change makes it, so the
    // lock file beside the table has a place.
    QDir().mkpath(QFileInfo(FilePath()).absolutePath());
}

void HighScores::Tell(QWidget* owner, const veltrix::ScoresNews& news, const QString& busyOutcome) {
    const QString path = FilePath();
    // A problem is logged whether or not the player is told of it.
    if (!news.Problem.empty()) qWarning("High-score file %s: %s", qPrintable(path), news.Problem.c_str());
    // At most one box for the file's state: the set-aside first, then a file left stuck, then one
    // that cannot be read just now. A busy file gets its own box besides.
    if (!news.SetAsidePath.empty()) {
        WarnPlayer(owner, "ScoresFileBox",
                   QCoreApplication::translate("HighScores", "高分榜文件已损坏或无法读取，已改名保存为：\n%1\n高分榜从空白重新开始。")
                       .arg(PathFromFileCode(news.SetAsidePath)));
    } else if (news.Stuck) {
        WarnPlayer(owner, "ScoresFileBox",
                   QCoreApplication::translate(
                       "HighScores", "高分榜文件已损坏或无法读取，也无法改名：\n%1\n它保持原样；本次运行的成绩不会写入文件。")
                       .arg(path));
    } else if (news.Passing && !toldPassing_) {
        toldPassing_ = true;
        WarnPlayer(owner, "ScoresPassingBox",
                   QCoreApplication::translate("HighScores",
                                               "高分榜文件此刻无法读取（%1）：\n%2\n文件保持原样。本次运行先显示上次读到的高分榜，"
                                               "新的成绩留到下次写入高分榜时一并写入。")
                       .arg(QString::fromStdString(news.Problem), path));
    }
    if (news.Busy) {
        WarnPlayer(owner, "ScoresBusyBox",
                   QCoreApplication::translate("HighScores", "另一个正在运行的 Veltrix 占用高分榜文件，等了几秒仍未让出：\n%1\n%2")
                       .arg(path, busyOutcome));
    }
}

const veltrix::ScoreTable& HighScores::Table(QWidget* owner) {
    veltrix::SharedScores& shared = Shared();
    // With no outcome text, a busy box here ends after the path.
    Tell(owner, shared.Refresh(SetAsideStamp()), QString());
    return shared.Table();
}

void HighScores::OfferGame(QWidget* owner, std::int64_t points, int level, const QString& date) {
    // The question is asked against the table as it is now; the row goes
    // into the table as it is once the player has answered.
    const veltrix::ScoreTable& table = Table(owner);
    if (!veltrix::Qualifies(table, points)) return;
    // The name last entered is offered first; the system user's name only when there was none.
    const QString suggested = table.LastName.empty() ? SystemUserName() : QString::fromStdString(table.LastName);
    const std::optional<QString> name = AskPlayerName(owner, suggested, points);
    if (!name) return;
    veltrix::ScoresNews news;
    MakeFolder();
    // `place` is where the row landed, which Show marks.
    const auto place = Shared().Enter({name->toStdString(), points, level, date.toStdString()}, SetAsideStamp(), news);
    Tell(owner, news,
         QCoreApplication::translate("HighScores", "这局的成绩先留在本次运行中，下次写入高分榜时一并写入。"));
    Show(owner, place);
}

void HighScores::ShowTable(QWidget* owner) {
    Table(owner);
    Show(owner, std::nullopt);
}

void HighScores::PickUpUnsaved(QWidget* owner) {
    const veltrix::ScoresNews news = Shared().PickUpUnsaved();
    if (news.RecoveredFrom.empty()) return;
    WarnPlayer(owner, "ScoresRecoveredBox",
         QCoreApplication::translate("HighScores", "高分榜文件不见了；一次没有写完的保存留下了它的内容：\n%1\n高分榜已从中取回。")
                   .arg(PathFromFileCode(news.RecoveredFrom)));
}

void HighScores::Show(QWidget* owner, std::optional<std::size_t> marked) {
    veltrix::ScoreTable shown = Shared().Table();
    const auto empty = [this, owner, &shown] {
        veltrix::ScoresNews news;
        bool emptied = false;
        try {
            MakeFolder();
            emptied = Shared().Empty(SetAsideStamp(), news);
        } catch (const std::exception& error) {
            // A failed write reaches the player through ReportError when it is set; the news is
            // still told.
            if (ReportError) ReportError(QString::fromUtf8(error.what()));
        }
        Tell(owner, news, QCoreApplication::translate("HighScores", "高分榜没有清空。"));
        // The dialog keeps a reference to `shown`, so this assignment is what lets it redisplay
        // the table as the file now holds it.
        shown = Shared().Table();
        return emptied;
    };
    HighScoresDialog dialog(shown, marked, empty, owner);
    dialog.exec();
}
