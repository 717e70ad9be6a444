#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "desktop/devices/TickTimer.h"
#include "desktop/window/GameFront.h"

namespace {

// Waiting here only gives the timer a chance to run; nothing is asserted
// about how fast it is.
constexpr int Patience = 5000;

class TickTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window's part: the front's answer goes to the timer whenever
        // it may have changed.
        QObject::connect(&front, &GameFront::Changed, &timer, [this] { Follow(); });
        Follow();
    }

    // Tells the timer what the front and the wanted ticks say.
    void Follow() {
        TickOrder order = front.TicksFor(run, interval);
        // Activation is driven by the tests that are about it.
        if (!followActivation) order.Away = false;
        timer.Follow(order);
    }
    void Run(bool value) {
        run = value;
        Follow();
    }

    bool WaitForTicks(int more) {
        const int target = ticks + more;
        return QTest::qWaitFor([&] { return ticks >= target; }, Patience);
    }
    // The ticks of the timer under test while a timer that nothing holds,
    // at the same interval in the same event loop, ticks three times: had
    // the timer under test not been held, it would have ticked meanwhile,
    // however slow the machine.
    int TicksWhileAnUnheldTimerTicks() {
        const int before = ticks;
        const int target = unheldTicks + 3;
        unheld.Follow({true, 1});
        EXPECT_TRUE(QTest::qWaitFor([&] { return unheldTicks >= target; }, Patience)) << "no timer ticked";
        unheld.Follow({false, 1});
        return ticks - before;
    }

    QWidget window;
    GameFront front{&window};
    TickTimer timer{[this] {
                        ++ticks;
                        if (onTick) onTick();
                    },
                    &window};
    bool run = false;
    std::uint32_t interval = 1;
    bool followActivation = false;
    int ticks = 0;
    std::function<void()> onTick;
    TickTimer unheld{[this] { ++unheldTicks; }, &window};  // told nothing by the front: never held
    int unheldTicks = 0;
};

// The rule for stored intervals is the game's (IntervalRuleTest); the timer
// takes what the window hands it.
TEST_F(TickTimerTest, StartsStoppedAtTheStartInterval) {
    TickTimer fresh{[] {}};
    EXPECT_FALSE(fresh.Runs());
    EXPECT_FALSE(fresh.Ticking());
    EXPECT_EQ(fresh.Interval(), 100u);
}

TEST_F(TickTimerTest, TicksOnlyWhileToldToRun) {
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    Run(true);
    ASSERT_TRUE(WaitForTicks(3));
    Run(false);
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
}

// Whatever it is told, the timer reports back: ticks come only when they
// run and nothing holds them, at the pace it was given last.
TEST_F(TickTimerTest, DoesWhatItIsTold) {
    TickTimer told{[] {}, &window};
    const struct {
        TickOrder order;
        bool ticking;
    } cases[] = {
        {{true, 100}, true},
        {{true, 40}, true},
        {{false, 40}, false},
        {{true, 90, true}, false},         // held
        {{true, 90, false, true}, false},  // away
        {{false, 90, true, true}, false},
        {{true, 20}, true},
    };
    for (const auto& c : cases) {
        told.Follow(c.order);
        EXPECT_EQ(told.Order(), c.order);
        EXPECT_EQ(told.Runs(), c.order.Run);
        EXPECT_EQ(told.Interval(), c.order.Interval);
        EXPECT_EQ(told.Ticking(), c.ticking) << c.order.Run << c.order.Held << c.order.Away;
    }
}

// A new pace counts from the last tick: a timer told a shorter interval
// ticks again while one told a far longer interval stays quiet.
TEST_F(TickTimerTest, ANewIntervalTakesHold) {
    Run(true);
    ASSERT_TRUE(WaitForTicks(1));
    interval = 60 * 60 * 1000;
    Follow();
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    interval = 1;
    Follow();
    EXPECT_TRUE(WaitForTicks(2));
}

// Loops the game does not own hold the ticks while they are open; the game
// goes on when they close.
struct HoldCase {
    const char* name;
    // Opens the thing over `window` and returns what closes it.
    std::function<std::function<void()>(QWidget& window)> open;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class TimerHoldTest : public TickTimerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TimerHoldTest, HoldsTicksWhileOpen) {
    Run(true);
    ASSERT_TRUE(WaitForTicks(1));
    const std::function<void()> close = GetParam().open(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.Order().Held && !timer.Ticking(); }, Patience));
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    close();
    EXPECT_TRUE(WaitForTicks(2));
}

INSTANTIATE_TEST_SUITE_P(
    TimerHolds, TimerHoldTest,
    ::testing::Values(
        HoldCase{"Menu",
                 [](QWidget& window) -> std::function<void()> {
                     auto* menu = new QMenu(&window);
                     menu->addAction("item");
                     menu->popup(window.mapToGlobal(QPoint(10, 10)));
                     return [menu] { menu->close(); delete menu; };
                 }},
        HoldCase{"MessageBox",
                 [](QWidget& window) -> std::function<void()> {
                     auto* box = new QMessageBox(QMessageBox::Critical, "Veltrix", "error", QMessageBox::Ok, &window);
                     box->open();
                     return [box] { box->close(); delete box; };
                 }},
        HoldCase{"FileDialog",
                 [](QWidget& window) -> std::function<void()> {
                     auto* dialog = new QFileDialog(&window);
                     dialog->setOption(QFileDialog::DontUseNativeDialog, true);
                     dialog->open();
                     return [dialog] { dialog->close(); delete dialog; };
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickTimerTest, TicksGoOnUnderTheGamesOwnModalDialog) {
    Run(true);
    int ticksUnderDialog = -1;
    QTimer::singleShot(0, [&] {
        QDialog about(&window);
        QTimer::singleShot(0, &about, [&] {
            const int before = ticks;
            // Checked below through the count, whether or not the wait ran out.
            (void)QTest::qWaitFor([&] { return ticks >= before + 3; }, Patience);
            ticksUnderDialog = ticks - before;
            about.accept();
        });
        about.exec();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticksUnderDialog >= 0; }, 2 * Patience));
    EXPECT_GE(ticksUnderDialog, 3);
}

TEST_F(TickTimerTest, HandlerRunningANestedLoopIsNotReentered) {
    int depth = 0;
    int deepest = 0;
    onTick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        --depth;
    };
    Run(true);
    ASSERT_TRUE(WaitForTicks(3));
    EXPECT_EQ(deepest, 1);
}

TEST_F(TickTimerTest, InactiveApplicationHoldsTicks) {
    followActivation = true;
    Run(true);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(timer.Ticking());
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(timer.Ticking());
    EXPECT_TRUE(WaitForTicks(2));
}

} // namespace
