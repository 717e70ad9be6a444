/*
 * Checks the start and running caption texts, NewGame's reset of a game already under way to the
 * fixed start state together with its single caption and optional sound, and the rule that decides
 * whether an error box's text gets a closing full stop.
 */
#include <gtest/gtest.h>

#include "GameDoubles.h"
#include "core/game/Captions.h"
#include "core/game/ErrorText.h"
#include "core/game/Rules.h"

using namespace veltrix;
using veltrix::testing::World;

// The start caption and the running caption differ in wording and punctuation; the running one
// prints score and level as given, negatives and zero included.
TEST(Captions, StartAndRunningTextsDiffer) {
    EXPECT_EQ(StartCaption(), "Veltrix(多媒体版)    得分:0    第1关");
    EXPECT_EQ(RunningCaption(0, 1), "Veltrix(DirectX版)    得分：0    第1关");
    EXPECT_EQ(RunningCaption(290, 255), "Veltrix(DirectX版)    得分：290    第255关");
    EXPECT_EQ(RunningCaption(-10, 0), "Veltrix(DirectX版)    得分：-10    第0关");
}

TEST(NewGame, ReplacesAnAdvancedGameWithTheStartState) {
    World world;
    GameState state;
    state.Settings.SoundEffects = true;
    state.Level = 7;
    state.Score = 120;
    state.Serpent.Direction = HeadingLeft;
    state.Serpent.Length = 9;
    // Body is indexed from 1; entry 6 becomes {150, 0}, the value checked below to stay untouched.
    for (int i = 1; i <= 9; ++i) state.Serpent.Body[i] = {i * 25, 0};
    state.Food = {0, 0};
    state.Interval = 40;

    NewGame(state, world.Ports());

    EXPECT_EQ(state.Level, 1);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Interval, 100u);
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(state.Serpent.Direction, HeadingUp);
    EXPECT_EQ(state.Serpent.Length, 5);
    // The start serpent is head-first at {100, 400}, then one cell of 25 lower for each next
    // segment, down to {100, 500}.
    const Cell start[] = {{100, 400}, {100, 425}, {100, 450}, {100, 475}, {100, 500}};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.Serpent.Body[i], start[i - 1]) << "segment " << i;
    EXPECT_EQ(state.Serpent.Body[6], (Cell{150, 0})) << "entries past the length keep their values";
    EXPECT_EQ(state.Food, (Cell{250, 350}));
    EXPECT_EQ(world.caption.captions, std::vector<std::string>{StartCaption()});
    EXPECT_EQ(world.sound.played, std::vector<SoundEffect>{SoundEffect::Start});
    EXPECT_TRUE(world.surface.ops.empty()) << "a new game draws nothing itself";
}

TEST(NewGame, StartEffectOnlyWhileSoundIsOn) {
    World world;
    GameState state;
    state.Settings.SoundEffects = false;
    NewGame(state, world.Ports());
    EXPECT_TRUE(world.sound.played.empty());
    state.Settings.SoundEffects = true;
    NewGame(state, world.Ports());
    EXPECT_EQ(world.sound.played.size(), 1u);
}

// A full stop is added only when the last character sorts after '.': '!', ')' and '-' sort before
// it, while '/', digits, letters and non-ASCII text sort after; empty text stays empty.
TEST(ErrorText, FullStopWhenTheLastCharacterComesAfterIt) {
    struct Case {
        std::string message, shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"Done.", "Done."},
        {"Oops!", "Oops!"},     // '!' comes before '.'
        {"(x)", "(x)"},         // ')' too
        {"a-", "a-"},           // '-' too
        {"I/O error 5", "I/O error 5."},
        {"x/", "x/."},          // '/' comes after '.'
        {"", ""},
        {"文件", "文件."},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}
