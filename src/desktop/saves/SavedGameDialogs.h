#pragma once
// The save and load commands with their file dialogs. The window owns the
// two dialogs, configures them once at start and runs a command per click.

#include <QFileDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/game/GameState.h"

// Where both dialogs open: "saves" beside the program when that folder
// exists and can be written (a game run from its build folder), otherwise
// "saves" in the game's folder of the player's own data (an installed game,
// whose program folder is not the player's to write): GameDataFolder().
QString SavedGamesFolder(const QString& programFolder);
QString SavedGamesFolder();  // for the running program

// Qt's own dialog (the native one cannot return a file that does not exist),
// the "savl" extension added to a name typed without one, one filter, no
// overwrite question, and the chosen file need not exist. A folder that does
// not exist yet is made when the dialog first runs; when it cannot be made or
// written, the dialog opens in the home folder, else the documents folder.
void ConfigureSavedGameDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& folder);

// Runs the dialog; the chosen path in the system's encoding, or nothing when
// the player cancels.
std::optional<std::string> RunSavedGameDialog(QFileDialog& dialog);

// Game held, dialog, file, game running again. `held` is called once the
// game is held, just before the dialog opens: the window stops its ticks
// there, so their timing starts afresh afterwards. A file error
// (veltrix::FileError, a std::runtime_error whose what() is the box's text)
// leaves the game held.
void RunSaveCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held);
void RunLoadCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held);

// The load command with its file given, not asked for: a saved game opened
// from the file manager or named on the command line. The same checks,
// errors and state afterwards as a load from the dialog.
void RunLoadCommand(const QString& path, veltrix::GameState& state);
