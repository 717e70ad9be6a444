// The player's choice of keys: the arrows, keypad, H J K L and P as the
// defaults, a key taken from another action, the program's own keys
// refused, and the settings file that keeps the choice: written and read
// back, damaged, missing, busy and unreadable for a moment.
#include <gtest/gtest.h>
#include <chrono>
#include <set>
#include <string>

#include "SavesFilesFixture.h"
#include "core/controls/KeyChoice.h"
#include "core/controls/SettingsText.h"
#include "core/controls/SharedSettings.h"
#include "core/files/FileError.h"
#include "core/files/FileLock.h"

namespace veltrix {
namespace {

using std::chrono::milliseconds;

// "ArrowLeft Numpad4 KeyH" for an action's keys.
std::string Words(const KeyChoice& choice, KeyAction action) {
    // Joins the action's entries in the order Keys returns them, putting a space before every
    // entry but the first; an action with no keys gives the empty string.
    std::string words;
    for (const KeyEntry& entry : choice.Keys(action)) words += (words.empty() ? "" : " ") + entry.Word();
    return words;
}

// The expected strings pin the order of each list as well as its members: the pause's "letter:P"
// entry comes ahead of the place KeyP.
TEST(KeyChoiceTest, TheDefaultsAreArrowsKeypadHjklAndP) {
    const KeyChoice defaults = KeyChoice::Defaults();
    EXPECT_EQ(Words(defaults, KeyAction::Left), "ArrowLeft Numpad4 KeyH");
    EXPECT_EQ(Words(defaults, KeyAction::Right), "ArrowRight Numpad6 KeyL");
    EXPECT_EQ(Words(defaults, KeyAction::Up), "ArrowUp Numpad8 KeyK");
    EXPECT_EQ(Words(defaults, KeyAction::Down), "ArrowDown Numpad2 KeyJ");
    EXPECT_EQ(Words(defaults, KeyAction::Pause), "letter:P KeyP Pause");
}

// Assign puts the code on the action; if another action held it, the code leaves that action and
// Moved names it. A free key goes to the end of the list, and a key the action already has changes
// nothing. Taking KeyP from the pause also strips its "letter:P" entry, leaving only "Pause".
TEST(KeyChoiceTest, AKeyOfAnotherActionMovesAndTheMoveIsReported) {
    struct Case {
        const char* what;
        KeyAction action;
        const char* code;
        bool moved;
        KeyAction from;
        const char* leftAfter;
        const char* pauseAfter;
    };
    const Case cases[] = {
        {"a free key", KeyAction::Left, "KeyA", false, {}, "ArrowLeft Numpad4 KeyH KeyA", "letter:P KeyP Pause"},
        {"up's K", KeyAction::Left, "KeyK", true, KeyAction::Up, "ArrowLeft Numpad4 KeyH KeyK",
         "letter:P KeyP Pause"},
        {"a key it has", KeyAction::Left, "KeyH", false, {}, "ArrowLeft Numpad4 KeyH", "letter:P KeyP Pause"},
        {"P's place takes the letter P along", KeyAction::Left, "KeyP", true, KeyAction::Pause,
         "ArrowLeft Numpad4 KeyH KeyP", "Pause"},
        {"left's arrow to the pause", KeyAction::Pause, "ArrowLeft", true, KeyAction::Left, "Numpad4 KeyH",
         "letter:P KeyP Pause ArrowLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyChoice choice = KeyChoice::Defaults();
        const KeyChoice::Moved moved = choice.Assign(c.action, c.code);
        EXPECT_EQ(moved.moved, c.moved);
        // from is compared only for real moves, since the other rows leave it as an empty value.
        if (c.moved) {
            EXPECT_EQ(moved.from, c.from);
        }
        EXPECT_EQ(Words(choice, KeyAction::Left), c.leftAfter);
        EXPECT_EQ(Words(choice, KeyAction::Pause), c.pauseAfter);
        // Whatever the row, afterwards the code belongs to exactly the action it was given to.
        KeyAction owner;
        ASSERT_TRUE(choice.ActionAt(c.code, &owner));
        EXPECT_EQ(owner, c.action) << "one place, one action";
    }
}

// The same KeyG is refused as a menu access key with Alt and accepted without it, so the alt flag
// alone decides that row; an empty code and unrecognised codes both give Unknown.
TEST(KeyChoiceTest, TheProgramsOwnKeysAreRefusedWithTheirReason) {
    struct Case {
        const char* code;
        bool alt;
        Refusal refusal;
    };
    for (const Case& c : {Case{"AltLeft", false, Refusal::Menu}, Case{"AltRight", false, Refusal::Menu},
                          Case{"F10", false, Refusal::Menu}, Case{"F11", false, Refusal::FullScreen},
                          Case{"Escape", false, Refusal::FullScreen}, Case{"ShiftLeft", false, Refusal::Modifier},
                          Case{"ControlRight", false, Refusal::Modifier}, Case{"MetaLeft", false, Refusal::Modifier},
                          Case{"KeyG", true, Refusal::MenuAccessKey}, Case{"Digit1", true, Refusal::MenuAccessKey},
                          Case{"", false, Refusal::Unknown}, Case{"Lang1", false, Refusal::Unknown},
                          Case{"KeyG", false, Refusal::None}, Case{"Space", false, Refusal::None},
                          Case{"F12", false, Refusal::None}, Case{"Numpad5", false, Refusal::None}}) {
        EXPECT_EQ(RefusalOf(c.code, c.alt), c.refusal) << c.code << (c.alt ? " with Alt" : "");
    }
}

// The written text is a version line, then one line per action in the order left, right, up, down,
// pause, with each action's keys in list order; Remove has dropped KeyH from the left line.
TEST(SettingsTextTest, WrittenSettingsReadBackAsTheyWere) {
    KeyChoice choice = KeyChoice::Defaults();
    choice.Assign(KeyAction::Up, "KeyW");
    choice.Assign(KeyAction::Pause, "Space");
    choice.Remove(KeyAction::Left, KeyEntry::AtPlace("KeyH"));
    const std::string text = WriteSettings(choice);
    EXPECT_EQ(text,
              "veltrix-settings 1\nleft=ArrowLeft Numpad4\nright=ArrowRight Numpad6 KeyL\n"
              "up=ArrowUp Numpad8 KeyK KeyW\ndown=ArrowDown Numpad2 KeyJ\npause=letter:P KeyP Pause Space\n");
    EXPECT_EQ(ReadSettings(text), choice);
    // A default-made KeyChoice has no keys at all; its lines end at the '=' and still read back
    // equal.
    KeyChoice none;
    EXPECT_EQ(ReadSettings(WriteSettings(none)), none) << "an action may have no keys";
}

// Lines ending in CR LF are read as well. Each bad text throws SettingsFileError: empty, another
// version, no version line, a missing pause line, a repeated action, one key on two actions, a
// bare "Key", a lower-case letter, an unknown action and a line without '='.
TEST(SettingsTextTest, AnythingTheGameDoesNotWriteIsRefused) {
    const std::string good = WriteSettings(KeyChoice::Defaults());
    EXPECT_EQ(ReadSettings("veltrix-settings 1\r\nleft=KeyA\r\nright=\r\nup=\r\ndown=\r\npause=\r\n").Keys(
                  KeyAction::Left),
              std::vector<KeyEntry>{KeyEntry::AtPlace("KeyA")});
    for (const char* bad : {"", "veltrix-settings 2\n", "left=KeyA\n",
                            "veltrix-settings 1\nleft=KeyA\nright=\nup=\ndown=\n",
                            "veltrix-settings 1\nleft=KeyA\nleft=KeyB\nright=\nup=\ndown=\npause=\n",
                            "veltrix-settings 1\nleft=KeyA\nright=KeyA\nup=\ndown=\npause=\n",
                            "veltrix-settings 1\nleft=Key\nright=\nup=\ndown=\npause=\n",
                            "veltrix-settings 1\nleft=letter:p\nright=\nup=\ndown=\npause=\n",
                            "veltrix-settings 1\nleft=KeyA\nright=\nup=\ndown=\npause=\njump=Space\n",
                            "veltrix-settings 1\nleft KeyA\nright=\nup=\ndown=\npause=\n"}) {
        EXPECT_THROW(ReadSettings(bad), SettingsFileError) << bad;
    }
}

class SharedSettingsTest : public testing::SavesFolder {
protected:
    // Every test here works on a file named "settings" in the fixture's folder; Chosen is the
    // defaults with the free KeyA added to left, so nothing moves.
    std::string File() { return Path("settings"); }
    static KeyChoice Chosen() {
        KeyChoice choice = KeyChoice::Defaults();
        choice.Assign(KeyAction::Left, "KeyA");
        return choice;
    }
};

// A read of a missing file neither creates the settings file nor takes the lock, so the folder
// stays empty.
TEST_F(SharedSettingsTest, AMissingFileIsTheDefaultsAndIsNotMade) {
    SharedSettings settings(File());
    const SettingsNews news = settings.Refresh("s");
    EXPECT_TRUE(news.Problem.empty());
    EXPECT_EQ(settings.Keys(), KeyChoice::Defaults());
    EXPECT_EQ(Names(), std::set<std::string>{}) << "nothing made, not even the lock file";
}

// Two objects on one path stand for two running copies of the program; the lock file a save makes
// stays beside the settings afterwards.
TEST_F(SharedSettingsTest, SavedKeysAreWhatAnotherCopyReads) {
    SharedSettings one(File()), other(File());
    SettingsNews news;
    ASSERT_TRUE(one.SaveKeys(Chosen(), "s", news));
    EXPECT_EQ(Contents(File()), WriteSettings(Chosen()));
    other.Refresh("s");
    EXPECT_EQ(other.Keys(), Chosen());
    EXPECT_EQ(Names(), (std::set<std::string>{"settings", "settings.lock"}));
}

// The damaged file is renamed to "settings.damaged-" plus the stamp Refresh was given, its bytes
// unchanged, so the settings name is free and the defaults are used.
TEST_F(SharedSettingsTest, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
    Put(File(), "veltrix-settings 1\nleft=Nonsense\n");
    SharedSettings settings(File());
    const SettingsNews news = settings.Refresh("20261213-010000");
    EXPECT_FALSE(news.Problem.empty());
    EXPECT_EQ(news.SetAsidePath, Path("settings.damaged-20261213-010000"));
    EXPECT_EQ(Contents(news.SetAsidePath), "veltrix-settings 1\nleft=Nonsense\n");
    EXPECT_EQ(settings.Keys(), KeyChoice::Defaults());
    EXPECT_EQ(Names(), (std::set<std::string>{"settings.damaged-20261213-010000", "settings.lock"}));
}

TEST_F(SharedSettingsTest, AReadThatMayPassKeepsTheFileAndWhatThisCopyHad) {
    {
        // Scoped so the writer is gone before the copy reads, leaving only the file to carry the
        // keys.
        SharedSettings writer(File());
        SettingsNews news;
        writer.SaveKeys(Chosen(), "s", news);
    }
    const std::string before = Contents(File());
    testing::FaultyFileSystem fs;
    SharedSettings copy(File(), fs);
    copy.Refresh("s");
    // From here reads fail with an error that may pass: Refresh reports Passing, sets nothing
    // aside and keeps the keys it read last.
    fs.readError = testing::PassingReadError;
    SettingsNews news = copy.Refresh("s");
    EXPECT_TRUE(news.Passing);
    EXPECT_TRUE(news.SetAsidePath.empty());
    EXPECT_EQ(copy.Keys(), Chosen()) << "what it read last";
    news = {};
    // A save starts by reading the file, so the same failing read makes it return false and leaves
    // the bytes untouched.
    EXPECT_FALSE(copy.SaveKeys(KeyChoice::Defaults(), "s", news));
    EXPECT_TRUE(news.Passing);
    EXPECT_EQ(Contents(File()), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"settings", "settings.lock"}));
}

TEST_F(SharedSettingsTest, AnotherCopysLockMakesTheSaveWaitAndNotWrite) {
    SharedSettings copy(File());
    // Bounds how long SaveKeys waits for the lock before giving up.
    copy.SetPatience(milliseconds(50));
    Put(File(), WriteSettings(KeyChoice::Defaults()));
    // A lock taken with no waiting stands for another copy of the program holding the file.
    std::optional<HeldLock> held = LockFile(File() + ".lock", milliseconds(0));
    ASSERT_TRUE(held);
    SettingsNews news;
    EXPECT_FALSE(copy.SaveKeys(Chosen(), "s", news));
    EXPECT_TRUE(news.Busy);
    EXPECT_EQ(Contents(File()), WriteSettings(KeyChoice::Defaults()));
    held.reset();
    // Cleared so the Busy flag of the refused attempt does not carry into the check of the next
    // one.
    news = {};
    EXPECT_TRUE(copy.SaveKeys(Chosen(), "s", news));
    EXPECT_EQ(Contents(File()), WriteSettings(Chosen()));
}

// With writes failing as a full disk, SaveKeys throws FileError instead of returning false, and
// the settings file keeps its old bytes.
TEST_F(SharedSettingsTest, AFailedWriteLeavesTheOldFile) {
    Put(File(), WriteSettings(KeyChoice::Defaults()));
    testing::FaultyFileSystem fs;
    SharedSettings copy(File(), fs);
    fs.writeError = testing::DiskFullError;
    fs.writeAllowance = 10;
    SettingsNews news;
    EXPECT_THROW(copy.SaveKeys(Chosen(), "s", news), FileError);
    EXPECT_EQ(Contents(File()), WriteSettings(KeyChoice::Defaults()));
}

} // namespace
} // namespace veltrix
