// The table every copy of the game shares: two copies on one file, their
// steps interleaved, keep every row that belongs in it; a copy that cannot
// have the lock or read the file keeps its row for later and never writes
// over the file.
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SavesFilesFixture.h"
#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/scores/ScoresFile.h"
#include "core/scores/SharedScores.h"

namespace veltrix {
namespace {

using std::chrono::milliseconds;

ScoreRow Row(const std::string& name, std::int64_t points) { return {name, points, 1, "2026-12-13"}; }

// "name points" for each row, best first.
std::string Rows(const ScoreTable& table) {
    std::string text;
    for (const ScoreRow& row : table.Rows) text += (text.empty() ? "" : ", ") + row.Name + " " + std::to_string(row.Points);
    return text;
}

class SharedScoresTest : public testing::SavesFolder {
protected:
    std::string Table() { return Path("scores"); }
    ScoreTable OnFile() { return OpenScoresFile(Table(), "never").Table; }
};

// One copy's step: "A?" reads the table (the name question opens), "A+Ada
// 500" enters a row, "A-" empties; "lock" and "unlock" stand for a third
// copy that holds the lock.
struct Interleaving {
    const char* what;
    std::vector<std::string> steps;
    std::string fileAfter;
};

TEST_F(SharedScoresTest, InterleavedCopiesKeepEveryRowThatBelongs) {
    const Interleaving cases[] = {
        {"A, B, A", {"A+Alice 500", "B+Bob 900", "A+Cy 300"}, "Bob 900, Alice 500, Cy 300"},
        {"B enters while A asks for a name", {"A?", "B?", "B+Bob 900", "A+Alice 500"}, "Bob 900, Alice 500"},
        {"A empties while B asks for a name", {"A+Alice 500", "B?", "A-", "B+Bob 900"}, "Bob 900"},
        {"A empties what B entered after A last read", {"A?", "B+Bob 900", "A-"}, ""},
        {"a copy left open for hours",
         {"A?", "B+b1 10", "B+b2 20", "B+b3 30", "B+b4 40", "B+b5 50", "B+b6 60", "B+b7 70", "B+b8 80",
          "B+b9 90", "B+b10 100", "A+Alice 55"},
         "b10 100, b9 90, b8 80, b7 70, b6 60, Alice 55, b5 50, b4 40, b3 30, b2 20"},
        {"a busy lock keeps the row for the next change",
         {"lock", "A+Alice 500", "B?", "unlock", "B+Bob 900", "A+Cy 300"}, "Bob 900, Alice 500, Cy 300"},
        {"a busy lock keeps the table from emptying", {"A+Alice 500", "lock", "B-", "unlock"}, "Alice 500"},
        {"a row waiting is emptied with the rest", {"lock", "A+Alice 500", "unlock", "A-", "B+Bob 900"}, "Bob 900"},
    };
    for (const Interleaving& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(testing::FromUtf8(Table()));
        std::map<char, SharedScores> copies;
        for (char name : {'A', 'B'}) copies.emplace(name, SharedScores(Table())).first->second.SetPatience(milliseconds(50));
        std::optional<HeldLock> third;
        for (const std::string& step : c.steps) {
            SCOPED_TRACE(step);
            ScoresNews news;
            if (step == "lock") {
                third = LockFile(Table() + ".lock", milliseconds(0));
                ASSERT_TRUE(third);
                continue;
            }
            if (step == "unlock") {
                third.reset();
                continue;
            }
            SharedScores& copy = copies.at(step[0]);
            if (step[1] == '?') {
                news = copy.Refresh("s");
            } else if (step[1] == '-') {
                EXPECT_EQ(copy.Empty("s", news), !third);
            } else {
                std::istringstream words(step.substr(2));
                std::string name;
                std::int64_t points = 0;
                words >> name >> points;
                const auto place = copy.Enter(Row(name, points), "s", news);
                ASSERT_TRUE(place);
                EXPECT_EQ(copy.Table().Rows.at(*place), Row(name, points)) << "the row marked is the one entered";
            }
            if (step[1] != '?') {
                EXPECT_EQ(news.Busy, third.has_value());
            }
            EXPECT_TRUE(news.Problem.empty()) << news.Problem;
        }
        EXPECT_EQ(Rows(OnFile()), c.fileAfter);
        EXPECT_EQ(copies.at('A').RowsWaiting() + copies.at('B').RowsWaiting(), 0u);
        EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"}));
    }
}

// What a copy shows while its row waits: the table it read, with the row.
TEST_F(SharedScoresTest, ARowThatWaitsShowsInThisCopy) {
    SharedScores other(Table());
    ScoresNews news;
    other.Enter(Row("Bob", 900), "s", news);
    SharedScores copy(Table());
    copy.SetPatience(milliseconds(50));
    copy.Refresh("s");
    const auto lock = LockFile(Table() + ".lock", milliseconds(0));
    EXPECT_EQ(copy.Enter(Row("Alice", 950), "s", news), 0u);
    EXPECT_TRUE(news.Busy);
    EXPECT_EQ(Rows(copy.Table()), "Alice 950, Bob 900");
    EXPECT_EQ(copy.Table().LastName, "Alice");
    EXPECT_EQ(copy.RowsWaiting(), 1u);
    EXPECT_EQ(Rows(OnFile()), "Bob 900") << "nothing is written without the lock";
}

// A read that may pass never sets the file aside: it stays, the copy shows
// what it read last, and a row waits until the file reads again.
TEST_F(SharedScoresTest, AReadThatMayPassKeepsTheFileAndTheRow) {
    SharedScores other(Table());
    ScoresNews news;
    other.Enter(Row("Bob", 900), "s", news);
    const std::string before = Contents(Table());

    testing::FaultyFileSystem fs;
    SharedScores copy(Table(), fs);
    copy.Refresh("s");
    fs.readError = testing::PassingReadError;
    news = copy.Refresh("s");
    EXPECT_TRUE(news.Passing);
    EXPECT_FALSE(news.Problem.empty());
    EXPECT_TRUE(news.SetAsidePath.empty());
    EXPECT_EQ(Rows(copy.Table()), "Bob 900") << "the table read last";

    news = {};
    EXPECT_EQ(copy.Enter(Row("Alice", 500), "s", news), 1u);
    EXPECT_TRUE(news.Passing);
    EXPECT_EQ(Contents(Table()), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"scores", "scores.lock"}));

    fs.readError = 0;
    news = {};
    copy.Enter(Row("Cy", 300), "s", news);
    EXPECT_FALSE(news.Passing);
    EXPECT_EQ(Rows(OnFile()), "Bob 900, Alice 500, Cy 300");
}

// A failed write keeps the old file and the row, which the next change
// writes.
TEST_F(SharedScoresTest, ARowWhoseWriteFailedGoesWithTheNextChange) {
    testing::FaultyFileSystem fs;
    SharedScores copy(Table(), fs);
    ScoresNews news;
    copy.Enter(Row("Bob", 900), "s", news);
    fs.writeError = testing::DiskFullError;
    fs.writeAllowance = 5;
    EXPECT_THROW(copy.Enter(Row("Alice", 500), "s", news), FileError);
    EXPECT_EQ(Rows(OnFile()), "Bob 900");
    EXPECT_EQ(Rows(copy.Table()), "Bob 900, Alice 500");
    fs.writeError = 0;
    fs.writeAllowance = SIZE_MAX;
    copy.Enter(Row("Cy", 300), "s", news);
    EXPECT_EQ(Rows(OnFile()), "Bob 900, Alice 500, Cy 300");
}

// A refused file is set aside under the lock, and the row goes into a new
// table.
TEST_F(SharedScoresTest, ADamagedFileIsSetAsideAndTheRowStartsANewTable) {
    Put(Table(), "garbage\n");
    SharedScores copy(Table());
    ScoresNews news;
    copy.Enter(Row("Ada", 100), "20261213-010000", news);
    EXPECT_EQ(news.SetAsidePath, Path("scores.damaged-20261213-010000"));
    EXPECT_EQ(Contents(news.SetAsidePath), "garbage\n");
    EXPECT_EQ(Rows(OnFile()), "Ada 100");
}

} // namespace
} // namespace veltrix
