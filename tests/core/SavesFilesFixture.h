#pragma once
// A scratch folder per test, named in UTF-8 on every system, and a file
// system whose calls can be made to fail (FaultyFileSystem.h, one for each
// system).

#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "core/files/SafeFile.h"

namespace veltrix::testing {

// The game's paths are UTF-8; std::filesystem takes them as such only from
// char8_t.
inline std::filesystem::path FromUtf8(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

class SavesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("veltrix-saves-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) dir_ = Utf8(candidate);
        }
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(FromUtf8(dir_), std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(FromUtf8(dir_), ignored);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(FromUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every name in the folder, hidden ones included: leftovers show here.
    std::set<std::string> Names(const std::string& sub = "") const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FromUtf8(sub.empty() ? dir_ : Path(sub))))
            names.insert(Utf8(entry.path().filename()));
        return names;
    }

    // One way a rename of "scores" to "aside" can meet its new name: the
    // name taken before or not, the faults the file system is given, and
    // what the rename must come to.
    struct RenameCase {
        const char* name;
        bool takenBefore;
        std::function<void(FaultyFileSystem&)> fault;
        RenameOutcome outcome;
    };
    // A rename never replaces a file: the renamed file arrives whole and
    // alone, or stays, and a taken name keeps its own bytes.
    void CheckRenames(const std::vector<RenameCase>& cases) {
        for (const RenameCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::filesystem::remove(FromUtf8(Path("aside")));
            Put(Path("scores"), "damaged");
            if (c.takenBefore) Put(Path("aside"), "someone else's");
            FaultyFileSystem fs;
            c.fault(fs);
            EXPECT_EQ(RenameWithoutReplacing(Path("scores"), Path("aside"), fs), c.outcome);
            if (c.outcome == RenameOutcome::Renamed) {
                EXPECT_EQ(Contents(Path("aside")), "damaged");
                EXPECT_EQ(Names(), std::set<std::string>{"aside"});
            } else {
                EXPECT_EQ(Contents(Path("scores")), "damaged");
                if (c.outcome == RenameOutcome::NameTaken) {
                    EXPECT_EQ(Contents(Path("aside")), "someone else's");
                }
            }
        }
    }

    std::string dir_;

private:
    FileModeMask mask_;
};

} // namespace veltrix::testing
