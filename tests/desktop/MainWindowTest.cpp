#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <functional>
#include <vector>
#include <stdexcept>

#include "GameDoubles.h"
#include "QtPrinting.h"
#include "WindowGame.h"
#include "core/game/Captions.h"
#include "desktop/devices/GameSurface.h"
#include "desktop/devices/TickTimer.h"
#include "desktop/window/Guarded.h"
#include "desktop/window/MainWindow.h"

namespace {

using veltrix::SoundEffect;
using veltrix::testing::ChangeGame;
using veltrix::testing::RecordingSound;
using veltrix::testing::StopTicks;

class MainWindowTest : public ::testing::Test {
protected:
    RecordingSound sound;
    MainWindow window{sound};
};

QString StartCaption() {
    return QString::fromStdString(veltrix::StartCaption());
}

QString RunningCaption(std::int32_t score, std::uint8_t level) {
    return QString::fromStdString(veltrix::RunningCaption(score, level));
}

// Closes every message box that comes up and keeps its text.
class BoxCloser {
public:
    BoxCloser() {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                box->done(QMessageBox::Ok);
            }
        });
        poll_.start();
    }
    std::vector<QString> texts;

private:
    QTimer poll_;
};

// Numbers for food placement that fail the first time they are asked for.
struct FailingOnceRandom final : veltrix::RandomSource {
    bool failed = false;
    int Next(int) override {
        if (!failed) {
            failed = true;
            throw std::runtime_error("no numbers");
        }
        return 0;
    }
};

// Puts the food one cell ahead of a new game's head, with `score` before the meal.
void FoodAhead(MainWindow& window, std::int32_t score) {
    ChangeGame(window, [&](veltrix::GameState& state) {
        state.Score = score;
        state.Food = {100, 375};
    });
}

} // namespace

TEST_F(MainWindowTest, StartsWithTheStartCaptionAndNoGame) {
    EXPECT_EQ(window.windowTitle(), StartCaption());
    EXPECT_FALSE(window.Timer().Runs());
    EXPECT_EQ(window.Timer().Interval(), 100u);
    EXPECT_EQ(window.State().Level, 0);
    EXPECT_EQ(window.State().Serpent.Length, 0);
    EXPECT_TRUE(window.State().Settings.SoundEffects);
    EXPECT_TRUE(window.State().Settings.LevelAdvance);
}

// File dialogs cost start-up time and memory; they are made at the first
// save or load, configured as ever, and kept for the next one.
TEST_F(MainWindowTest, FileDialogsAreMadeAtTheirFirstUse) {
    EXPECT_TRUE(window.findChildren<QFileDialog*>().isEmpty());
    window.show();
    for (const char* item : {"saveAction", "saveAction", "loadAction"}) {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        window.Item(item)->trigger();
    }
    ASSERT_NE(window.SaveDialog(), nullptr);
    ASSERT_NE(window.OpenDialog(), nullptr);
    EXPECT_EQ(window.findChildren<QFileDialog*>().size(), 2);
    EXPECT_EQ(window.SaveDialog()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(window.OpenDialog()->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(window.SaveDialog()->defaultSuffix(), "savl");
    StopTicks(window);
}

// The icon is handed over just after the window first shows, in every size
// it is drawn in; the menu keeps the desktop's font over the window's own.
TEST_F(MainWindowTest, CarriesItsIconOnceShownAndTheMenuTheDesktopFont) {
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowIcon().isNull(); }, 5000));
    QList<QSize> sizes = window.windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    const QFont menu = window.findChild<QMenuBar*>("mainMenu")->font();
    EXPECT_EQ(menu.family(), QApplication::font().family());
    EXPECT_EQ(menu.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(window.font().pixelSize(), 11);
}

TEST_F(MainWindowTest, AsksForItsDesignedPlaceOnTheScreen) {
    EXPECT_EQ(window.pos(), QPoint(488, 148));
}

TEST_F(MainWindowTest, SetCaptionReachesTheWindowTitle) {
    window.SetCaption("Veltrix(DirectX版)    得分：10    第1关");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Veltrix(DirectX版)    得分：10    第1关"));
}

// The rules read the level-advance setting that the menu item shows.
TEST_F(MainWindowTest, LevelAdvanceFollowsTheMenuItem) {
    QAction* level = window.Item("levelAdvanceAction");
    for (bool allowed : {false, true}) {
        level->trigger();
        ASSERT_EQ(level->isChecked(), allowed);
        EXPECT_EQ(window.State().Settings.LevelAdvance, allowed);
        window.Item("newGameAction")->trigger();
        FoodAhead(window, 290);
        window.RunTick();
        EXPECT_EQ(window.State().Level, allowed ? 2 : 1) << "allowed " << allowed;
        EXPECT_EQ(window.State().Score, allowed ? 0 : 300) << "allowed " << allowed;
        EXPECT_EQ(window.Timer().Interval(), allowed ? 90u : 100u) << "the timer follows the game's speed";
    }
    StopTicks(window);
}

TEST_F(MainWindowTest, ClientAreaIsFixedAt502By576BelowTheMenuBar) {
    window.show();
    QApplication::processEvents();
    const QWidget* area = window.centralWidget();
    EXPECT_EQ(area->size(), QSize(502, 576));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized";
    EXPECT_EQ(window.height(), 576 + window.menuBar()->height());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.menuBar()->isNativeMenuBar());
}

// Counts the Escape presses that reach any widget.
class EscapeCounter : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++seen;
        return false;
    }
};

// The menu item and F11 switch full screen on and off, Escape leaves it; the
// item's mark shows the state, the field fills the area below the menu bar,
// and the window comes back at its size and place. Outside full screen
// Escape goes on to the window as ever.
TEST_F(MainWindowTest, FullScreenItemF11AndEscapeSwitchIt) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect normal = window.geometry();
    QAction* item = window.Item("fullScreenAction");
    EscapeCounter escapes;
    qApp->installEventFilter(&escapes);
    struct Way {
        const char* name;
        std::function<void()> enter, leave;
    };
    const auto f11 = [&] { QTest::keyClick(&window, Qt::Key_F11); };
    const Way ways[] = {{"item, item", [&] { item->trigger(); }, [&] { item->trigger(); }},
                        {"F11, F11", f11, f11},
                        {"item, Escape", [&] { item->trigger(); }, [&] { QTest::keyClick(&window, Qt::Key_Escape); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(escapes.seen, 1) << "Escape outside full screen reaches the window";
        EXPECT_FALSE(window.isFullScreen());
        escapes.seen = 0;

        way.enter();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Surface().width() > 502; }, 5000));
        EXPECT_TRUE(window.isFullScreen());
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(window.Surface().FullScreen());
        EXPECT_EQ(window.Surface().geometry(), QRect(0, window.menuBar()->height(), window.width(),
                                                     window.height() - window.menuBar()->height()));
        EXPECT_TRUE(window.menuBar()->isVisible());

        way.leave();
        // What the window system says of the change comes after it.
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == normal; }, 5000)) << ::testing::PrintToString(window.geometry());
        EXPECT_EQ(escapes.seen, 0) << "Escape in full screen is the full screen's";
        EXPECT_FALSE(window.isFullScreen());
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(window.Surface().FullScreen());
        EXPECT_EQ(window.Surface().size(), QSize(502, 576));
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized again";
    }
    qApp->removeEventFilter(&escapes);
}

// The window manager has the last word: when it makes the window full screen
// or takes the full screen away, the mark and the field follow.
TEST_F(MainWindowTest, FullScreenMarkFollowsTheWindowsState) {
    window.show();
    QApplication::processEvents();
    QAction* item = window.Item("fullScreenAction");
    // Each change as the window system reports it, after the request.
    const auto becomes = [&](Qt::WindowState state) {
        window.setWindowState(state);
        QApplication::processEvents();
    };
    becomes(Qt::WindowFullScreen);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window.Surface().FullScreen());
    EXPECT_GT(window.Surface().width(), 502);
    becomes(Qt::WindowNoState);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window.Surface().FullScreen());
    EXPECT_EQ(window.Surface().size(), QSize(502, 576));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // A click turns the state, and the mark shows the state, not the click.
    for (const bool full : {true, false}) {
        item->trigger();
        EXPECT_EQ(window.isFullScreen(), full);
        EXPECT_EQ(item->isChecked(), full);
        QApplication::processEvents();
    }
}

// The text above the full-screen field is the caption's, from the start and
// whenever the caption changes.
TEST_F(MainWindowTest, FullScreenMarginShowsTheCaption) {
    EXPECT_EQ(window.Surface().MarginText(), StartCaption());
    window.SetCaption("Veltrix(DirectX版)    得分：10    第1关");
    EXPECT_EQ(window.Surface().MarginText(), window.windowTitle());
    window.Item("newGameAction")->trigger();
    window.Item("pauseAction")->trigger();
    FoodAhead(window, 20);
    window.Item("pauseAction")->trigger();
    window.RunTick();
    EXPECT_EQ(window.windowTitle(), RunningCaption(30, 1));
    EXPECT_EQ(window.Surface().MarginText(), RunningCaption(30, 1));
    StopTicks(window);
}

TEST_F(MainWindowTest, MenuMatchesItsDesign) {
    struct Item {
        const char* path;  // object names from the menu bar down; "-" a separator
        QString text;
        bool checkable, checked;
    };
    const Item items[] = {
        {"gameMenu", "游戏(&G)", false, false},     {"gameMenu/newGameAction", "开始(&N)", false, false},
        {"gameMenu/-", "", false, false},          {"gameMenu/soundMenu", "音效", false, false},
        {"gameMenu/soundMenu/soundOnAction", "开", true, true}, {"gameMenu/soundMenu/soundOffAction", "关", true, false},
        {"gameMenu/levelAdvanceAction", "允许过关", true, true},  {"gameMenu/-", "", false, false},
        {"gameMenu/saveAction", "储存进度(&S)", false, false}, {"gameMenu/loadAction", "读取进度(&R)", false, false},
        {"gameMenu/-", "", false, false},          {"gameMenu/pauseAction", "暂停", true, false},
        {"gameMenu/highScoresAction", "高分榜(&H)", false, false},
        {"gameMenu/-", "", false, false},          {"gameMenu/fullScreenAction", "全屏(&F)", true, false},
        {"gameMenu/controlsAction", "按键设置(&C)…", false, false},
        {"aboutAction", "关于(&A)", false, false},     {"quitAction", "退出(&Q)", false, false},
    };
    QStringList seen;
    std::function<void(const QList<QAction*>&, const QString&)> walk = [&](const QList<QAction*>& actions,
                                                                           const QString& prefix) {
        for (QAction* action : actions) {
            const QString name = action->isSeparator() ? QStringLiteral("-")
                                 : action->menu()     ? action->menu()->objectName()
                                                      : action->objectName();
            seen << prefix + name;
            if (action->menu()) walk(action->menu()->actions(), prefix + name + "/");
            // Only the pause has keys, P, shown in the menu, and Pause; and
            // the full screen F11.
            const QList<QKeySequence> keys = name == "pauseAction"
                                                 ? QList<QKeySequence>{QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}
                                             : name == "fullScreenAction" ? QList<QKeySequence>{QKeySequence(Qt::Key_F11)}
                                                                          : QList<QKeySequence>{};
            EXPECT_EQ(action->shortcuts(), keys) << name.toStdString();
        }
    };
    walk(window.menuBar()->actions(), "");
    QStringList expected;
    for (const Item& item : items) expected << item.path;
    EXPECT_EQ(seen, expected);
    for (const Item& item : items) {
        const QString leaf = QString(item.path).section('/', -1);
        if (leaf == "-") continue;
        QAction* action = window.findChild<QAction*>(leaf);
        if (!action) action = window.findChild<QMenu*>(leaf)->menuAction();
        if (!item.text.isEmpty()) {
            EXPECT_EQ(action->text(), item.text) << item.path;
        }
        EXPECT_EQ(action->isCheckable(), item.checkable) << item.path;
        EXPECT_EQ(action->isChecked(), item.checked) << item.path;
    }
}

TEST_F(MainWindowTest, StartItemStartsANewGame) {
    ChangeGame(window, [](veltrix::GameState& state) {
        state.Level = 9;
        state.Interval = 20;
    });
    window.Item("newGameAction")->trigger();
    EXPECT_EQ(window.State().Level, 1);
    EXPECT_EQ(window.State().Serpent.Length, 5);
    EXPECT_EQ(window.State().Food, (veltrix::Cell{250, 350}));
    EXPECT_EQ(window.Timer().Interval(), 100u);
    EXPECT_TRUE(window.Timer().Runs());
    EXPECT_EQ(window.windowTitle(), StartCaption());
    EXPECT_EQ(sound.played, std::vector<SoundEffect>{SoundEffect::Start});
    StopTicks(window);
}

// The pause item, P and Pause each hold a running game and let it go: the
// timer stops and starts, and the item's mark follows. Without a game they
// do nothing.
TEST_F(MainWindowTest, PauseItemAndKeysHoldAndResumeTheGame) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAction* pause = window.Item("pauseAction");
    struct Way {
        const char* name;
        std::function<void()> toggle;
    };
    const Way ways[] = {{"menu item", [&] { pause->trigger(); }},
                        {"P", [&] { QTest::keyClick(&window, Qt::Key_P); }},
                        {"Pause", [&] { QTest::keyClick(&window, Qt::Key_Pause); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.toggle();
        EXPECT_FALSE(window.State().Paused) << "no game runs";
        EXPECT_FALSE(pause->isChecked());
    }
    window.Item("newGameAction")->trigger();
    const auto body = [&] {
        return std::vector<veltrix::Cell>(window.State().Serpent.Body.begin(), window.State().Serpent.Body.end());
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.toggle();
        EXPECT_TRUE(window.State().Paused);
        EXPECT_FALSE(window.Timer().Runs());
        EXPECT_TRUE(pause->isChecked());
        const std::vector<veltrix::Cell> before = body();
        QTest::keyClick(&window, Qt::Key_Left);
        // The event loop runs for a few ticks' time: ticks that the pause
        // failed to hold would move the serpent.
        QTest::qWait(3 * static_cast<int>(window.State().Interval));
        way.toggle();
        EXPECT_FALSE(window.State().Paused);
        EXPECT_TRUE(window.Timer().Runs());
        EXPECT_FALSE(pause->isChecked());
        EXPECT_EQ(body(), before) << "nothing moved while paused";
        // The same loop moves the serpent once the game goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return body() != before; }, 5000)) << "the resumed game moves";
    }
    pause->trigger();
    window.Item("newGameAction")->trigger();
    EXPECT_FALSE(window.State().Paused) << "a new game runs";
    EXPECT_FALSE(pause->isChecked());
    EXPECT_TRUE(window.Timer().Runs());
    StopTicks(window);
}

// A held P or Pause toggles once: the keyboard's repeats of the held key
// change nothing, and the key's next press toggles again.
TEST_F(MainWindowTest, HoldingPOrPauseTogglesOnce) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Item("newGameAction")->trigger();
    const auto press = [&](Qt::Key key, bool repeat) {
        const QString text = key == Qt::Key_P ? QStringLiteral("p") : QString();
        QTest::simulateEvent(&window, true, key, Qt::NoModifier, text, repeat);
    };
    const auto release = [&](Qt::Key key) {
        const QString text = key == Qt::Key_P ? QStringLiteral("p") : QString();
        QTest::simulateEvent(&window, false, key, Qt::NoModifier, text, false);
    };
    for (const Qt::Key key : {Qt::Key_P, Qt::Key_Pause}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        for (const bool pausedAfter : {true, false}) {
            press(key, false);
            for (int repeat = 0; repeat < 3; ++repeat) press(key, true);
            release(key);
            EXPECT_EQ(window.State().Paused, pausedAfter);
            EXPECT_EQ(window.Item("pauseAction")->isChecked(), pausedAfter);
            EXPECT_EQ(window.Timer().Runs(), !pausedAfter);
        }
    }
    StopTicks(window);
}

// With the Game menu open the keys belong to the menu: P changes nothing
// and the menu closes as ever.
TEST_F(MainWindowTest, PWhileTheGameMenuIsOpenChangesNothing) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Item("newGameAction")->trigger();
    auto* menu = window.findChild<QMenu*>("gameMenu");
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 5000));
    for (const int key : {Qt::Key_P, Qt::Key_Pause}) QTest::keyClick(menu, key);
    EXPECT_FALSE(window.State().Paused);
    EXPECT_FALSE(window.Item("pauseAction")->isChecked());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    EXPECT_TRUE(window.Timer().Runs());
    StopTicks(window);
}

// Another window in front holds the game as ever; a game the player paused
// stays paused when the window comes back.
TEST_F(MainWindowTest, APausedGameStaysPausedWhenTheWindowComesBack) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Item("newGameAction")->trigger();
    window.Item("pauseAction")->trigger();
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    EXPECT_TRUE(window.State().Paused);
    EXPECT_FALSE(window.Timer().Runs());
    EXPECT_FALSE(window.Timer().Ticking());
    EXPECT_TRUE(window.Item("pauseAction")->isChecked());

    // So does a save dialog, saved or cancelled.
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    window.Item("saveAction")->trigger();
    EXPECT_TRUE(window.State().Paused);
    EXPECT_FALSE(window.Timer().Runs());
}

TEST_F(MainWindowTest, SoundSwitchesKeepExactlyOneItemChecked) {
    QAction* on = window.Item("soundOnAction");
    QAction* off = window.Item("soundOffAction");
    struct Step {
        QAction* item;
        bool soundAfter;
    } steps[] = {{on, true}, {off, false}, {off, false}, {on, true}, {on, true}};
    for (const Step& step : steps) {
        step.item->trigger();
        EXPECT_EQ(window.State().Settings.SoundEffects, step.soundAfter);
        EXPECT_EQ(on->isChecked(), step.soundAfter);
        EXPECT_EQ(off->isChecked(), !step.soundAfter);
    }
    off->trigger();
    window.Item("newGameAction")->trigger();
    EXPECT_TRUE(sound.played.empty()) << "no start effect while sound is off";
    StopTicks(window);
}

TEST_F(MainWindowTest, LevelItemTurnsItsMarkOncePerClick) {
    QAction* level = window.Item("levelAdvanceAction");
    level->trigger();
    EXPECT_FALSE(level->isChecked());
    level->trigger();
    EXPECT_TRUE(level->isChecked());
    window.toggleLevelAdvance();  // a direct call turns it too
    EXPECT_FALSE(level->isChecked());
}

TEST_F(MainWindowTest, QuitItemClosesTheWindow) {
    window.show();
    QApplication::processEvents();
    window.Item("quitAction")->trigger();
    EXPECT_FALSE(window.isVisible());
}

// Connections made by name fail silently at run time: every item that opens
// a dialog must reach its handler, which shows the right one. A cancelled
// save or load changes nothing of the game and leaves the ticks on, also
// when none ran before (they start on the zero state); the About box leaves
// the timer as it was and ticks go on while it is open.
TEST_F(MainWindowTest, DialogItemsReachTheirHandlers) {
    window.show();
    struct Case {
        const char* item;
        QString dialogName;
        bool timerBefore;
        bool timerWhileOpen;
        bool timerAfter;
    } cases[] = {{"saveAction", "SaveDialog", false, false, true}, {"saveAction", "SaveDialog", true, false, true},
                 {"loadAction", "OpenDialog", false, false, true}, {"loadAction", "OpenDialog", true, false, true},
                 {"aboutAction", "AboutDialog", false, false, false}, {"aboutAction", "AboutDialog", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.timerBefore ? ", ticking" : ", not ticking"));
        ChangeGame(window, [&](veltrix::GameState& state) { state.Running = c.timerBefore; });
        QString seen;
        bool timerWhileOpen = !c.timerWhileOpen;
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            seen = modal->objectName();
            timerWhileOpen = window.Timer().Runs();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        window.Item(c.item)->trigger();
        EXPECT_EQ(seen, c.dialogName);
        EXPECT_EQ(timerWhileOpen, c.timerWhileOpen);
        EXPECT_EQ(window.Timer().Runs(), c.timerAfter);
        EXPECT_EQ(window.State().Serpent.Length, 0) << "the zero state is untouched";
        EXPECT_EQ(window.State().Level, 0);
        EXPECT_EQ(window.About(), nullptr);
    }
    StopTicks(window);
}

TEST(ErrorBox, ShowsTheMessageWithTitleIconAndFullStop) {
    QApplication::setApplicationName("Veltrix");
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    Guarded(nullptr, [] { throw std::runtime_error("File not found"); });
    EXPECT_EQ(title, "Veltrix");
    EXPECT_EQ(text, "File not found.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

// An error in the middle of a real tick: the box shows it, the speed the
// tick had already set reaches the timer, and the next tick runs.
TEST(MainWindowTicks, ErrorInsideATickIsShownAndTheNextTickRuns) {
    RecordingSound sound;
    auto random = std::make_unique<FailingOnceRandom>();
    MainWindow window{sound, std::move(random)};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    BoxCloser closer;
    window.Item("newGameAction")->trigger();
    // The meal reaches the level threshold; placing the next food fails after
    // the level advance has lowered the interval.
    FoodAhead(window, 290);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 5000));
    EXPECT_EQ(closer.texts.front(), QStringLiteral("no numbers."));
    EXPECT_EQ(window.State().Level, 2);
    // Back at the start place heading up, the next tick eats the food still
    // lying one cell ahead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.State().Score == 10; }, 5000)) << "no tick after the error";
    EXPECT_EQ(window.windowTitle(), RunningCaption(10, 2));
    EXPECT_TRUE(window.Timer().Runs());
    EXPECT_EQ(window.Timer().Interval(), 90u);
    EXPECT_EQ(closer.texts.size(), 1u);
    StopTicks(window);
}

// A tick that falls due as a message box opens, before the front has said
// that the box holds the ticks, waits with the rest.
TEST(MainWindowTicks, ATickDueAsAMessageBoxOpensWaits) {
    RecordingSound sound;
    MainWindow window{sound};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Item("newGameAction")->trigger();
    const veltrix::Cell head = window.State().Serpent.Body[1];
    // The first tick is overdue before the box shows and anything is heard of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * veltrix::StartInterval));
    QMessageBox box(QMessageBox::Information, "Veltrix", "held", QMessageBox::Ok, &window);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QTest::qWait(3 * veltrix::StartInterval);
    EXPECT_EQ(window.State().Serpent.Body[1], head) << "the serpent moved behind the box";
    EXPECT_FALSE(window.Timer().Ticking());
    box.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window.State().Serpent.Body[1] == head); }, 5000))
        << "no tick after the box closed";
    StopTicks(window);
}

// The surface cannot be made at the first showing, before the event loop
// runs: after the error box the program ends with status 1.
TEST(MainWindowStart, SurfaceThatCannotBeMadeEndsTheProgramWithStatusOne) {
    RecordingSound sound;
    MainWindow window{sound};
    BoxCloser closer;
    emit window.Surface().InitializationFailed(QStringLiteral("no surface"));  // the box runs here
    // Only a guard against hanging when the exit is lost; nothing is timed.
    QTimer::singleShot(10000, [] { QApplication::exit(0); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_TRUE(window.StartFailed());
    EXPECT_EQ(closer.texts, std::vector<QString>{QStringLiteral("no surface.")});
}
