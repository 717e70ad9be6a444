#include "desktop/saves/SavedGameDialogs.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLineEdit>

#include "core/saves/SavedGameCommands.h"
#include "desktop/system/FilePaths.h"
#include "desktop/system/GameDataFolder.h"

namespace {
// The folder the dialog was configured with, kept on the dialog itself.
constexpr char StartFolder[] = "veltrixSavesFolder";
}  // namespace

namespace {
bool IsWritableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// The folder a dialog opens in: `folder`, made when missing. When it cannot
// be made or written (a read-only or broken data folder), the home folder,
// where players look first for a file of their own; when that cannot be
// written either (a locked-down home), the documents folder, which such
// desktops often keep elsewhere. The file dialog alone would fall back to
// the current directory, the installed data folder nobody may write.
QString UsableSavesFolder(const QString& folder) {
    if (IsWritableFolder(folder) || (QDir().mkpath(folder) && IsWritableFolder(folder))) return folder;
    const QString home = QDir::homePath();
    if (IsWritableFolder(home)) return home;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsWritableFolder(documents)) return documents;
    return home;
}
}  // namespace

QString SavedGamesFolder(const QString& programFolder) {
    const QString beside = programFolder + QStringLiteral("/saves");
    if (IsWritableFolder(beside)) return beside;
    return GameDataFolder() + QStringLiteral("/saves");
}

QString SavedGamesFolder() { return SavedGamesFolder(QCoreApplication::applicationDirPath()); }

void ConfigureSavedGameDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& folder) {
    // Qt's dialog also leaves the current directory alone, so the sound
    // effects, looked up relative to it, keep playing after a save or load.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("savl"));
    dialog.setNameFilter(QCoreApplication::translate("SavedGameDialogs", "savl (*.savl)"));
    dialog.setDirectory(folder);
    dialog.setProperty(StartFolder, folder);
}

std::optional<std::string> RunSavedGameDialog(QFileDialog& dialog) {
    // The player's saves folder appears only once a save or load asks for it.
    const QString folder = dialog.property(StartFolder).toString();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) dialog.setDirectory(UsableSavesFolder(folder));
    const int result = dialog.exec();
    // A name typed in full can leave the name box's completion list open
    // after the dialog has closed; as the active popup it would keep the
    // main window inactive, and the ticks with it, until the next click.
    for (auto* edit : dialog.findChildren<QLineEdit*>())
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
    if (result != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return PathForFileCode(files.first());
}

namespace {

// The dialog as the save and load commands ask for a file.
veltrix::ChooseSavedGame Chooser(QFileDialog& dialog, const std::function<void()>& held) {
    return [&dialog, &held] {
        held();
        return RunSavedGameDialog(dialog);
    };
}

} // namespace

void RunSaveCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held) {
    veltrix::SaveCommand(Chooser(dialog, held), state);
}

void RunLoadCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held) {
    veltrix::LoadCommand(Chooser(dialog, held), state);
}

void RunLoadCommand(const QString& path, veltrix::GameState& state) {
    veltrix::LoadCommand([&path] { return std::optional<std::string>(PathForFileCode(path)); }, state);
}
