// The high-score table on the desktop: the damaged file set aside with its
// message, writes that fail leaving the old file, and a game's end asking
// for the name of a game that reaches the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "../core/SavesFilesFixture.h"
#include "GameDoubles.h"
#include "QtPrinting.h"
#include "WindowGame.h"
#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/scores/ScoresFile.h"
#include "core/scores/SharedScores.h"
#include "DialogScript.h"
#include "desktop/devices/TickTimer.h"
#include "desktop/scores/HighScores.h"
#include "desktop/scores/ScoreDialogs.h"
#include "desktop/window/GameFront.h"
#include "desktop/window/MainWindow.h"

namespace {

using veltrix::testing::ChangeGame;
using veltrix::testing::FaultyFileSystem;
using veltrix::testing::StopTicks;

QStringList Column(QWidget* dialog, int column) {
    auto* rows = dialog->findChild<QTableWidget*>("scoresTable");
    QStringList cells;
    for (int row = 0; row < rows->rowCount(); ++row) cells << rows->item(row, column)->text();
    return cells;
}

// Rows shown in bold: the marked one.
QList<int> MarkedRows(QWidget* dialog) {
    auto* rows = dialog->findChild<QTableWidget*>("scoresTable");
    QList<int> marked;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->item(row, 1)->font().bold()) marked << row;
    return marked;
}

void Click(QWidget* dialog, const char* button) { dialog->findChild<QPushButton*>(button)->click(); }

class HighScoresTest : public veltrix::testing::SavesFolder {
protected:
    QString File() const { return QString::fromStdString(Path("scores")); }
    std::string Table(const std::string& last, const std::string& rows) {
        return "veltrix high scores 1\nlast\t" + last + "\n" + rows;
    }
};

// The file is read at the first showing; a damaged one keeps its bytes
// under a new name, which the message gives, and the table starts empty.
TEST_F(HighScoresTest, ADamagedFileIsSetAsideWithAMessage) {
    Put(Path("scores"), "veltrix high scores 1\nlast\tme\n100\tx\t2026-12-13\tme\n");
    HighScores scores;
    scores.SetFilePath(File());
    QString message;
    QStringList shown;
    DialogScript script;
    script.Expect("ScoresFileBox", [&](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    script.Expect("HighScoresDialog", [&](QWidget* dialog) {
        shown = Column(dialog, 1);
        shown << (dialog->findChild<QLabel*>()->isVisible() ? "no scores yet" : "");
        Click(dialog, "closeButton");
    });
    scores.ShowTable(nullptr);
    EXPECT_EQ(script.seen, (QStringList{"ScoresFileBox", "HighScoresDialog"}));
    EXPECT_EQ(shown, QStringList{"no scores yet"}) << "none of the damaged file's rows";
    std::set<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u) << "the file set aside and the lock file";
    ASSERT_EQ(names.count("scores.lock"), 1u);
    names.erase("scores.lock");
    const std::string aside = *names.begin();
    EXPECT_EQ(aside.rfind("scores.damaged-", 0), 0u) << aside;
    EXPECT_EQ(Contents(Path(aside)), "veltrix high scores 1\nlast\tme\n100\tx\t2026-12-13\tme\n");
    EXPECT_TRUE(message.contains(QString::fromStdString(Path(aside)))) << message.toStdString();
    EXPECT_TRUE(scores.Table(nullptr).Rows.empty());

    // Showing it again reads the file as it is now: no file, no message.
    script.Expect("HighScoresDialog", [&](QWidget* dialog) { Click(dialog, "closeButton"); });
    scores.ShowTable(nullptr);
    EXPECT_EQ(script.seen.size(), 3);
}

// Emptying asks first; a No keeps every row, a Yes writes an empty table
// that keeps the last name, and a write that fails says so in the error
// box's words and leaves the old file and the rows.
TEST_F(HighScoresTest, TheEmptyButtonAsksAndAFailedWriteKeepsTheOldFile) {
    const std::string before = Table("me", "300\t2\t2026-12-01\tme\n200\t1\t2026-12-02\tyou\n");
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        int writeError;
        QStringList namesAfter;
        std::string fileAfter;
        QStringList errors;
    } cases[] = {
        {"No", QMessageBox::No, 0, {"me", "you"}, before, {}},
        {"Yes, disk full", QMessageBox::Yes, veltrix::testing::DiskFullError, {"me", "you"}, before, {"Disk full"}},
        {"Yes", QMessageBox::Yes, 0, {}, Table("me", ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(Path("scores"), before);
        FaultyFileSystem fs;
        fs.writeError = c.writeError;
        if (c.writeError) fs.writeAllowance = 5;
        HighScores scores(fs);
        scores.SetFilePath(File());
        QStringList errors;
        scores.ReportError = [&](const QString& text) { errors << text; };
        QStringList namesAfter;
        DialogScript script;
        script.Expect("HighScoresDialog", [](QWidget* dialog) { Click(dialog, "emptyButton"); });
        script.Expect("EmptyQuestion", [&](QWidget* box) { static_cast<QMessageBox*>(box)->done(c.answer); });
        script.Expect("HighScoresDialog", [&](QWidget* dialog) {
            namesAfter = Column(dialog, 1);
            Click(dialog, "closeButton");
        });
        scores.ShowTable(nullptr);
        EXPECT_TRUE(script.Done()) << script.seen.join(", ").toStdString();
        EXPECT_EQ(namesAfter, c.namesAfter);
        EXPECT_EQ(Contents(Path("scores")), c.fileAfter);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"})) << "nothing left beside it";
    }
}

TEST_F(HighScoresTest, AFailedWriteOfANewRowKeepsTheOldFile) {
    const std::string before = Table("me", "300\t2\t2026-12-01\tme\n");
    Put(Path("scores"), before);
    FaultyFileSystem fs;
    fs.writeError = veltrix::testing::DiskFullError;
    fs.writeAllowance = 10;
    HighScores scores(fs);
    scores.SetFilePath(File());
    DialogScript script;
    script.Expect("ScoreNameDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    EXPECT_THROW(scores.OfferGame(nullptr, 500, 3, "2026-12-13"), veltrix::FileError);
    EXPECT_EQ(Contents(Path("scores")), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"}));
}

// Play in the window until the serpent has eaten `meals` times and then run
// into the top wall; the ticks come from the test.
void PlayAndDie(MainWindow& window, int meals) {
    window.Item("newGameAction")->trigger();
    for (int meal = 0; meal < meals; ++meal) {
        ChangeGame(window, [](veltrix::GameState& state) {
            const veltrix::Cell head = state.Serpent.Body[1];
            state.Food = {head.X, head.Y - veltrix::CellSize};
        });
        window.RunTick();
    }
    while (window.State().Running) window.RunTick();
}

// A game whose points reach the table asks for the name (the last one
// entered, else the system user's, is offered), enters the row with the
// game's level and today's date, and shows the table with it marked. A game
// without points asks nothing and writes nothing.
TEST_F(HighScoresTest, AGameThatReachesTheTableAsksForTheName) {
    veltrix::testing::RecordingSound sound;
    // Food after a meal lies at the origin, away from the serpent's way up.
    MainWindow window{sound, std::make_unique<veltrix::testing::ScriptedRandom>()};
    window.Scores().SetFilePath(File());
    DialogScript script;

    PlayAndDie(window, 0);
    QApplication::processEvents();  // the queued offer of the ended game
    EXPECT_TRUE(script.seen.isEmpty()) << script.seen.join(", ").toStdString();
    EXPECT_EQ(Names(), std::set<std::string>{});

    QString offered;
    QList<int> marked;
    const auto answer = [&](const QString& name) {
        script.Expect("ScoreNameDialog", [&, name](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("nameEdit");
            offered = edit->text();
            edit->setText(name);
            static_cast<QDialog*>(dialog)->accept();
        });
        script.Expect("HighScoresDialog", [&](QWidget* dialog) {
            marked = MarkedRows(dialog);
            EXPECT_TRUE(window.Front().TicksHeld()) << "the table holds the game";
            Click(dialog, "closeButton");
        });
    };
    answer("  Ada\tL. ");
    PlayAndDie(window, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 5000)) << script.seen.join(", ").toStdString();
    EXPECT_EQ(offered, SystemUserName());
    EXPECT_EQ(marked, QList<int>{0});
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(Contents(Path("scores")), Table("Ada L.", "20\t1\t" + today + "\tAda L.\n"));

    answer("Bo");
    PlayAndDie(window, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 5000)) << script.seen.join(", ").toStdString();
    EXPECT_EQ(offered, "Ada L.") << "the last name entered is offered";
    EXPECT_EQ(marked, QList<int>{1});
    EXPECT_EQ(Contents(Path("scores")), Table("Bo", "20\t1\t" + today + "\tAda L.\n10\t1\t" + today + "\tBo\n"));
    EXPECT_EQ(script.seen, (QStringList{"ScoreNameDialog", "HighScoresDialog", "ScoreNameDialog", "HighScoresDialog"}));
    StopTicks(window);
}

// The name field takes 32 characters, however many UTF-16 units they need;
// blanks alone are refused with a word that says why, an empty field
// without one; the name keeps neither blanks at its ends nor format
// characters.
TEST_F(HighScoresTest, TheNameFieldCountsCharactersAndRefusesBlanks) {
    QString snakes;
    for (int i = 0; i < 32; ++i) snakes += QString::fromUtf8("🐍");
    QString fitted;
    struct Look {
        bool ok, problemShown;
        QString problem;
    };
    std::vector<std::pair<QString, Look>> looks;
    DialogScript script;
    script.Expect("ScoreNameDialog", [&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("nameEdit");
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        auto* problem = dialog->findChild<QLabel*>("nameProblem");
        edit->clear();
        edit->insert(snakes);
        edit->insert(QString::fromUtf8("🐍"));
        fitted = edit->text();
        for (const QString& text : {QString::fromUtf8(" \u3000\u00a0\u2003"), QString(), QString::fromUtf8("\u200b"),
                                    QString::fromUtf8(" Ada ")}) {
            edit->setText(text);
            looks.push_back({text, {ok->isEnabled(), problem && problem->isVisible(), problem ? problem->text() : QString()}});
        }
        edit->setText(QString::fromUtf8("\u2003Ada\u200bL.\u3000"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QString> name = AskPlayerName(nullptr, "x", 10);
    EXPECT_TRUE(script.Done()) << script.seen.join(", ").toStdString();
    EXPECT_EQ(fitted, snakes) << "32 emoji fit, the 33rd does not";
    ASSERT_EQ(looks.size(), 4u);
    const QString word = QString::fromUtf8("名字不能只有空格。");
    EXPECT_EQ(looks[0].second.ok, false);
    EXPECT_EQ(looks[0].second.problemShown, true);
    EXPECT_EQ(looks[0].second.problem, word);
    EXPECT_EQ(looks[1].second.ok, false) << "empty";
    EXPECT_EQ(looks[1].second.problemShown, false) << "empty";
    EXPECT_EQ(looks[2].second.ok, false) << "a zero width space alone";
    EXPECT_EQ(looks[3].second.ok, true);
    EXPECT_EQ(looks[3].second.problemShown, false);
    EXPECT_EQ(name, std::optional<QString>(QString::fromUtf8("Ada L.")));
}

// Before any game a cancelled load lets the empty field tick and score; its
// end asks for no name and writes no table.
TEST_F(HighScoresTest, TheEmptyFieldBeforeAnyGameAsksNothing) {
    veltrix::testing::RecordingSound sound;
    MainWindow window{sound, std::make_unique<veltrix::testing::ScriptedRandom>()};
    window.Scores().SetFilePath(File());
    DialogScript script;
    script.Expect("OpenDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    window.Item("loadAction")->trigger();
    ASSERT_TRUE(window.State().Running);
    window.RunTick();
    ASSERT_EQ(window.State().Score, 10) << "the food at the origin is eaten";
    ChangeGame(window, [](veltrix::GameState& state) { state.Serpent.Direction = veltrix::HeadingUp; });
    while (window.State().Running) window.RunTick();
    QApplication::processEvents();  // where an offer of the ended game would come
    EXPECT_EQ(script.seen, QStringList{"OpenDialog"});
    EXPECT_EQ(Names(), std::set<std::string>{});
}

// The menu item shows the table with nothing marked, and the game waits
// while it is open; after it the game goes on.
TEST_F(HighScoresTest, TheMenuItemShowsTheTable) {
    Put(Path("scores"), Table("me", "300\t2\t2026-12-01\tme\n"));
    veltrix::testing::RecordingSound sound;
    MainWindow window{sound};
    window.Scores().SetFilePath(File());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Item("newGameAction")->trigger();
    const veltrix::Cell before = window.State().Serpent.Body[1];
    QStringList names;
    QList<int> marked{-1};
    bool held = false;
    veltrix::Cell during{};
    DialogScript script;
    script.Expect("HighScoresDialog", [&](QWidget* dialog) {
        names = Column(dialog, 1) + Column(dialog, 2) + Column(dialog, 3) + Column(dialog, 4);
        marked = MarkedRows(dialog);
        held = window.Front().TicksHeld();
        QTest::qWait(4 * static_cast<int>(window.Timer().Interval()));
        during = window.State().Serpent.Body[1];
        Click(dialog, "closeButton");
    });
    window.Item("highScoresAction")->trigger();
    EXPECT_EQ(names, (QStringList{"me", "300", "2", "2026-12-01"}));
    EXPECT_TRUE(marked.isEmpty());
    EXPECT_TRUE(held);
    EXPECT_EQ(during, before) << "the serpent moved behind the table";
    EXPECT_TRUE(window.State().Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(window.State().Serpent.Body[1] == before); }, 5000))
        << "the game goes on once the table is closed";
    StopTicks(window);
}

// Another copy enters a row while this one asks for a name: the row goes
// into the file as it is by then, and both rows show.
TEST_F(HighScoresTest, ARowGoesIntoTheFileAsItIsOnceTheNameIsGiven) {
    Put(Path("scores"), Table("me", "300\t2\t2026-12-01\tme\n"));
    HighScores scores;
    scores.SetFilePath(File());
    QStringList names;
    QList<int> marked;
    DialogScript script;
    script.Expect("ScoreNameDialog", [&](QWidget* dialog) {
        veltrix::SharedScores other(Path("scores"));
        veltrix::ScoresNews news;
        other.Enter({"other", 900, 4, "2026-12-12"}, "s", news);
        dialog->findChild<QLineEdit*>("nameEdit")->setText("Ada");
        static_cast<QDialog*>(dialog)->accept();
    });
    script.Expect("HighScoresDialog", [&](QWidget* dialog) {
        names = Column(dialog, 1);
        marked = MarkedRows(dialog);
        Click(dialog, "closeButton");
    });
    scores.OfferGame(nullptr, 500, 3, "2026-12-13");
    EXPECT_TRUE(script.Done()) << script.seen.join(", ").toStdString();
    EXPECT_EQ(names, (QStringList{"other", "Ada", "me"}));
    EXPECT_EQ(marked, QList<int>{1});
    EXPECT_EQ(Contents(Path("scores")),
              Table("Ada", "900\t4\t2026-12-12\tother\n500\t3\t2026-12-13\tAda\n300\t2\t2026-12-01\tme\n"));
}

// Another copy that holds the lock too long: the player is told, the row
// shows marked and waits, and the file stays as it was.
TEST_F(HighScoresTest, ABusyTableKeepsTheRowAndSaysSo) {
    const std::string before = Table("me", "300\t2\t2026-12-01\tme\n");
    Put(Path("scores"), before);
    HighScores scores;
    scores.SetFilePath(File());
    scores.SetPatience(std::chrono::milliseconds(100));
    const auto lock = veltrix::LockFile(Path("scores.lock"), std::chrono::milliseconds(0));
    ASSERT_TRUE(lock);
    QString message;
    QList<int> marked;
    DialogScript script;
    script.Expect("ScoreNameDialog", [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("nameEdit")->setText("Ada");
        static_cast<QDialog*>(dialog)->accept();
    });
    script.Expect("ScoresBusyBox", [&](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    script.Expect("HighScoresDialog", [&](QWidget* dialog) {
        marked = MarkedRows(dialog);
        Click(dialog, "closeButton");
    });
    scores.OfferGame(nullptr, 500, 3, "2026-12-13");
    EXPECT_TRUE(script.Done()) << script.seen.join(", ").toStdString();
    EXPECT_TRUE(message.contains(File())) << message.toStdString();
    EXPECT_EQ(marked, QList<int>{0});
    EXPECT_EQ(Contents(Path("scores")), before);
}

// A file that cannot be read just now stays, and the player hears of it
// once a run, however often it happens.
TEST_F(HighScoresTest, AReadThatMayPassIsToldOnce) {
    const std::string before = Table("me", "300\t2\t2026-12-01\tme\n");
    Put(Path("scores"), before);
    FaultyFileSystem fs;
    HighScores scores(fs);
    scores.SetFilePath(File());
    scores.Table(nullptr);
    fs.readError = veltrix::testing::PassingReadError;
    QStringList shown;
    DialogScript script;
    script.Expect("ScoresPassingBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    for (int time = 0; time < 2; ++time)
        script.Expect("HighScoresDialog", [&](QWidget* dialog) {
            shown << Column(dialog, 1);
            Click(dialog, "closeButton");
        });
    scores.ShowTable(nullptr);
    scores.ShowTable(nullptr);
    EXPECT_EQ(script.seen, (QStringList{"ScoresPassingBox", "HighScoresDialog", "HighScoresDialog"}));
    EXPECT_EQ(shown, (QStringList{"me", "me"})) << "the table read last";
    EXPECT_EQ(Contents(Path("scores")), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"}));
}

// A start that finds no table but the bytes a failed save kept takes the
// table back from them and says where it was.
TEST_F(HighScoresTest, AStartTakesBackATableAFailedSaveKept) {
    const std::string kept = Table("me", "300\t2\t2026-12-01\tme\n");
    Put(Path("scores.unsaved-20261213-010000"), kept);
    veltrix::testing::RecordingSound sound;
    MainWindow window{sound};
    window.Scores().SetFilePath(File());
    QString message;
    DialogScript script;
    script.Expect("ScoresRecoveredBox", [&](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 5000)) << script.seen.join(", ").toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(Path("scores.unsaved-20261213-010000"))))
        << message.toStdString();
    EXPECT_EQ(Contents(Path("scores")), kept);
    EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"}));
}

} // namespace
