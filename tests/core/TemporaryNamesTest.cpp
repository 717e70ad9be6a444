// The file layer's rules that every system shares: a save's temporary
// names, which leftovers a later save may take, and the bounded load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/BoundedRead.h"
#include "core/files/TemporaryNames.h"

namespace veltrix {
namespace {

TEST(TemporaryNames, AWholeNameIsHiddenTaggedAndKnownAgain) {
    const std::string name = TemporaryNameFor(std::string("game.vlx"), 0x0badf00d);
    EXPECT_EQ(name, ".game.vlx.0badf00d.tmp");
    EXPECT_TRUE(IsTemporaryNameOf(name, std::string("game.vlx")));
}

TEST(TemporaryNames, OnlyTheExactPatternIsALeftover) {
    struct Case {
        const char* entry;
        bool leftover;
    };
    const Case cases[] = {
        {".a.0123abcd.tmp", true},   {".a.0123ABCD.tmp", false},  {".a.0123abcg.tmp", false},
        {".a.0123abc.tmp", false},   {"a.0123abcd.tmp", false},   {".a.0123abcd.tmp~", false},
        {".ab.0123abcd.tmp", false}, {".a.0123abcd.cut.tmp", false}, {".a.vlx", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryNameOf(std::string(c.entry), std::string("a")), c.leftover) << c.entry;
}

TEST(TemporaryNames, ALongNameIsCutAndItsFolderNeverSwept) {
    const std::string name(LongestWholeName + 1, 'n');
    const std::string temp = TemporaryNameFor(name, 0x12345678);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_TRUE(temp.ends_with(".cut.tmp")) << temp;
    // Never a leftover of the whole name that its first units spell, whose
    // temporary names are as long.
    EXPECT_FALSE(IsTemporaryNameOf(temp, temp.substr(1, LongestWholeName)));
    bool listed = false;
    const auto leftovers = LeftoversOf(name, [&] {
        listed = true;
        return std::vector<std::string>{temp};
    });
    EXPECT_TRUE(leftovers.empty());
    EXPECT_FALSE(listed);
}

TEST(TemporaryNames, LeftoversAreThoseOfTheTargetAlone) {
    const std::vector<std::string> folder = {".save.vlx.00000001.tmp", ".save.vlx2.00000002.tmp", "save.vlx",
                                             ".save.vlx.00000003.tmp"};
    EXPECT_EQ(LeftoversOf(std::string("save.vlx"), [&] { return folder; }),
              (std::vector<std::string>{".save.vlx.00000001.tmp", ".save.vlx.00000003.tmp"}));
}

TEST(TemporaryNames, ACutNeverSplitsASurrogatePair) {
    std::u16string name(LongestCutName - 1, u'a');
    name += u"\U0001F600";  // one character, two units, across the cut
    name += std::u16string(10, u'b');
    const std::u16string temp = TemporaryNameFor(name, 0);
    EXPECT_EQ(temp, u"." + std::u16string(LongestCutName - 1, u'a') + u".00000000.cut.tmp");
}

TEST(BoundedRead, AtMostTheLimitAndWhetherTheFileWentOn) {
    struct Case {
        const char* file;
        std::size_t limit;
        const char* bytes;
        bool cutShort;
    };
    const Case cases[] = {
        {"", 4, "", false}, {"abc", 4, "abc", false}, {"abcd", 4, "abcd", false}, {"abcde", 4, "abcd", true},
        {"abcdefghij", 0, "", true},
    };
    for (const Case& c : cases) {
        std::size_t at = 0;
        const std::size_t size = std::strlen(c.file);
        // Two bytes a call, as a pipe or a slow disk may give them.
        const LoadedFile loaded = ReadAtMost(c.limit, [&](char* where, std::size_t most) {
            const std::size_t got = std::min({most, std::size_t{2}, size - at});
            std::copy_n(c.file + at, got, where);
            at += got;
            return got;
        });
        EXPECT_EQ(loaded.Bytes, c.bytes) << c.file << " limit " << c.limit;
        EXPECT_EQ(loaded.CutShort, c.cutShort) << c.file << " limit " << c.limit;
    }
}

} // namespace
} // namespace veltrix
