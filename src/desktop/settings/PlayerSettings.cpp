/*
 * Keeps one SharedSettings for the settings file, built at first use from whatever path and
 * patience were set before then. It turns the news of reads and saves into log lines and message
 * boxes. Read holds its news until TellWhatReadFound, while Save tells at once. Setting a new path
 * drops the built SharedSettings, so the next use opens the new file.
 */
#include "desktop/settings/PlayerSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "desktop/files/PlayerFileNotices.h"
#include "desktop/system/FilePaths.h"
#include "desktop/system/GameSettingsFolder.h"

QString PlayerSettingsPath() { return GameSettingsFolder() + QStringLiteral("/settings"); }

PlayerSettings::PlayerSettings(veltrix::FileSystem& fs) : fs_(fs) {}

void PlayerSettings::SetFilePath(const QString& path) {
    path_ = path;
    // The next Shared() builds a fresh SharedSettings at the new path, and the keys read from the
    // old file go with the dropped one.
    shared_.reset();
}

QString PlayerSettings::FilePath() {
    // An empty path means none was set; the default is fixed at the first asking, so a later
    // change to XDG_CONFIG_HOME does not move it.
    if (path_.isEmpty()) path_ = PlayerSettingsPath();
    return path_;
}

void PlayerSettings::SetPatience(std::chrono::milliseconds patience) {
    // The patience is kept for a SharedSettings built later, and handed to one already built.
    patience_ = patience;
    if (shared_) shared_->SetPatience(patience);
}

veltrix::SharedSettings& PlayerSettings::Shared() {
    if (!shared_) {
        shared_.emplace(PathForFileCode(FilePath()), fs_);
        // Patience set before the first use reaches the new SharedSettings here; left unset, the
        // SharedSettings keeps its own.
        if (patience_) shared_->SetPatience(*patience_);
    }
    return *shared_;
}

const veltrix::KeyChoice& PlayerSettings::Read() {
    // Refresh's news is held rather than told, and it replaces any news not yet told.
    readNews_ = Shared().Refresh(SetAsideStamp());
    return Shared().Keys();
}

void PlayerSettings::TellWhatReadFound(QWidget* owner) {
    if (!readNews_) return;
    // The news is copied and cleared before it is told, so a second call tells nothing.
    const veltrix::SettingsNews news = *readNews_;
    readNews_.reset();
    Tell(owner, news);
}

const veltrix::KeyChoice& PlayerSettings::Keys() { return Shared().Keys(); }

void PlayerSettings::Tell(QWidget* owner, const veltrix::SettingsNews& news) {
    const QString path = FilePath();
    // Any problem goes to the log, whatever the player is shown.
    if (!news.Problem.empty()) qWarning("Settings file %s: %s", qPrintable(path), news.Problem.c_str());
    // These three cases exclude one another and are checked in this order: a file set aside comes
    // before a stuck one, and a passing failure shows only when neither holds, and only once a
    // run.
    if (!news.SetAsidePath.empty()) {
        WarnPlayer(owner, "SettingsFileBox",
                   QCoreApplication::translate("PlayerSettings", "设置文件已损坏或无法读取，已改名保存为：\n%1\n按键恢复为默认设置。")
                       .arg(PathFromFileCode(news.SetAsidePath)));
    } else if (news.Stuck) {
        WarnPlayer(owner, "SettingsFileBox",
                   QCoreApplication::translate("PlayerSettings",
                                               "设置文件已损坏或无法读取，也无法改名：\n%1\n它保持原样；本次运行使用默认按键，"
                                               "按键设置不会写入文件。")
                       .arg(path));
    } else if (news.Passing && !toldPassing_) {
        toldPassing_ = true;
        WarnPlayer(owner, "SettingsPassingBox",
                   QCoreApplication::translate("PlayerSettings", "设置文件此刻无法读取（%1）：\n%2\n文件保持原样，本次运行沿用已有的按键。")
                       .arg(QString::fromStdString(news.Problem), path));
    }
    // Busy is checked on its own, so its box can follow any of the three above.
    if (news.Busy) {
        WarnPlayer(owner, "SettingsBusyBox",
                   QCoreApplication::translate("PlayerSettings",
                                               "另一个正在运行的 Veltrix 占用设置文件，等了几秒仍未让出：\n%1\n"
                                               "新的按键只用于本次运行。")
                       .arg(path));
    }
}

bool PlayerSettings::Save(QWidget* owner, const veltrix::KeyChoice& keys) {
    // The folder is the player's own; the first save makes it, so the lock
    // file beside the settings has a place.
    QDir().mkpath(QFileInfo(FilePath()).absolutePath());
    veltrix::SettingsNews news;
    // SaveKeys fills the news whether or not it saved, and the news is told before the result is
    // returned.
    const bool saved = Shared().SaveKeys(keys, SetAsideStamp(), news);
    Tell(owner, news);
    return saved;
}
