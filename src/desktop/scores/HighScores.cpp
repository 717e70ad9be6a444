#include "desktop/scores/HighScores.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QtGlobal>
#include <exception>

#include "core/scores/ScoresFile.h"
#include "desktop/saves/FilePaths.h"
#include "desktop/saves/GameDataFolder.h"
#include "desktop/scores/ScoreDialogs.h"

QString HighScoresPath() { return GameDataFolder() + QStringLiteral("/scores"); }

HighScores::HighScores(veltrix::FileSystem& fs) : fs_(fs) {}

QString HighScores::FilePath() {
    if (path_.isEmpty()) path_ = HighScoresPath();
    return path_;
}

const veltrix::ScoreTable& HighScores::Table(QWidget* owner) {
    if (loaded_) return table_;
    loaded_ = true;
    const QString path = FilePath();
    const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    veltrix::OpenedScores opened = veltrix::OpenScoresFile(PathForFileCode(path), stamp, fs_);
    table_ = std::move(opened.Table);
    if (opened.Problem.empty()) return table_;

    qWarning("High-score file %s: %s", qPrintable(path), opened.Problem.c_str());
    QString text;
    if (!opened.SetAsidePath.empty()) {
        text = QCoreApplication::translate("HighScores", "高分榜文件已损坏或无法读取，已改名保存为：\n%1\n高分榜从空白重新开始。")
                   .arg(PathFromFileCode(opened.SetAsidePath));
    } else {
        fileKept_ = false;
        text = QCoreApplication::translate(
                   "HighScores", "高分榜文件已损坏或无法读取，也无法改名：\n%1\n它保持原样；本次运行的成绩不会写入文件。")
                   .arg(path);
    }
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("ScoresFileBox"));
    box.exec();
    return table_;
}

void HighScores::Save() {
    if (!fileKept_) return;
    const QString path = FilePath();
    // The folder is the player's own; the first entry makes it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    veltrix::SaveScoresFile(PathForFileCode(path), table_, fs_);
}

void HighScores::OfferGame(QWidget* owner, std::int64_t points, int level, const QString& date) {
    Table(owner);
    if (!veltrix::Qualifies(table_, points)) return;
    const QString suggested =
        table_.LastName.empty() ? SystemUserName() : QString::fromStdString(table_.LastName);
    const std::optional<QString> name = AskPlayerName(owner, suggested, points);
    if (!name) return;
    table_.LastName = name->toStdString();
    const auto place = veltrix::Insert(table_, {name->toStdString(), points, level, date.toStdString()});
    Save();
    Show(owner, place);
}

void HighScores::ShowTable(QWidget* owner) {
    Table(owner);
    Show(owner, std::nullopt);
}

void HighScores::Show(QWidget* owner, std::optional<std::size_t> marked) {
    const auto empty = [this] {
        const veltrix::ScoreTable before = table_;
        table_.Rows.clear();
        try {
            Save();
        } catch (const std::exception& error) {
            table_ = before;
            if (ReportError) ReportError(QString::fromUtf8(error.what()));
            return false;
        }
        return true;
    };
    HighScoresDialog dialog(table_, marked, empty, owner);
    dialog.exec();
}
