// Game controllers and joysticks as players hold them, with devices made by
// SDL itself: D-pads, hats and sticks, hot-plug, several at once, and a
// mapping of the player's own.
#include <QByteArray>
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "GameDoubles.h"
#include "desktop/devices/SdlJoystick.h"

using veltrix::DirectionStates;

namespace {

using namespace veltrix::testing::directions;
constexpr DirectionStates UpRight{true, false, false, true};
constexpr DirectionStates DownLeft{false, true, true, false};

// A virtual device, attached on creation and pulled out on destruction.
class VirtualDevice {
public:
    VirtualDevice(SDL_JoystickType type, int axes, int buttons, int hats) {
        index_ = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualDevice() { PullOut(); }
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    bool Attached() const { return stick_ != nullptr; }
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, axis, value); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0); }
    void Hat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(stick_, hat, value); }
    void PullOut() {
        if (!stick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// The reader first, as in the game; devices come and go under it. It looks
// for new devices at every read, so each read shows the devices as they are.
class Gamepads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!reader.Available()) GTEST_SKIP() << "no SDL controller support";
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is attached";
    }
    SdlJoystick reader{SdlJoystick::Options{.lookInterval = std::chrono::milliseconds(0)}};
};

// A known controller: SDL's virtual game controller maps its axes and
// buttons in SDL's own order (left stick on axes 0 and 1, D-pad on 11-14).
enum class Input { DpadButton, StickX, StickY };
struct ControllerCase {
    const char* name;
    Input input;
    int which;  // button number, unused for sticks
    Sint16 value;
    DirectionStates expected;
};

class KnownController : public Gamepads, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(KnownController, DpadAndLeftStickSteer) {
    const ControllerCase& c = GetParam();
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    EXPECT_EQ(reader.Read(), None);
    switch (c.input) {
    case Input::DpadButton: pad.Button(c.which, true); break;
    case Input::StickX: pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.value); break;
    case Input::StickY: pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.value); break;
    }
    EXPECT_EQ(reader.Read(), c.expected);
}

// The dead zone's edges: -16384 and -16400 both scale to -500, still inside
// it; -16417 scales to -501, just outside.
INSTANTIATE_TEST_SUITE_P(Positions, KnownController, ::testing::Values(
    ControllerCase{"DpadUp", Input::DpadButton, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, Up},
    ControllerCase{"DpadDown", Input::DpadButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, Down},
    ControllerCase{"DpadLeft", Input::DpadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, Left},
    ControllerCase{"DpadRight", Input::DpadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, Right},
    ControllerCase{"FaceButtonSteersNot", Input::DpadButton, SDL_CONTROLLER_BUTTON_A, 0, None},
    ControllerCase{"StickFullLeft", Input::StickX, 0, -32768, Left},
    ControllerCase{"StickFullRight", Input::StickX, 0, 32767, Right},
    ControllerCase{"StickHalfUpIsDead", Input::StickY, 0, -16384, None},
    ControllerCase{"StickJustInsideDeadZone", Input::StickY, 0, -16400, None},
    ControllerCase{"StickJustOutsideDeadZoneUp", Input::StickY, 0, -16417, Up},
    ControllerCase{"StickHalfDownIsDead", Input::StickY, 0, 16383, None},
    ControllerCase{"StickJustOutsideDeadZoneDown", Input::StickY, 0, 16417, Down}),
    [](const ::testing::TestParamInfo<ControllerCase>& info) { return std::string(info.param.name); });

// A device SDL has no mapping for: axes 0 and 1 and the first hat.
struct PlainCase {
    const char* name;
    Sint16 x, y;
    Uint8 hat;
    DirectionStates expected;
};

class UnknownJoystick : public Gamepads, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(UnknownJoystick, AxesAndFirstHatSteer) {
    const PlainCase& c = GetParam();
    VirtualDevice stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 2);
    ASSERT_TRUE(stick.Attached()) << SDL_GetError();
    reader.Read();
    stick.Axis(0, c.x);
    stick.Axis(1, c.y);
    stick.Hat(0, c.hat);
    stick.Hat(1, SDL_HAT_DOWN);  // a second hat is not read
    EXPECT_EQ(reader.Read(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, UnknownJoystick, ::testing::Values(
    PlainCase{"Centred", 0, 0, SDL_HAT_CENTERED, None},
    PlainCase{"HatUp", 0, 0, SDL_HAT_UP, Up},
    PlainCase{"HatRightUp", 0, 0, SDL_HAT_RIGHTUP, UpRight},
    PlainCase{"HatLeftDown", 0, 0, SDL_HAT_LEFTDOWN, DownLeft},
    PlainCase{"AxisLeft", -32768, 0, SDL_HAT_CENTERED, Left},
    PlainCase{"AxisHalfDownIsDead", 0, 16384, SDL_HAT_CENTERED, None},
    PlainCase{"AxisDown", 0, 20000, SDL_HAT_CENTERED, Down},
    PlainCase{"AxisAndHatJoin", -32768, 0, SDL_HAT_UP, DirectionStates{true, false, true, false}}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// Looking for devices waits for the first read, the first tick of a game:
// starting the program touches none.
TEST(GamepadStart, NoDeviceIsTouchedBeforeTheFirstRead) {
    const bool before = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    SdlJoystick reader;
    EXPECT_FALSE(reader.Started());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0, before);
    reader.Read();
    EXPECT_TRUE(reader.Started());
}

TEST_F(Gamepads, AControllerPluggedInDuringAGameIsUsedAtTheNextRead) {
    EXPECT_EQ(reader.Read(), None);
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(reader.Read(), Left);
    EXPECT_EQ(reader.OpenDevices(), 1);
}

// The game's reader looks for new devices every quarter second while none
// is open, on its own clock: a pad plugged in is not seen a moment before the
// next look and is seen from it on. With one open, every read looks.
TEST_F(Gamepads, WithNoneAttachedNewControllersAreLookedForEveryQuarterSecond) {
    std::chrono::steady_clock::time_point now{};
    SdlJoystick::Options options;  // the game's interval
    options.clock = [&] { return now; };
    SdlJoystick game(options);
    ASSERT_TRUE(game.Available());
    EXPECT_EQ(game.Read(), None);  // looks now
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    now += std::chrono::milliseconds(249);
    EXPECT_EQ(game.Read(), None) << "looked again before a quarter second";
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(game.Read(), Left) << "did not look again at a quarter second";
    VirtualDevice second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 0, 1);
    ASSERT_TRUE(second.Attached()) << SDL_GetError();
    second.Hat(0, SDL_HAT_UP);
    EXPECT_EQ(game.Read(), (DirectionStates{true, false, true, false})) << "with a pad open the clock must not matter";
}

TEST_F(Gamepads, AControllerPulledOutWhileHeldLeavesNothingHeld) {
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(reader.Read(), UpRight);
    pad.PullOut();
    EXPECT_EQ(reader.Read(), None);
    EXPECT_EQ(reader.OpenDevices(), 0);
}

TEST_F(Gamepads, TwoControllersAtOnceAreJoined) {
    VirtualDevice first(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    VirtualDevice second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 0, 1);
    ASSERT_TRUE(first.Attached() && second.Attached()) << SDL_GetError();
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    second.Hat(0, SDL_HAT_LEFT);
    EXPECT_EQ(reader.Read(), DownLeft);
    EXPECT_EQ(reader.OpenDevices(), 2);
    // Letting go on one leaves the other's direction.
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(reader.Read(), Left);
    second.PullOut();
    EXPECT_EQ(reader.Read(), None);
}

// Start is looked for apart from the ticks (none come while the game is
// paused): each press counts once, however long it is held.
TEST_F(Gamepads, StartCountsOncePerPress) {
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    struct Step {
        const char* what;
        bool down;
        bool pressed;
    };
    for (const Step& step : {Step{"resting", false, false}, Step{"pressed", true, true}, Step{"held", true, false},
                             Step{"still held", true, false}, Step{"let go", false, false},
                             Step{"pressed again", true, true}}) {
        pad.Button(SDL_CONTROLLER_BUTTON_START, step.down);
        EXPECT_EQ(reader.StartPressed(), step.pressed) << step.what;
    }
    EXPECT_EQ(reader.Read(), None) << "Start does not steer";
}

TEST_F(Gamepads, StartHeldWhenItsPadComesCountsOnlyOnceLetGo) {
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(reader.Read(), None);  // the tick that opens the pad
    EXPECT_FALSE(reader.StartPressed());
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(reader.StartPressed());
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(reader.StartPressed());
}

TEST_F(Gamepads, OnlyAControllersStartButtonIsStart) {
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    VirtualDevice plain(SDL_JOYSTICK_TYPE_UNKNOWN, 2, SDL_CONTROLLER_BUTTON_MAX, 1);
    ASSERT_TRUE(pad.Attached() && plain.Attached()) << SDL_GetError();
    EXPECT_FALSE(reader.StartPressed());
    for (const int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE})
        pad.Button(button, true);
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) plain.Button(button, true);
    EXPECT_FALSE(reader.StartPressed());
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(reader.StartPressed()) << "one pad's press counts with others held";
}

// Looking for Start never starts controller support: before the first
// tick's read no device is touched.
TEST(GamepadStart, StartIsNotLookedForBeforeTheFirstRead) {
    SdlJoystick reader;
    EXPECT_FALSE(reader.StartPressed());
    EXPECT_FALSE(reader.Started());
}

// The player's own mapping, read when controller support starts: a pad of
// four buttons that SDL knows nothing of becomes a D-pad.
TEST(GamepadMapping, AMappingFromTheEnvironmentMakesAnUnknownPadSteer) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) GTEST_SKIP() << "controller mappings were read already";
    // The pad's GUID, from a first look at it with support started and stopped again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    char guid[64] = {};
    {
        VirtualDevice probe(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 4, 0);
        ASSERT_TRUE(probe.Attached()) << SDL_GetError();
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(SDL_NumJoysticks() - 1), guid, sizeof guid);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // Mapping files carry the GUID without the name checksum (its bytes 2-3).
    std::string id = guid;
    id.replace(4, 4, "0000");
    const std::string mapping = id + ",Four Button Pad,dpleft:b0,dpright:b1,dpup:b2,dpdown:b3,";
    qputenv("SDL_GAMECONTROLLERCONFIG", QByteArray::fromStdString(mapping));
    {
        SdlJoystick reader;
        ASSERT_TRUE(reader.Available());
        VirtualDevice pad(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 4, 0);
        ASSERT_TRUE(pad.Attached()) << SDL_GetError();
        pad.Button(2, true);
        EXPECT_EQ(reader.Read(), Up);
        pad.Button(2, false);
        pad.Button(1, true);
        EXPECT_EQ(reader.Read(), Right);
    }
    qunsetenv("SDL_GAMECONTROLLERCONFIG");
}

}  // namespace
