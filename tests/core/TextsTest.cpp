/*
 * Checks how texts are made: FillIn puts numbered values into a text, and captions pass their
 * group and source text through the lookup set by SetTextLookup, then fill in what comes back;
 * with no lookup, the source text itself is filled in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game/Captions.h"
#include "core/game/Texts.h"

using namespace veltrix;

namespace {

// A language whose running caption puts the level before the score.
std::string LevelFirst(const char* group, const char* chinese) {
    // Only the running caption is translated, and its translation puts %2 before %1, so the test
    // shows that values follow their numbers, not their places.
    if (std::strcmp(group, "Captions") == 0 && std::strcmp(chinese, "Veltrix(DirectX版)    得分：%1    第%2关") == 0)
        return "Level %2, score %1";
    return std::string("[") + group + "] " + chinese;
}

class WithTextLookup : public ::testing::Test {
protected:
    // The lookup set by SetTextLookup outlives the test, so it is cleared here before the next
    // test runs.
    void TearDown() override { SetTextLookup(nullptr); }
};

} // namespace

TEST(FillIn, PutsEachValueWhereItsNumberStands) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"%1 and %2", "a and b"},
        {"%2 before %1", "b before a"},
        {"%1%1", "aa"},
        {"%3 stays", "%3 stays"},   // no third value
        {"%0 and 100%", "%0 and 100%"},
        {"%", "%"},
        {"", ""},
        {"得分：%1", "得分：a"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillIn(c.text, {"a", "b"}), c.shown) << c.text;
    // A value is not read again for placeholders of its own.
    EXPECT_EQ(FillIn("%1 %2", {"%2", "x"}), "%2 x");
}

TEST_F(WithTextLookup, CaptionsFollowTheLookupAndFillInTheTranslatedText) {
    SetTextLookup(&LevelFirst);
    EXPECT_EQ(RunningCaption(290, 3), "Level 3, score 290");
    // The start caption falls through to the tag, which shows it asks the Captions group for its
    // text.
    EXPECT_EQ(StartCaption(), "[Captions] Veltrix(多媒体版)    得分:0    第1关");
    SetTextLookup(nullptr);
    EXPECT_EQ(RunningCaption(290, 3), "Veltrix(DirectX版)    得分：290    第3关");
}
