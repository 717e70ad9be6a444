// Which folder the save and load dialogs open in: "saves" beside the program
// for a game run from its build folder, the player's data folder otherwise.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include "QtPrinting.h"
#include "desktop/saves/SavedGameDialogs.h"

namespace {

// Points HOME and XDG_DATA_HOME into a scratch folder for one test.
class SavesFolder : public ::testing::Test {
protected:
    // XDG_DATA_HOME's presence is recorded apart from its value, so TearDown can unset it rather
    // than set it empty.
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        oldHome_ = qgetenv("HOME");
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // With both pointing into the scratch folder, the data folder expected below is
        // scratch/data/veltrix/saves.
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        QDir().mkpath(Path("home"));
        // The program folder exists but has no saves folder unless a test makes one.
        QDir().mkpath(Path("program"));
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        // Restores the environment for later tests in the same process.
        if (hadDataHome_) qputenv("XDG_DATA_HOME", oldDataHome_); else qunsetenv("XDG_DATA_HOME");
    }
    QString Path(const QString& relative) const { return scratch_.path() + "/" + relative; }

    QTemporaryDir scratch_;
    QByteArray oldHome_, oldDataHome_;
    bool hadDataHome_ = false;
};

TEST_F(SavesFolder, AWritableSavesFolderBesideTheProgramIsUsed) {
    QDir().mkpath(Path("program/saves"));
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("program/saves"));
}

TEST_F(SavesFolder, WithoutOneThePlayersDataFolderIsUsed) {
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("data/veltrix/saves"));
}

TEST_F(SavesFolder, AFileNamedSavesIsNoFolder) {
    QFile file(Path("program/saves"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("data/veltrix/saves"));
}

TEST_F(SavesFolder, AReadOnlySavesFolderIsPassedOver) {
    QDir().mkpath(Path("program/saves"));
    // The owner may read and enter but not write, so the folder must be passed over.
    QFile::setPermissions(Path("program/saves"), QFile::ReadOwner | QFile::ExeOwner);
    // A user who can still write despite the permissions cannot show this case, so it is skipped.
    if (access(QFile::encodeName(Path("program/saves")).constData(), W_OK) == 0)
        GTEST_SKIP() << "this user may write to any folder";
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("data/veltrix/saves"));
}

TEST_F(SavesFolder, WithoutXdgDataHomeTheDefaultDataFolderIsUsed) {
    qunsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the data folder falls back to HOME/.local/share.
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("home/.local/share/veltrix/saves"));
}

TEST_F(SavesFolder, ThePlayersFolderIsMadeWhenADialogFirstRunsAndTheDialogOpensThere) {
    const QString folder = SavedGamesFolder(Path("program"));
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, folder);
    // Configuring the dialog alone must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "made before it was needed";

    QString openedIn;
    // Runs inside the dialog's loop, records the folder it shows, then closes it.
    QTimer::singleShot(0, [&] {
        openedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(RunSavedGameDialog(dialog).has_value());
    // Running the dialog created the folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(openedIn, folder);
}

}  // namespace
