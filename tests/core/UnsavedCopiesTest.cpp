// The files failed saves kept their bytes in: found by their names alone,
// newest first, never another file's.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SavesFilesFixture.h"
#include "core/files/SafeFile.h"
#include "core/files/UnsavedCopies.h"

namespace veltrix {
namespace {

using UnsavedCopies = testing::SavesFolder;

TEST_F(UnsavedCopies, AreFoundNewestFirst) {
    // Five of these names are copies of scores. Each of the rest differs in one detail: a
    // seven-digit date, a leading zero or an explicit -1 as the number, a non-digit in the time,
    // an added suffix, another target, the bare target, a temporary file, or a target name with a
    // byte in front.
    for (const char* name : {
             "scores.unsaved-20261213-011500", "scores.unsaved-20261213-011500-2", "scores.unsaved-20261214-000000",
             "scores.unsaved-20251231-235959", "scores.unsaved-20261213-011500-10",
             // not such names, or another file's
             "scores.unsaved-2026121-011500", "scores.unsaved-20261213-011500-02", "scores.unsaved-20261213-011500-1",
             "scores.unsaved-20261213-01150x", "scores.unsaved-20261213-011500.tmp", "other.unsaved-20261213-011500",
             "scores", ".scores.0badf00d.tmp", "xscores.unsaved-20261213-011500"})
        Put(Path(name), "bytes");
    // Copies with the same stamp sort by number as a number, highest first. So -10 comes before
    // -2, which text order would reverse, and the bare name comes last among them.
    const std::vector<std::string> expected = {
        Path("scores.unsaved-20261214-000000"), Path("scores.unsaved-20261213-011500-10"),
        Path("scores.unsaved-20261213-011500-2"), Path("scores.unsaved-20261213-011500"),
        Path("scores.unsaved-20251231-235959")};
    EXPECT_EQ(UnsavedCopiesOf(Path("scores")), expected);
    // Only the name other.unsaved-20261213-011500 belongs to other; xscores and scores copies do
    // not.
    EXPECT_EQ(UnsavedCopiesOf(Path("other")).size(), 1u);
    EXPECT_TRUE(UnsavedCopiesOf(Path("none")).empty());
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(UnsavedCopiesOf(Path("missing-folder/scores")).empty());
}

TEST(UnsavedNames, CarryTheLocalMomentAndANumberWhenTaken) {
    const std::string stamp = UnsavedStamp(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(stamp, "20260102-030405");
    // Number 1 adds no suffix, so the first copy at a moment has the bare stamp. An explicit -1 is
    // therefore never written, which is why it is not found above.
    EXPECT_EQ(UnsavedName("dir/scores", stamp, 1), "dir/scores.unsaved-20260102-030405");
    EXPECT_EQ(UnsavedName("dir/scores", stamp, 3), "dir/scores.unsaved-20260102-030405-3");
}

} // namespace
} // namespace veltrix
