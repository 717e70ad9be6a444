#pragma once
// The player's settings on the desktop: the file every copy of the game
// shares (core/controls/SharedSettings.h) and what the player is told when
// it is damaged, busy or cannot be read just now.

#include <QString>
#include <chrono>
#include <optional>

#include "core/controls/SharedSettings.h"
#include "core/files/SafeFile.h"

class QWidget;

// The settings file: "settings" in the game's folder of the player's settings.
QString PlayerSettingsPath();

class PlayerSettings {
public:
    // `fs` lets tests make writes fail.
    explicit PlayerSettings(veltrix::FileSystem& fs = veltrix::SystemFileSystem());

    // Tests point the file elsewhere; PlayerSettingsPath() otherwise,
    // decided at the first use.
    void SetFilePath(const QString& path);
    QString FilePath();
    void SetPatience(std::chrono::milliseconds patience);

    // Reads the file as it is now; what the player is to hear of it waits
    // for TellWhatReadFound, so that the start's messages come in order.
    const veltrix::KeyChoice& Read();
    void TellWhatReadFound(QWidget* owner);

    // The keys as last read or saved.
    const veltrix::KeyChoice& Keys();

    // Reads the file as it is now, puts `keys` in and writes it back; a
    // message box under `owner` says why when it did not. A FileError of the
    // write travels on, the old file staying. This run goes on with `keys`
    // either way.
    bool Save(QWidget* owner, const veltrix::KeyChoice& keys);

private:
    veltrix::SharedSettings& Shared();
    void Tell(QWidget* owner, const veltrix::SettingsNews& news);

    veltrix::FileSystem& fs_;
    QString path_;
    std::optional<std::chrono::milliseconds> patience_;
    std::optional<veltrix::SharedSettings> shared_;
    std::optional<veltrix::SettingsNews> readNews_;
    // A file that cannot be read just now is told of once a run.
    bool toldPassing_ = false;
};
