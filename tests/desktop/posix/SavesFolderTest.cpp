// Which folder the save and load dialogs open in: "saves" beside the program
// for a game run from its build folder, the player's data folder otherwise.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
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
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        oldHome_ = qgetenv("HOME");
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        QDir().mkpath(Path("home"));
        QDir().mkpath(Path("program"));
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        if (hadDataHome_) qputenv("XDG_DATA_HOME", oldDataHome_); else qunsetenv("XDG_DATA_HOME");
    }
    QString Path(const QString& relative) const { return scratch_.path() + "/" + relative; }
    void Put(const QString& relative, const QByteArray& bytes) const {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Runs a dialog configured for `folder` and tells where it opened.
    static QString FolderTheDialogOpensIn(const QString& folder) {
        QFileDialog dialog;
        ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, folder);
        QString openedIn;
        QTimer::singleShot(0, [&] {
            openedIn = dialog.directory().absolutePath();
            dialog.reject();
        });
        (void)RunSavedGameDialog(dialog);
        return openedIn;
    }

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

// Root may write to any folder, so as root this case runs again as the
// unprivileged user nobody, from a copy of this program that user may run
// (the build folder may be closed to others). Its output is returned.
QString RunThisTestAsNobody() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir copyFolder;
    const auto everyoneRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QString copy = copyFolder.path() + "/desktop_tests";
    if (!copyFolder.isValid() || !QFile::setPermissions(copyFolder.path(), everyoneRuns) ||
        !QFile::copy(QCoreApplication::applicationFilePath(), copy) || !QFile::setPermissions(copy, everyoneRuns))
        return "could not copy the test program to " + copyFolder.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");  // root's, closed to nobody
    environment.insert("HOME", copyFolder.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", copy,
                            QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!child.waitForFinished(120000)) return "setpriv did not run or end: " + child.errorString();
    return QString::fromLocal8Bit(child.readAll()) + QString("\nexit status %1").arg(child.exitCode());
}

TEST_F(SavesFolder, AReadOnlySavesFolderIsPassedOver) {
    if (geteuid() == 0) {
        const QString output = RunThisTestAsNobody();
        EXPECT_TRUE(output.contains("[       OK ] SavesFolder.AReadOnlySavesFolderIsPassedOver")) << output.toStdString();
        EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
        EXPECT_TRUE(output.endsWith("exit status 0")) << output.toStdString();
        return;
    }
    QDir().mkpath(Path("program/saves"));
    QFile::setPermissions(Path("program/saves"), QFile::ReadOwner | QFile::ExeOwner);
    if (access(QFile::encodeName(Path("program/saves")).constData(), W_OK) == 0)
        GTEST_SKIP() << "this user may write to any folder";
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("data/veltrix/saves"));
}

TEST_F(SavesFolder, WithoutXdgDataHomeTheDefaultDataFolderIsUsed) {
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SavedGamesFolder(Path("program")), Path("home/.local/share/veltrix/saves"));
}

// The XDG rules: an XDG_DATA_HOME that is empty or relative is ignored (a
// relative one would be taken from the data folder the start command
// changes to, inside the installed game).
TEST_F(SavesFolder, OnlyAnAbsoluteXdgDataHomeIsUsed) {
    const QString standard = Path("home/.local/share/veltrix/saves");
    const struct {
        QString dataHome;
        QString folder;
    } cases[] = {
        {Path("data"), Path("data/veltrix/saves")},
        {Path("data") + "/", Path("data/veltrix/saves")},
        {"", standard},
        {"data", standard},
        {"./data", standard},
        {"../data", standard},
        {"~/data", standard},
    };
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        EXPECT_EQ(SavedGamesFolder(Path("program")).toStdString(), c.folder.toStdString())
            << "XDG_DATA_HOME=" << c.dataHome.toStdString();
    }
}

// A saves folder that cannot be made leaves the dialog where a save can be
// written: the home folder, else the documents folder. A folder below a
// regular file can be made by no one, root included.
TEST_F(SavesFolder, WhenThePlayersFolderCannotBeMadeTheDialogOpensInAWritableOne) {
    Put("blocker", "a file, not a folder");
    QDir().mkpath(Path("documents"));
    QDir().mkpath(Path("config"));
    Put("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + Path("documents").toUtf8() + "\"\n");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    const struct {
        const char* what;
        QString dataHome;
        QString home;
        QString opensIn;
    } cases[] = {
        {"data folder below a file", Path("blocker/data"), Path("home"), Path("home")},
        {"data folder and home below a file", Path("blocker/data"), Path("blocker/home"), Path("documents")},
        {"no data folder set, home below a file", "", Path("blocker/home"), Path("documents")},
    };
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        qputenv("HOME", c.home.toUtf8());
        EXPECT_EQ(FolderTheDialogOpensIn(SavedGamesFolder(Path("program"))).toStdString(), c.opensIn.toStdString())
            << c.what;
    }
    if (hadConfigHome) qputenv("XDG_CONFIG_HOME", oldConfigHome); else qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(SavesFolder, ThePlayersFolderIsMadeWhenADialogFirstRunsAndTheDialogOpensThere) {
    const QString folder = SavedGamesFolder(Path("program"));
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, folder);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "made before it was needed";

    QString openedIn;
    QTimer::singleShot(0, [&] {
        openedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(RunSavedGameDialog(dialog).has_value());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(openedIn, folder);
}

}  // namespace
