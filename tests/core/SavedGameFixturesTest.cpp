// Saved games are the same files on every system: the fixtures, written by
// the game on Linux, load here and are written back byte for byte, so a file
// moved between Linux and Windows loads on either.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "SavesFilesFixture.h"
#include "core/files/SafeFile.h"
#include "core/saves/SavedGameCommands.h"
#include "core/saves/SavedGameText.h"

namespace veltrix {
namespace {

using testing::SavesFolder;

class SavedGameFixtures : public SavesFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(SavedGameFixtures, LoadAndWriteTheSameBytes) {
    const std::string path = std::string(VELTRIX_SAVED_GAME_FIXTURES) + "/" + GetParam();
    const std::string bytes = LoadFileSafely(path, SavedGameInputLimit).Bytes;
    ASSERT_FALSE(bytes.empty()) << path;

    GameState state;
    LoadCommand([&] { return std::optional<std::string>(path); }, state);
    EXPECT_EQ(WriteSavedGame(state), bytes);

    // And through this system's own save, under the same name.
    const std::string copy = Path(GetParam());
    SaveCommand([&] { return std::optional<std::string>(copy); }, state);
    EXPECT_EQ(Contents(copy), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, SavedGameFixtures,
                         ::testing::Values("three-segments.savl", "中途存档.savl", "long-serpent.savl"));

} // namespace
} // namespace veltrix
