/*
 * Tests for InputReader, which turns the keys held on a focused child widget and the axes of any
 * open SDL joystick into the DirectionStates that each Poll returns, and reports a pause or a
 * pad's Start by signal. The fixture builds a window, a GameFront attached to the reader, and a
 * clock that only the tests move, so the reader's quarter-second look for new devices happens only
 * when a test advances `now`. Key events are sent straight to the field with chosen scan codes and
 * keysyms, which stands in for layouts and platforms. Parameterised tables cover key places, key
 * choices and ways the window can lose the front. SDL virtual joysticks stand in for hardware, and
 * those tests skip where SDL offers no support or a real device is attached.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <SDL.h>

#include "GameDoubles.h"
#include "desktop/devices/InputReader.h"
#include "desktop/devices/SdlJoystick.h"
#include "desktop/window/GameFront.h"
#include "KeyPlaces.h"

using veltrix::DirectionStates;

namespace {

using namespace veltrix::testing::directions;

// Keys land on a focused child, as they do on the real window.
class InputReaderTest : public ::testing::Test {
protected:
    // The window is shown and activated before the field takes focus, so every key the helpers
    // send goes to a focused child of the active window.
    void SetUp() override {
        window.resize(200, 200);
        field = new QWidget(&window);
        field->setFocusPolicy(Qt::StrongFocus);
        window.show();
        Activate(window);
        field->setFocus();
    }

    // An ASSERT inside this void helper returns only from the helper, so a caller goes on even if
    // the window never became active; gtest still marks the test failed.
    static void Activate(QWidget& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The QKeyEvent gets the scan code as its native scan code and the keysym as its native
    // virtual key, with no native modifiers and no text; sendEvent delivers it at once, so a Poll
    // straight after already reflects it.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             quint32 scanCode = 0, bool autoRepeat = false, quint32 keysym = 0) {
        QKeyEvent event(type, key, modifiers, scanCode, keysym, 0, QString(), autoRepeat);
        QApplication::sendEvent(field, &event);
    }
    // Press and Release send events without auto-repeat; tests that need repeats call Key
    // directly.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 scan = 0) {
        Key(QEvent::KeyPress, key, modifiers, scan);
    }
    void Release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 scan = 0) {
        Key(QEvent::KeyRelease, key, modifiers, scan);
    }

    // Gamepads read on a clock the tests move.
    std::unique_ptr<SdlJoystick> Gamepads() {
        // The reader takes its time from this clock, so advancing the fixture's `now` is the only
        // way time passes for it.
        SdlJoystick::Options options;
        options.clock = [this] { return now; };
        return std::make_unique<SdlJoystick>(options);
    }

    // Members are built in declaration order, which this fixture depends on: the window exists
    // before `front` is given its address, and `now` is initialised before `input`, whose clock
    // reads it.
    QWidget window;
    QWidget* field = nullptr;
    GameFront front{&window};
    // Starts at the clock's epoch and moves only when a test adds to it.
    std::chrono::steady_clock::time_point now{};
    InputReader input{Gamepads()};
    // The comma expression calls Attach while the fixture is built, after both `front` and `input`
    // exist; the stored true is never read.
    const bool attached = (front.Attach(input), true);
};

// One row of the key table: the Qt key and modifiers the event carries, and the states a Poll
// should report while it is held.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    DirectionStates states;
    // The XKB keycode of the physical key, as X11 and Wayland report it; 0
    // where the platform gives none.
    quint32 scanCode = 0;
    quint32 keysym = 0;  // the X keysym the platform reports, if any
};
// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class InputKeyTableTest : public InputReaderTest, public ::testing::WithParamInterface<KeyCase> {};

// Each case is checked in both directions: held, it gives its states, and once released, the next
// Poll gives None.
TEST_P(InputKeyTableTest, KeyHeldSetsItsStateAndReleaseClearsIt) {
    const KeyCase& c = GetParam();
    Key(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, false, c.keysym);
    EXPECT_EQ(input.Poll(), c.states);
    Key(QEvent::KeyRelease, c.key, c.modifiers, c.scanCode, false, c.keysym);
    EXPECT_EQ(input.Poll(), None);
}

// A short name for the keypad flag in the table below.
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// The naming lambda turns each case's name into the test name, so every name must be unique and
// usable as an identifier. The rows show that digits count only with the keypad flag or a keypad
// keysym. They also show that where a scan code is given, the place decides, not the printed
// letter, so an L or H at another place gives None.
INSTANTIATE_TEST_SUITE_P(
    InputKeys, InputKeyTableTest,
    ::testing::Values(KeyCase{"K", Qt::Key_K, {}, Up}, KeyCase{"ArrowUp", Qt::Key_Up, {}, Up},
                      KeyCase{"Keypad8", Qt::Key_8, Keypad, Up},
                      KeyCase{"Keypad8NumLockOff", Qt::Key_Up, Keypad, Up},
                      KeyCase{"J", Qt::Key_J, {}, Down}, KeyCase{"ArrowDown", Qt::Key_Down, {}, Down},
                      KeyCase{"Keypad2", Qt::Key_2, Keypad, Down},
                      KeyCase{"H", Qt::Key_H, {}, Left}, KeyCase{"ArrowLeft", Qt::Key_Left, {}, Left},
                      KeyCase{"Keypad4", Qt::Key_4, Keypad, Left},
                      KeyCase{"L", Qt::Key_L, {}, Right},
                      KeyCase{"ArrowRight", Qt::Key_Right, {}, Right},
                      KeyCase{"Keypad6", Qt::Key_6, Keypad, Right},
                      KeyCase{"ShiftK", Qt::Key_K, Qt::ShiftModifier, Up},
                      KeyCase{"Digit8", Qt::Key_8, {}, None}, KeyCase{"Digit2", Qt::Key_2, {}, None},
                      KeyCase{"Keypad5", Qt::Key_5, Keypad, None},
                      KeyCase{"W", Qt::Key_W, {}, None}, KeyCase{"Space", Qt::Key_Space, {}, None},
                      // Where QWERTY has H J K L, whatever the layout prints there.
                      KeyCase{"RussianEr", 0x0420, {}, Left, key_places::H},
                      KeyCase{"RussianO", 0x041E, {}, Down, key_places::J},
                      KeyCase{"RussianEl", 0x041B, {}, Up, key_places::K},
                      KeyCase{"RussianDe", 0x0414, {}, Right, key_places::L},
                      KeyCase{"GreekEta", 0x0397, {}, Left, key_places::H},
                      KeyCase{"ShiftRussianEl", 0x041B, Qt::ShiftModifier, Up, key_places::K},
                      KeyCase{"NoSymbolOnTheLPlace", 0, {}, Right, key_places::L},
                      KeyCase{"DvorakDOnTheHPlace", Qt::Key_D, {}, Left, key_places::H},
                      KeyCase{"DvorakHOnTheJPlace", Qt::Key_H, {}, Down, key_places::J},
                      KeyCase{"LOnTheSemicolonPlace", Qt::Key_L, {}, None, 47},
                      KeyCase{"HOnASpareKeycode", Qt::Key_H, {}, None, 255},
                      KeyCase{"ArrowUpWithScanCode", Qt::Key_Up, {}, Up, key_places::ArrowUp},
                      KeyCase{"Keypad4WithScanCode", Qt::Key_4, Keypad, Left, key_places::Keypad4},
                      // A virtual keyboard sends keys from keycodes of its own choosing.
                      KeyCase{"ArrowLeftFromAVirtualKeyboard", Qt::Key_Left, {}, Left, 9},
                      KeyCase{"KeypadFourFromAVirtualKeyboard", Qt::Key_4, {}, Left, 10, 0xffb4},
                      // Qt on Wayland gives keypad keys no keypad flag, only their keysyms.
                      KeyCase{"Keypad8OnWayland", Qt::Key_8, {}, Up, 0, 0xffb8},
                      KeyCase{"Keypad2OnWayland", Qt::Key_2, {}, Down, 0, 0xffb2},
                      KeyCase{"Keypad4OnWayland", Qt::Key_4, {}, Left, 0, 0xffb4},
                      KeyCase{"Keypad6OnWayland", Qt::Key_6, {}, Right, 0, 0xffb6},
                      KeyCase{"Keypad5OnWayland", Qt::Key_5, {}, None, 0, 0xffb5},
                      KeyCase{"Digit4OnWayland", Qt::Key_4, {}, None, 0, 0x34}),
    [](const auto& info) { return std::string(info.param.name); });

// P reaches the window as a shortcut; the key in its place counts as well
// when the layout prints no P there, and only once per press.
TEST_F(InputReaderTest, KeyInPsPlaceAsksForThePauseWhereItPrintsNoP) {
    // A signal spy counts PauseKeyPressed emissions across all the presses below.
    constexpr quint32 ScanP = key_places::P;
    QSignalSpy pauses(&input, &InputReader::PauseKeyPressed);
    // This local struct hides the fixture's Press helper for the rest of the test, which is why
    // the loop calls Key directly.
    struct Press { const char* what; int key; quint32 scan; bool autoRepeat; int pausesAfter; };
    // pausesAfter is the running total after each row. P itself leaves it at 1 because the
    // shortcut takes it, and an auto-repeat of the same press does not count again.
    const Press presses[] = {
        {"Russian Ze in P's place", 0x0417, ScanP, false, 1},
        {"its auto-repeat", 0x0417, ScanP, true, 1},
        {"P itself, left to the shortcut", Qt::Key_P, ScanP, false, 1},
        {"Dvorak L in P's place", Qt::Key_L, ScanP, false, 2},
        {"Ze without a scan code", 0x0417, 0, false, 2},
    };
    // Each row is a full press and release, and a pause key must never show up as a direction in
    // the Poll.
    for (const Press& p : presses) {
        Key(QEvent::KeyPress, p.key, Qt::NoModifier, p.scan, p.autoRepeat);
        Key(QEvent::KeyRelease, p.key, Qt::NoModifier, p.scan, p.autoRepeat);
        EXPECT_EQ(pauses.count(), p.pausesAfter) << p.what;
        EXPECT_EQ(input.Poll(), None) << p.what;
    }
}

// The player's choice, the layout in use (told by the key and text the
// event carries, as X11 and Windows give them) and the key pressed at its
// place: what the reader makes of it. A layout switched after the choice
// changes the letters, not the places.
struct ChoiceCase {
    // Each case starts from the defaults and `choose` makes one change to them.
    const char* name;
    std::function<void(veltrix::KeyChoice&)> choose;
    int key;             // what the layout prints there
    quint32 scanCode;    // the place; 0 for a synthetic event
    DirectionStates states;
    // Signal means the reader emits PauseKeyPressed itself; Shortcut means the key shows up among
    // PauseShortcuts and no signal is expected.
    enum class Pause { No, Signal, Shortcut } pause = Pause::No;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class InputChoiceTest : public InputReaderTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(InputChoiceTest, APlaceOfTheChoiceCountsUnderAnyLayout) {
    const ChoiceCase& c = GetParam();
    // Because the choice starts from the defaults, a case only names its change.
    veltrix::KeyChoice keys = veltrix::KeyChoice::Defaults();
    c.choose(keys);
    input.SetKeys(keys);
    // The spy is made after SetKeys, so it counts only what this key press causes.
    QSignalSpy pauses(&input, &InputReader::PauseKeyPressed);
    Key(QEvent::KeyPress, c.key, {}, c.scanCode);
    EXPECT_EQ(input.Poll(), c.states);
    Key(QEvent::KeyRelease, c.key, {}, c.scanCode);
    EXPECT_EQ(input.Poll(), None);
    EXPECT_EQ(pauses.count(), c.pause == ChoiceCase::Pause::Signal ? 1 : 0);
    // For example, Digit1 under AZERTY prints an ampersand, so it must come as a signal and must
    // not appear among the shortcuts.
    EXPECT_EQ(input.PauseShortcuts().contains(QKeySequence(c.key)), c.pause == ChoiceCase::Pause::Shortcut)
        << "the pause item's shortcut takes this key itself";
}

using veltrix::KeyAction;
using veltrix::KeyEntry;
using Pause = ChoiceCase::Pause;
// Shared by the first five cases, which differ only in what the layout prints at W's place and
// whether a scan code comes with it.
const auto WForUp = [](veltrix::KeyChoice& keys) { keys.Assign(KeyAction::Up, "KeyW"); };

// The ZUnderAzertyIsNotWsPlace row has no scan code, so only the printed Z is known, and it does
// not count as W's place. The last row keeps the defaults and expects the printed P to be left to
// the shortcut even at another place.
INSTANTIATE_TEST_SUITE_P(
    InputChoice, InputChoiceTest,
    ::testing::Values(
        ChoiceCase{"WForUpUnderUs", WForUp, Qt::Key_W, key_places::W, Up},
        ChoiceCase{"WForUpUnderAzertyPrintsZ", WForUp, Qt::Key_Z, key_places::W, Up},
        ChoiceCase{"WForUpUnderRussianPrintsTse", WForUp, 0x0426, key_places::W, Up},
        ChoiceCase{"WForUpWithoutAScanCode", WForUp, Qt::Key_W, 0, Up},
        ChoiceCase{"ZUnderAzertyIsNotWsPlace", WForUp, Qt::Key_Z, 0, None},
        ChoiceCase{"KMovedFromUpToLeft", [](auto& keys) { keys.Assign(KeyAction::Left, "KeyK"); }, Qt::Key_K,
                   key_places::K, Left},
        ChoiceCase{"HRemovedFromLeft", [](auto& keys) { keys.Remove(KeyAction::Left, KeyEntry::AtPlace("KeyH")); },
                   Qt::Key_H, key_places::H, None},
        ChoiceCase{"SemicolonForRightUnderDvorakPrintsS",
                   [](auto& keys) { keys.Assign(KeyAction::Right, "Semicolon"); }, Qt::Key_S, key_places::Semicolon,
                   Right},
        ChoiceCase{"ArrowUpMovedToThePause", [](auto& keys) { keys.Assign(KeyAction::Pause, "ArrowUp"); }, Qt::Key_Up,
                   key_places::ArrowUp, None, Pause::Shortcut},
        ChoiceCase{"SpaceForThePause", [](auto& keys) { keys.Assign(KeyAction::Pause, "Space"); }, Qt::Key_Space,
                   key_places::Space, None, Pause::Shortcut},
        ChoiceCase{"Digit1ForThePauseUnderAzertyPrintsAmpersand",
                   [](auto& keys) { keys.Assign(KeyAction::Pause, "Digit1"); }, Qt::Key_Ampersand,
                   key_places::Digit1, None, Pause::Signal},
        ChoiceCase{"PauseKeyMovedToLeft", [](auto& keys) { keys.Assign(KeyAction::Left, "Pause"); }, Qt::Key_Pause,
                   key_places::Pause, Left},
        ChoiceCase{"PsPlaceMovedToLeftTakesTheLetterAlong",
                   [](auto& keys) { keys.Assign(KeyAction::Left, "KeyP"); }, Qt::Key_P, key_places::P, Left},
        ChoiceCase{"DefaultPauseLetterPUnderDvorakOnTheRPlace", [](auto&) {}, Qt::Key_P, 27, None, Pause::Shortcut}),
    [](const auto& info) { return std::string(info.param.name); });

// Three auto-repeat release and press pairs come between the real press and release; only the real
// press may emit the signal.
TEST_F(InputReaderTest, AChosenPauseKeyHeldDownPausesOnce) {
    veltrix::KeyChoice keys = veltrix::KeyChoice::Defaults();
    keys.Assign(KeyAction::Pause, "Digit1");
    input.SetKeys(keys);
    QSignalSpy pauses(&input, &InputReader::PauseKeyPressed);
    Key(QEvent::KeyPress, Qt::Key_Ampersand, {}, key_places::Digit1);
    for (int repeat = 0; repeat < 3; ++repeat) {
        Key(QEvent::KeyRelease, Qt::Key_Ampersand, {}, key_places::Digit1, true);
        Key(QEvent::KeyPress, Qt::Key_Ampersand, {}, key_places::Digit1, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Ampersand, {}, key_places::Digit1);
    EXPECT_EQ(pauses.count(), 1);
}

TEST_F(InputReaderTest, ALayoutSwitchedAfterTheChoiceKeepsThePlace) {
    veltrix::KeyChoice keys = veltrix::KeyChoice::Defaults();
    keys.Assign(KeyAction::Up, "KeyW");
    input.SetKeys(keys);
    // The explicit int casts give the braced list one element type.
    for (const int printed : {int(Qt::Key_W), 0x0426 /* Russian */, int(Qt::Key_Z) /* French */}) {
        Press(printed, {}, key_places::W);
        EXPECT_EQ(input.Poll(), Up) << printed;
        Release(printed, {}, key_places::W);
        // The key that prints W under the new layout is another place.
        Press(Qt::Key_W, {}, printed == Qt::Key_Z ? key_places::Z : key_places::W);
        EXPECT_EQ(input.Poll(), printed == Qt::Key_Z ? None : Up) << printed;
        Release(Qt::Key_W, {}, printed == Qt::Key_Z ? key_places::Z : key_places::W);
    }
}

// The release carries a different Qt key from the press but the same scan code, and the held state
// must still clear.
TEST_F(InputReaderTest, LayoutSwitchedWhileHeldStillLetsGo) {
    constexpr quint32 ScanH = key_places::H;
    Press(0x0420, {}, ScanH);
    EXPECT_EQ(input.Poll(), Left);
    Release(Qt::Key_H, {}, ScanH);
    EXPECT_EQ(input.Poll(), None);
}

// The field order Up, Down, Left, Right follows from the cases in this file: K for Up plus keypad
// 6 for Right gives {true, false, false, true}.
TEST_F(InputReaderTest, StatesAreTheUnionOfHeldKeys) {
    Press(Qt::Key_K);
    Press(Qt::Key_6, Keypad);
    EXPECT_EQ(input.Poll(), (DirectionStates{true, false, false, true}));
    Release(Qt::Key_K);
    EXPECT_EQ(input.Poll(), Right);
}

// Poll reports what is held at the moment of the call, not the events since the last one, so a
// press and release that both come between polls leave no trace.
TEST_F(InputReaderTest, TapBetweenPollsIsNotSeenAndHeldKeyIsSeenByEveryPoll) {
    Press(Qt::Key_Left);
    Release(Qt::Key_Left);
    EXPECT_EQ(input.Poll(), None);
    Press(Qt::Key_Left);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(input.Poll(), Left) << "poll " << i;
}

// Each auto-repeat release is polled before its matching press arrives, and it must still read as
// held.
TEST_F(InputReaderTest, AutoRepeatDoesNotLetGoOfAHeldKey) {
    constexpr quint32 ScanK = key_places::K;
    Press(Qt::Key_K, {}, ScanK);
    for (int i = 0; i < 3; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_K, {}, ScanK, true);
        EXPECT_EQ(input.Poll(), Up);
        Key(QEvent::KeyPress, Qt::Key_K, {}, ScanK, true);
    }
    Release(Qt::Key_K, {}, ScanK);
    EXPECT_EQ(input.Poll(), None);
}

// NumLock changes the reported key from 8 to Up between press and release; the shared scan code
// lets the release clear it.
TEST_F(InputReaderTest, NumLockToggledWhileHeldStillLetsGo) {
    constexpr quint32 ScanKeypad8 = key_places::Keypad8;
    Press(Qt::Key_8, Keypad, ScanKeypad8);
    EXPECT_EQ(input.Poll(), Up);
    Release(Qt::Key_Up, Keypad, ScanKeypad8);
    EXPECT_EQ(input.Poll(), None);
}

// Something takes the front from the main window and gives it back: a held
// key is forgotten (its release may happen elsewhere), nothing is read
// meanwhile, and a key still held counts again from its next repeat.
struct AwayCase {
    const char* name;
    bool pollWhileAway;   // a tick comes while the game is not in front
    bool pressWhileAway;  // a key goes to whatever is in front instead
    bool menu;            // a menu takes the keyboard; otherwise another window
};
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class InputAwayTest : public InputReaderTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    // Runs `whileAway` with the game out of front, then brings it back.
    void Away(const std::function<void()>& whileAway) {
        // The popup must be open before `whileAway` runs and closed again before the window is
        // reactivated; ASSERT failures here return only from Away.
        if (GetParam().menu) {
            QMenu menu;
            menu.addAction("item");
            menu.popup(window.mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            whileAway();
            menu.close();
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        } else {
            // `other` is destroyed at the end of this block, before the main window is activated
            // again.
            QWidget other;
            other.show();
            Activate(other);
            whileAway();
        }
        Activate(window);
    }
};

// Down is held before the game leaves the front, and no release for it is ever sent.
TEST_P(InputAwayTest, HeldKeysAreForgottenAndNothingIsReadMeanwhile) {
    const AwayCase& c = GetParam();
    Press(Qt::Key_Down);
    Away([&] {
        if (c.pressWhileAway) Press(Qt::Key_Left);
        if (c.pollWhileAway) {
            EXPECT_EQ(input.Poll(), None) << "the game is not in front";
        }
    });
    EXPECT_EQ(input.Poll(), None) << "a key released elsewhere must not stay stuck";
    // An auto-repeat press, as a key that is still held would send once the window is back in
    // front.
    Key(QEvent::KeyPress, Qt::Key_Down, {}, 0, true);
    EXPECT_EQ(input.Poll(), Down) << "a key still held counts again from its next repeat";
}

INSTANTIATE_TEST_SUITE_P(
    InputAway, InputAwayTest,
    ::testing::Values(AwayCase{"OtherWindowPolledMeanwhile", true, true, false},
                      AwayCase{"OtherWindowBetweenPolls", false, false, false},
                      AwayCase{"MenuPolledMeanwhile", true, true, true},
                      AwayCase{"MenuBetweenPolls", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of the raw range map to ±1000, and magnitudes up to 16384 map to 0. Just past the dead
// zone the value jumps to about half scale (16417 gives 501), so outside the dead zone the scaled
// value follows the raw one in proportion rather than restarting from the edge of the dead zone.
TEST_F(InputReaderTest, ScaleJoystickAxisTable) {
    struct Case {
        int raw;
        int scaled;
    };
    for (const Case c : {Case{0, 0}, Case{-32768, -1000}, Case{32767, 1000}, Case{16383, 0},
                         Case{16384, 0}, Case{-16384, 0}, Case{16417, 501}, Case{-16417, -501},
                         Case{-20000, -610}}) {
        EXPECT_EQ(ScaleJoystickAxis(c.raw), c.scaled) << "raw " << c.raw;
    }
}

// A joystick made by SDL itself, so no hardware is needed.
class InputJoystickTest : public InputReaderTest {
protected:
    // The first Poll comes before the SDL checks because a reader's read is what starts SDL
    // joystick support. The virtual device has two axes, no buttons and no hats.
    void SetUp() override {
        InputReaderTest::SetUp();
        input.Poll();
        // A skip in SetUp still runs TearDown, and the members keep -1 and null so it has nothing
        // to close.
        if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) GTEST_SKIP() << "no SDL joystick support";
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // While none is open the reader looks for new devices every quarter
        // second; once it has this one, every poll reads it.
        now += std::chrono::milliseconds(250);
        input.Poll();
    }
    // Closing comes before detaching, and the final Poll lets the reader drop the device before
    // the next test.
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        input.Poll();  // lets the reader notice the joystick is gone
    }
    // Axis 0 is x and axis 1 is y; negative y steers up.
    void Deflect(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(stick, 0, x);
        SDL_JoystickSetVirtualAxis(stick, 1, y);
    }

    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(InputJoystickTest, AxesGiveDirectionsOutsideTheDeadZone) {
    struct Case {
        Sint16 x, y;
        DirectionStates states;
    };
    // A value of exactly ±16384 on both axes is still inside the dead zone; diagonals outside it
    // give two directions at once.
    for (const Case c : {Case{0, 0, None}, Case{-32768, 0, Left}, Case{32767, 0, Right},
                         Case{0, -32768, Up}, Case{0, 32767, Down},
                         Case{16384, -16384, None}, Case{-16417, 16417, {false, true, true, false}},
                         Case{-20000, -20000, {true, false, true, false}}}) {
        Deflect(c.x, c.y);
        EXPECT_EQ(input.Poll(), c.states) << "x " << c.x << " y " << c.y;
    }
}

TEST_F(InputJoystickTest, JoystickAndKeyboardAreJoined) {
    Deflect(32767, 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(input.Poll(), (DirectionStates{true, false, false, true}));
}

// `about` takes the front while the stick stays deflected right, and the reader must read nothing
// from it.
TEST_F(InputJoystickTest, NothingIsReadWhileAnotherWindowIsInFront) {
    Deflect(32767, 0);
    QWidget about;
    about.show();
    Activate(about);
    EXPECT_EQ(input.Poll(), None);
}

// The members are reset after closing and detaching so TearDown does not close or detach the
// device a second time.
TEST_F(InputJoystickTest, JoystickPulledOutContributesNothing) {
    Deflect(32767, 0);
    ASSERT_EQ(input.Poll(), Right);
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    EXPECT_EQ(input.Poll(), None);
}

// A joystick plugged in while none is open steers from the reader's next
// look for devices, a quarter second after the last.
TEST_F(InputReaderTest, JoystickPluggedInLaterSteersFromTheNextLook) {
    // This first Poll looks for devices and finds none; the next look is due 250 ms of the
    // fixture's clock later.
    EXPECT_EQ(input.Poll(), None);  // looks now
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) GTEST_SKIP() << "no SDL joystick support";
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    // Axis 1 at its minimum is full up, so the Poll gives Up once the reader has the device.
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    now += std::chrono::milliseconds(249);
    EXPECT_EQ(input.Poll(), None) << "looked again before a quarter second";
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(input.Poll(), Up) << "did not look again at a quarter second";
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    input.Poll();
}

// A pad's Start is looked for by a timer of the reader's own, and only
// while it can matter: a game runs, a pad is open and the game is in front.
TEST_F(InputReaderTest, StartIsWatchedOnlyWhileItCanMatterAndReportedWhenPressed) {
    // Controller support is checked only after this Poll, since the read is what starts it.
    input.Poll();  // the first tick's read starts controller support
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no SDL controller support";
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    input.SetStartButtonWatched(true);
    EXPECT_FALSE(input.WatchingStartButton()) << "no pad is open";

    // Taking the full controller axis and button counts makes SDL_CONTROLLER_BUTTON_START a valid
    // button on the virtual pad.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // Advancing the clock by a quarter second makes the next Poll look for devices and open the
    // pad.
    now += std::chrono::milliseconds(250);
    input.Poll();  // opens the pad
    EXPECT_TRUE(input.WatchingStartButton());

    QSignalSpy presses(&input, &InputReader::StartButtonPressed);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    // qWaitFor runs the event loop, which lets the reader's own timer fire and see Start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses.count() == 1; }, 5000));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);

    {
        QWidget other;
        other.show();
        Activate(other);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !input.WatchingStartButton(); }, 5000))
            << "another window is in front";
    }
    Activate(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return input.WatchingStartButton(); }, 5000)) << "back in front";
    // Watching also stops when the game stops wanting it, even with a pad open and the window in
    // front.
    input.SetStartButtonWatched(false);
    EXPECT_FALSE(input.WatchingStartButton()) << "no game runs";
    input.SetStartButtonWatched(true);
    EXPECT_TRUE(input.WatchingStartButton());

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // The Poll after detaching lets the reader notice the pad is gone, which ends the watching.
    input.Poll();
    EXPECT_FALSE(input.WatchingStartButton()) << "the pad has gone";
}

} // namespace
