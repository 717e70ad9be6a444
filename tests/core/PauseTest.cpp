// The player's pause: the field held under the pause mark, no ticks, and
// nothing when no game runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDoubles.h"
#include "core/game/Rules.h"
#include "core/saves/SavedGameCommands.h"

using namespace veltrix;
using veltrix::testing::World;

namespace {

class PauseTest : public ::testing::Test {
protected:
    void StartGame() {
        NewGame(state, world.Ports());
        veltrix::Tick(state, world.Ports());
        world.surface.ops.clear();
    }
    void Toggle() { TogglePause(state, world.Ports()); }

    World world;
    GameState state;
};

TEST_F(PauseTest, WithoutARunningGameNothingHappens) {
    struct Case {
        const char* name;
        bool gameOver;  // otherwise no game was started yet
    };
    for (const Case& c : {Case{"before the first game", false}, Case{"after game over", true}}) {
        SCOPED_TRACE(c.name);
        state = GameState{};
        if (c.gameOver) {
            NewGame(state, world.Ports());
            GameOver(state, world.Ports());
        }
        world.surface.ops.clear();
        Toggle();
        EXPECT_FALSE(state.Paused);
        EXPECT_FALSE(state.Running) << "the toggle starts no ticks";
        EXPECT_TRUE(world.surface.ops.empty());
        // A cancelled dialog lets the ticks run on this state: nothing the
        // toggle left behind may hold them.
        SaveCommand([] { return std::nullopt; }, state);
        EXPECT_TRUE(TicksRun(state));
    }
}

TEST_F(PauseTest, PausingMarksTheFrameOnScreenAndStopsTheTicks) {
    StartGame();
    const GameState before = state;
    ASSERT_TRUE(TicksRun(state));
    Toggle();
    EXPECT_TRUE(state.Paused);
    EXPECT_TRUE(state.Running) << "the game is held, not ended";
    EXPECT_FALSE(TicksRun(state));
    EXPECT_EQ(state.Serpent.Body, before.Serpent.Body);
    EXPECT_EQ(state.Serpent.Direction, before.Serpent.Direction);

    // Only text over the last frame, then shown: no clear, no picture.
    const std::vector<std::string>& ops = world.surface.ops;
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.back(), "flip");
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        EXPECT_EQ(ops[i].rfind("text ", 0), 0u) << ops[i];
        EXPECT_NE(ops[i].find(" centred 2"), std::string::npos) << "centred near the field's middle: " << ops[i];
        EXPECT_NE(ops[i].find(" 暂停"), std::string::npos) << ops[i];
    }
    // The letters go last, white and bold, on the field's centre.
    EXPECT_EQ(ops[ops.size() - 3], "text Arial #ffffff 54 bold centred 251,288 暂停");
}

TEST_F(PauseTest, ResumingLetsTheNextTickComposeAWholeFrame) {
    StartGame();
    Toggle();
    world.surface.ops.clear();
    Toggle();
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(TicksRun(state));
    EXPECT_TRUE(world.surface.ops.empty()) << "resuming draws nothing itself";
    veltrix::Tick(state, world.Ports());
    ASSERT_GE(world.surface.ops.size(), 2u);
    EXPECT_EQ(world.surface.ops[0], "clear");
    EXPECT_EQ(world.surface.ops[1], "draw 2 0,0");
}

TEST_F(PauseTest, ANewGameRunsUnpaused) {
    StartGame();
    Toggle();
    NewGame(state, world.Ports());
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(TicksRun(state));
}

} // namespace
