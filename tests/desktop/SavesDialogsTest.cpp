// The save and load commands through Qt's file dialog, driven as a player
// would: a name typed into the dialog, the error box read and closed.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/game/ErrorText.h"
#include "GameDoubles.h"
#include "core/files/FileError.h"
#include "desktop/saves/SavedGameDialogs.h"
#include "core/saves/SavedGameText.h"
#include "desktop/window/Guarded.h"

namespace {

// Answers whatever modal window comes up: types `name` into a file dialog
// (or cancels it when empty) and reads and closes message boxes.
class Player {
public:
    // Watches whether the game in `state` runs while the dialog is open.
    Player(const veltrix::GameState& state, QString name) : state_(state), name_(std::move(name)) {
        // Modal dialogs run their own event loop; the timer keeps firing inside it, so Act sees
        // whichever modal window is current every 10 ms.
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Act(); });
        poll_.start();
    }

    // What the player met, in order: "dialog" or "dialog while running" for each file dialog,
    // "box: " plus the text for each message box; tests compare the whole list.
    std::vector<std::string> seen;

private:
    // Does nothing when neither a file dialog nor a message box is the active modal widget.
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Records whether the game was running when the dialog appeared; tests expect the
            // commands to hold the game before showing it.
            seen.push_back(state_.Running ? "dialog while running" : "dialog");
            // An empty name means cancel, so the dialog returns no choice.
            if (name_.isEmpty()) {
                dialog->reject();
                return;
            }
            // Qt's own dialog names its file name field "fileNameEdit"; the assertion ends this
            // call if no such field is found.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Clears any preset name so the typed text is the whole file name.
            edit->clear();
            QTest::keyClicks(edit, name_);
            // Return accepts the dialog as a player pressing Enter would, so the dialog's own
            // acceptance handling applies.
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back("box: " + box->text().toStdString());
            // Closing with Ok lets the command that showed the box go on.
            box->done(QMessageBox::Ok);
        }
    }

    // Held by reference, so the game state must outlive the Player; each test keeps both on its
    // stack.
    const veltrix::GameState& state_;
    QString name_;
    // Declared last, so it is destroyed first and its callback cannot run on a half-destroyed
    // Player.
    QTimer poll_;
};

// Gives each test a fresh temporary folder, with helpers to write, read and list files there by
// name.
class SavesDialogs : public ::testing::Test {
protected:
    // Stops the test early if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Folder() const { return folder_.path(); }
    // Uses Qt's file-name encoding, so names with non-ASCII text become the bytes the file system
    // uses.
    std::string Path(const QString& name) const { return QFile::encodeName(folder_.filePath(name)).toStdString(); }
    void Put(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Contents(const QString& name) const {
        QFile file(folder_.filePath(name));
        // A missing or unreadable file reads as "<missing>", so a failed comparison shows that
        // rather than empty contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden files are listed too, so a stray hidden file left by saving would show up in
    // comparisons.
    QStringList Names() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden); }

    // A game mid-play, running with score 40, level 2, heading down with two body cells, to be
    // saved or replaced by a load.
    static veltrix::GameState RunningGame() {
        veltrix::GameState state;
        state.Running = true;
        state.Score = 40;
        state.Level = 2;
        state.Food = {250, 350};
        state.Serpent.Direction = veltrix::HeadingDown;
        state.Serpent.Length = 2;
        state.Serpent.Body[1] = {100, 125};
        state.Serpent.Body[2] = {100, 100};
        return state;
    }

    QTemporaryDir folder_;
};

// The files the dialog lists for the player in the folder it shows.
QStringList ListedFiles(QFileDialog& dialog) {
    // Reads the dialog's list view model rather than the disk, so it reports what the dialog's
    // filter shows; empty if the view or its model is absent.
    QStringList names;
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    // Sorted because the model's row order need not be alphabetical.
    names.sort();
    return names;
}

// Both dialogs are Qt's own, open in the given folder and list the saved
// games there and nothing else.
TEST_F(SavesDialogs, BothDialogsOpenInTheFolderListingOnlySavedGames) {
    // Two saved games and one other file, which the filter must hide.
    Put("first.savl", "100\r\n");
    Put("second.savl", "100\r\n");
    Put("notes.txt", "not a saved game");
    for (auto mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
        QFileDialog dialog;
        ConfigureSavedGameDialog(dialog, mode, Folder());
        QStringList listed;
        QString shownFolder;
        bool qtsOwn = false;
        // Queued to run once RunSavedGameDialog has entered the dialog's modal loop; it inspects
        // the dialog and then rejects it so the run returns.
        QTimer::singleShot(0, [&] {
            qtsOwn = dialog.findChild<QListView*>(QStringLiteral("listView")) != nullptr;
            (void)QTest::qWaitFor([&] { return (listed = ListedFiles(dialog)).size() >= 2; }, 5000);
            shownFolder = dialog.directory().absolutePath();
            dialog.reject();
        });
        // A rejected dialog yields no path.
        EXPECT_EQ(RunSavedGameDialog(dialog), std::nullopt);
        EXPECT_TRUE(qtsOwn) << mode;
        EXPECT_EQ(shownFolder, QDir(Folder()).absolutePath()) << mode;
        EXPECT_EQ(listed, (QStringList{"first.savl", "second.savl"})) << mode;
    }
    // The no-argument form is expected to give the saves folder beside the test program.
    EXPECT_EQ(SavedGamesFolder(), QCoreApplication::applicationDirPath() + "/saves");
}

TEST_F(SavesDialogs, TypedNameWithoutExtensionIsSavedAsSavl) {
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, Folder());
    veltrix::GameState state = RunningGame();
    // A non-default interval, so the saved contents reflect the state as it is.
    state.Interval = 60;
    // Kept to check the dialog leaves the working directory as it found it.
    const QString currentBefore = QDir::currentPath();
    Player player(state, "game");
    // The window stops its ticks here, with the game already held.
    RunSaveCommand(dialog, state, [&] { player.seen.push_back(state.Running ? "told running" : "told held"); });
    // "told held" before "dialog" shows the callback runs after the game is held and before the
    // dialog opens.
    EXPECT_EQ(player.seen, (std::vector<std::string>{"told held", "dialog"}));
    EXPECT_EQ(QDir::currentPath(), currentBefore) << "the effects are looked up relative to it";
    // After a successful save the game runs again.
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(Names(), QStringList{"game.savl"});
    // The file holds exactly what WriteSavedGame gives for the resumed state.
    EXPECT_EQ(Contents("game.savl").toStdString(), veltrix::WriteSavedGame(state));
}

TEST_F(SavesDialogs, SavingOverAFileReplacesItWithoutAQuestion) {
    // Longer than the new contents, so leftover bytes would show if the file were not fully
    // replaced.
    Put("game.savl", "an older and longer saved game\r\n");
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, Folder());
    veltrix::GameState state = RunningGame();
    Player player(state, "game.savl");
    RunSaveCommand(dialog, state, [] {});
    // Only the dialog was seen: no overwrite question and no error box.
    EXPECT_EQ(player.seen, std::vector<std::string>{"dialog"});
    EXPECT_EQ(Contents("game.savl").toStdString(), veltrix::WriteSavedGame(RunningGame()));
    EXPECT_EQ(Names(), QStringList{"game.savl"});
}

TEST_F(SavesDialogs, LoadTakesTheTypedFileAndTheGameGoesOn) {
    Put("crafted.savl", "$50\r\n120\r\n4\r\n1\r\n0\r\n25\r\n4\r\n75\r\n100\r\n");
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptOpen, Folder());
    veltrix::GameState state = RunningGame();
    // Typed without the extension, yet crafted.savl is what gets loaded.
    Player player(state, "crafted");
    RunLoadCommand(dialog, state, [] {});
    EXPECT_EQ(player.seen, std::vector<std::string>{"dialog"});
    // No completion list left open to keep the main window inactive.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The loaded game runs afterwards.
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(state.Interval, 80u);
    EXPECT_EQ(state.Score, 120);
    EXPECT_EQ(state.Level, 4);
    EXPECT_EQ(state.Serpent.Length, 1);
    EXPECT_EQ(state.Serpent.Direction, veltrix::HeadingRight);
    EXPECT_EQ(state.Serpent.Body[1], (veltrix::Cell{75, 100}));
    EXPECT_EQ(state.Serpent.Body[2], (veltrix::Cell{100, 100}));  // beyond the length: kept
}

// One error case: the dialog mode, the name typed, and the message box text expected.
struct BoxCase {
    const char* name;
    QFileDialog::AcceptMode mode;
    const char* typed;
    const char* box;
};
// Lets googletest show a parameter by its case name.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Combines the temporary-folder fixture with a BoxCase parameter.
class SavesErrorBox : public SavesDialogs, public ::testing::WithParamInterface<BoxCase> {};

// The error reaches the program's error box with its full stop; the game
// stays paused and unchanged.
TEST_P(SavesErrorBox, ShowsTheFileErrorAndKeepsTheGamePaused) {
    const BoxCase& c = GetParam();
    // Files that exist but fail to read as saved games, both reported as invalid numeric input.
    Put("letters.savl", "100\r\nten\r\n");
    Put("long.savl", "100\r\n0\r\n1\r\n201\r\n");
    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, c.mode, Folder());
    veltrix::GameState state = RunningGame();
    Player player(state, c.typed);
    // Runs the command through Guarded with no parent window; the error box Player reads is
    // expected to come from there.
    Guarded(nullptr, [&] {
        if (c.mode == QFileDialog::AcceptSave)
            RunSaveCommand(dialog, state, [] {});
        else
            RunLoadCommand(dialog, state, [] {});
    });
    EXPECT_EQ(player.seen, (std::vector<std::string>{"dialog", std::string("box: ") + c.box}));
    // After a failed save or load the game stays held, with interval, score and body as before.
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Interval, 100u);
    EXPECT_EQ(state.Score, RunningGame().Score);
    EXPECT_EQ(state.Serpent.Body, RunningGame().Serpent.Body);
}

struct GivenFileCase {
    const char* name;
    const char* file;
    const char* box;  // empty: loaded
};
void PrintTo(const GivenFileCase& c, std::ostream* os) { *os << c.name; }

class SavesGivenFile : public SavesDialogs, public ::testing::WithParamInterface<GivenFileCase> {};

// A file opened from the file manager or the command line loads without a
// dialog, with the load command's checks and boxes; one that fails leaves
// the game as the program started it.
TEST_P(SavesGivenFile, LoadsLikeAChosenFile) {
    const GivenFileCase& c = GetParam();
    // A name with non-ASCII characters and a space, so the path must reach the loader intact.
    Put("一局 游戏.savl", "$50\r\n120\r\n4\r\n1\r\n0\r\n25\r\n4\r\n75\r\n100\r\n");
    Put("letters.savl", "100\r\nten\r\n");
    // Default state: not running, score 0, length 0, as the failure branch checks.
    veltrix::GameState state;  // as at start: no game
    // Empty name: any file dialog would be cancelled, and none is expected since the path is
    // given.
    Player player(state, {});
    Guarded(nullptr, [&] { RunLoadCommand(QDir(Folder()).filePath(QString::fromUtf8(c.file)), state); });
    // Empty box text marks the case that loads.
    if (*c.box == '\0') {
        EXPECT_TRUE(player.seen.empty());
        EXPECT_TRUE(state.Running);
        EXPECT_EQ(state.Interval, 80u);
        EXPECT_EQ(state.Score, 120);
        EXPECT_EQ(state.Serpent.Body[1], (veltrix::Cell{75, 100}));
        return;
    }
    EXPECT_EQ(player.seen, (std::vector<std::string>{std::string("box: ") + c.box}));
    EXPECT_FALSE(state.Running);
    // A failed load leaves even the interval at its default.
    EXPECT_EQ(state.Interval, veltrix::GameState{}.Interval);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Serpent.Length, 0);
}

// Case names become test name suffixes, e.g. Missing.
INSTANTIATE_TEST_SUITE_P(
    SavesGiven, SavesGivenFile,
    ::testing::Values(GivenFileCase{"Good", "一局 游戏.savl", ""},
                      GivenFileCase{"Missing", "missing.savl", "File not found."},
                      GivenFileCase{"Letters", "letters.savl", "Invalid numeric input."}),
    [](const auto& info) { return std::string(info.param.name); });

// "missing" and "letters" are typed without extension; "nowhere/game" names a folder that does not
// exist, which both commands report as an invalid filename, not a missing file.
INSTANTIATE_TEST_SUITE_P(
    SavesBoxes, SavesErrorBox,
    ::testing::Values(BoxCase{"LoadMissing", QFileDialog::AcceptOpen, "missing", "File not found."},
                      BoxCase{"LoadLetters", QFileDialog::AcceptOpen, "letters", "Invalid numeric input."},
                      BoxCase{"LoadTooLong", QFileDialog::AcceptOpen, "long.savl", "Invalid numeric input."},
                      BoxCase{"LoadMissingFolder", QFileDialog::AcceptOpen, "nowhere/game", "Invalid filename."},
                      BoxCase{"SaveMissingFolder", QFileDialog::AcceptSave, "nowhere/game", "Invalid filename."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
