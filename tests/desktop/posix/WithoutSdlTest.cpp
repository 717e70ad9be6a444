// The game where SDL is not installed, or is one that lacks a function the
// game calls: it plays silent, on the keyboard alone, and nothing fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <string>

#include "GameDoubles.h"
#include "desktop/devices/InputReader.h"
#include "desktop/devices/SdlJoystick.h"
#include "desktop/devices/SdlRuntime.h"
#include "desktop/devices/SdlSound.h"
#include "desktop/window/GameFront.h"

namespace {

using namespace veltrix::testing::directions;

// The name labels the test case and is all that PrintTo shows; the path is what the SDL loaders
// are given.
struct Library {
    const char* name;
    const char* path;
};
void PrintTo(const Library& library, std::ostream* os) { *os << library.name; }

class WithoutSdl : public ::testing::TestWithParam<Library> {};

TEST_P(WithoutSdl, TheLoaderFindsNone) {
    // A path that does not load, or a library without one of the listed functions, leaves the
    // loader with nothing.
    EXPECT_EQ(LoadSdl(GetParam().path), nullptr);
}

TEST_P(WithoutSdl, EffectsPlayNothingAndNothingFails) {
    // Every effect is tried once; none may throw or start playback, and the device stays closed
    // and unavailable, even for a further Play afterwards.
    SdlSound sound(std::chrono::seconds(3), GetParam().path);
    for (const auto effect : {veltrix::SoundEffect::Start, veltrix::SoundEffect::Eat, veltrix::SoundEffect::Level,
                              veltrix::SoundEffect::GameOver})
        sound.Play(effect);
    EXPECT_FALSE(sound.Playing());
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_FALSE(sound.Available());
    sound.Play(veltrix::SoundEffect::Eat);
    EXPECT_FALSE(sound.Playing());
}

TEST_P(WithoutSdl, KeysSteerAndGamepadsReadNothing) {
    SdlJoystick::Options options;
    options.library = GetParam().path;
    SdlJoystick pads(options);
    EXPECT_EQ(pads.Read(), None);
    // Starting counts as done without a library: Started is true while Available is false.
    EXPECT_TRUE(pads.Started());
    EXPECT_FALSE(pads.Available());

    QWidget window;
    window.resize(200, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Key events on the window reach the InputReader through GameFront, so K steers Up and its
    // release returns to None while the joystick underneath reads nothing.
    GameFront front{&window};
    InputReader input(std::make_unique<SdlJoystick>(options));
    front.Attach(input);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(input.Poll(), Up);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    EXPECT_EQ(input.Poll(), None);
}

// Each case is named by Library::name, as in TheLoaderFindsNone/NotInstalled.
INSTANTIATE_TEST_SUITE_P(
    Libraries, WithoutSdl,
    ::testing::Values(Library{"NotInstalled", "/nonexistent/libSDL2-2.0.so.0"},
                      Library{"LackingAFunction", VELTRIX_SDL_LACKING_ONE_FUNCTION}),
    [](const auto& info) { return std::string(info.param.name); });

// The library above loads, and lacks only the one function.
TEST(SdlLackingAFunction, LoadsAndLacksOnlyThatFunction) {
    // RTLD_NOW resolves every symbol at load, so a handle here means the library loads whole.
    void* handle = dlopen(VELTRIX_SDL_LACKING_ONE_FUNCTION, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(dlsym(handle, VELTRIX_SDL_LEFT_OUT), nullptr);
    int present = 0;
// VELTRIX_SDL_FUNCTIONS applies the macro to each function name. This pass adds 1 for each name
// dlsym finds. The next pass expands to "0 -1 -1 ...", so negating it counts the names at compile
// time: three names give -(0 -1 -1 -1) = 3.
#define VELTRIX_SDL_COUNT(name) present += dlsym(handle, #name) != nullptr;
    VELTRIX_SDL_FUNCTIONS(VELTRIX_SDL_COUNT)
#undef VELTRIX_SDL_COUNT
#define VELTRIX_SDL_COUNT(name) -1
    constexpr int all = -(0 VELTRIX_SDL_FUNCTIONS(VELTRIX_SDL_COUNT));
#undef VELTRIX_SDL_COUNT
    // Exactly one listed function is absent: with three names, present must be 2.
    EXPECT_EQ(present, all - 1);
}

} // namespace
