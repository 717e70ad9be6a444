#pragma once
// A scratch folder per test, named in UTF-8 on every system, and a file
// system whose calls can be made to fail (FaultyFileSystem.h, one for each
// system).

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "FaultyFileSystem.h"
#include "core/saves/SafeFile.h"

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

    std::string dir_;

private:
    FileModeMask mask_;
};

} // namespace veltrix::testing
