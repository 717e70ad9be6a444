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
        timer.SetWindow(&window);
        front.Attach(timer);
        // Activation is driven by the tests that are about it.
        timer.SetActiveOnly(false);
        timer.SetInterval(1);
        timer.SetOnTimer([this] {
            ++ticks;
            if (onTick) onTick();
        });
        unheld.SetWindow(&window);
        unheld.SetActiveOnly(false);
        unheld.SetInterval(1);
        unheld.SetOnTimer([this] { ++unheldTicks; });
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
        unheld.SetEnabled(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return unheldTicks >= target; }, Patience)) << "no timer ticked";
        unheld.SetEnabled(false);
        return ticks - before;
    }

    QWidget window;
    GameFront front{&window};
    TickTimer timer;
    int ticks = 0;
    std::function<void()> onTick;
    TickTimer unheld;  // no checks, not active-only: never held
    int unheldTicks = 0;
};

// The rule for stored intervals is the game's (IntervalRuleTest); the timer
// takes what the window hands it.
TEST_F(TickTimerTest, StartsDisabledAtTheStartInterval) {
    TickTimer fresh;
    EXPECT_FALSE(fresh.Enabled());
    EXPECT_EQ(fresh.Interval(), 100u);
}

TEST_F(TickTimerTest, TicksOnlyWhileEnabled) {
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitForTicks(3));
    timer.SetEnabled(false);
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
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
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitForTicks(1));
    const std::function<void()> close = GetParam().open(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.Running(); }, Patience));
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
    timer.SetEnabled(true);
    int ticksUnderDialog = -1;
    QTimer::singleShot(0, [&] {
        QDialog about(&window);
        QTimer::singleShot(0, &about, [&] {
            const int before = ticks;
            QTest::qWaitFor([&] { return ticks >= before + 3; }, Patience);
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
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitForTicks(3));
    EXPECT_EQ(deepest, 1);
}

TEST_F(TickTimerTest, InactiveApplicationHoldsTicksWithActiveOnly) {
    timer.SetActiveOnly(true);
    timer.SetEnabled(true);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(TicksWhileAnUnheldTimerTicks(), 0);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(WaitForTicks(2));
}

} // namespace
