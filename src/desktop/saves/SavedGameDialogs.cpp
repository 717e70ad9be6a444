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

namespace {
// The folder the dialog was configured with, kept on the dialog itself.
constexpr char StartFolder[] = "veltrixSavesFolder";
}

QString SavedGamesFolder(const QString& programFolder) {
    const QString beside = programFolder + QStringLiteral("/saves");
    const QFileInfo info(beside);
    if (info.isDir() && info.isWritable()) return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/veltrix/saves");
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
    dialog.setNameFilter(QStringLiteral("savl (*.savl)"));
    dialog.setDirectory(folder);
    dialog.setProperty(StartFolder, folder);
}

std::optional<std::string> RunSavedGameDialog(QFileDialog& dialog) {
    // The player's saves folder appears only once a save or load asks for it.
    const QString folder = dialog.property(StartFolder).toString();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir() && QDir().mkpath(folder)) dialog.setDirectory(folder);
    const int result = dialog.exec();
    // A name typed in full can leave the name box's completion list open
    // after the dialog has closed; as the active popup it would keep the
    // main window inactive, and the ticks with it, until the next click.
    for (auto* edit : dialog.findChildren<QLineEdit*>())
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
    if (result != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.first()).toStdString();
}

void RunSaveCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held) {
    veltrix::SaveCommand(
        [&] {
            held();
            return RunSavedGameDialog(dialog);
        },
        state);
}

void RunLoadCommand(QFileDialog& dialog, veltrix::GameState& state, const std::function<void()>& held) {
    veltrix::LoadCommand(
        [&] {
            held();
            return RunSavedGameDialog(dialog);
        },
        state);
}
