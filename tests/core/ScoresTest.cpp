// The high-score table: order, ties, the ten-row limit, names, the file's
// strict reader, and the file that is set aside when it is no table.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SavesFilesFixture.h"
#include "core/files/FileError.h"
#include "core/scores/ScoreTable.h"
#include "core/scores/ScoresFile.h"

namespace veltrix {
namespace {

// A row with level 1 and a fixed date; only the name and the points vary between tests.
ScoreRow Row(const std::string& name, std::int64_t points) { return {name, points, 1, "2026-12-13"}; }

// Row names in table order, so a whole table can be compared in one check.
std::vector<std::string> Names(const ScoreTable& table) {
    std::vector<std::string> names;
    for (const ScoreRow& row : table.Rows) names.push_back(row.Name);
    return names;
}

// Insert returns the row's zero-based place; a row with equal points goes below the rows already
// there.
TEST(ScoreTable, RowsGoBestFirstAndATieStaysBelowTheEarlierGame) {
    ScoreTable table;
    struct Step {
        std::string name;
        std::int64_t points;
        std::size_t place;
    } steps[] = {{"a", 100, 0}, {"b", 300, 0}, {"c", 100, 2}, {"d", 200, 1}, {"e", 300, 1}, {"f", 5, 5}};
    for (const Step& step : steps) EXPECT_EQ(Insert(table, Row(step.name, step.points)), step.place) << step.name;
    EXPECT_EQ(Names(table), (std::vector<std::string>{"b", "e", "d", "a", "c", "f"}));
}

TEST(ScoreTable, KeepsTenRowsAndTakesOnlyGamesThatBeatTheLast) {
    ScoreTable table;
    // Inserting 100 down to 10 puts each row at the end; Insert's result tests true with place 0
    // too, and false when a row is refused.
    for (int i = 10; i >= 1; --i) ASSERT_TRUE(Insert(table, Row("n" + std::to_string(i), i * 10)));
    ASSERT_EQ(table.Rows.size(), 10u);
    EXPECT_FALSE(Qualifies(table, 10)) << "a tie with the last row would be eleventh";
    EXPECT_FALSE(Insert(table, Row("tie", 10)));
    EXPECT_TRUE(Qualifies(table, 11));
    // 55 falls below n6 with 60 at index 4, so it takes place 5; the ten-row limit then drops n1
    // with 10 points.
    EXPECT_EQ(Insert(table, Row("new", 55)), 5u);
    EXPECT_EQ(table.Rows.size(), 10u);
    EXPECT_EQ(table.Rows.back().Name, "n2") << "the last row dropped out";
    EXPECT_EQ(table.Rows[5].Name, "new");
}

TEST(ScoreTable, AGameWithoutPointsNeverQualifies) {
    ScoreTable empty;
    // Points at or below zero never qualify, even in an empty table, and such a row is not
    // inserted.
    EXPECT_FALSE(Qualifies(empty, 0));
    EXPECT_FALSE(Qualifies(empty, -10));
    EXPECT_FALSE(Insert(empty, Row("zero", 0)));
    EXPECT_TRUE(empty.Rows.empty());
    EXPECT_TRUE(Qualifies(empty, 10));
}

TEST(ScoreTable, NamesAreMadeFitForTheTable) {
    const std::string long40(40, 'x');
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"  小明  ", "小明"},
        {"a\tb\nc\rd", "a b c d"},
        {"\x7f" "a\xc2\x85" "b", "a b"},          // DEL and the C1 line end NEL
        {"a\xe2\x80\xa8" "b", "a b"},             // line separator
        {"bad\xff\xc0\x80 utf8", "bad utf8"},     // a stray byte and an overlong form dropped
        {"\xe3\x80\x80全角\xe3\x80\x80", "全角"},  // ideographic spaces trimmed
        {long40, std::string(32, 'x')},
        {std::string(31, 'x') + " yz", std::string(31, 'x')},  // cut after 32, then trimmed
        {"\t\n ", ""},
    };
    // NameForTable trims both ends, turns control and line-end characters inside into a space,
    // drops invalid UTF-8 bytes, and cuts to 32 characters before trimming again.
    for (const Case& c : cases) EXPECT_EQ(NameForTable(c.typed), c.kept) << c.typed;
    // Forty three-byte characters: the cut keeps 32 of them, 96 bytes.
    std::string dragons;
    for (int i = 0; i < 40; ++i) dragons += "龙";
    EXPECT_EQ(CharacterCount(NameForTable(dragons)), 32u) << "the limit counts characters, not bytes";
    std::string snakes;
    // Each of these takes four bytes in UTF-8, yet each counts as one character toward the 32.
    for (int i = 0; i < 40; ++i) snakes += "🐍";
    EXPECT_EQ(CharacterCount(NameForTable(snakes)), 32u) << "a character beyond 16 bits counts once";
}

// Format characters hide in a name or turn it around; the table takes them
// like control characters. Every Unicode blank is trimmed at both ends, and
// kept inside.
TEST(ScoreTable, NamesLoseFormatCharactersAndBlanksAtTheirEnds) {
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"a\u200bb", "a b"},                        // zero width space
        {"\u202eevil", "evil"},                     // right-to-left override
        {"\ufeffname\u2066\u2069", "name"},         // byte order mark, isolates
        {"soft\u00adhyphen", "soft hyphen"},
        {"x\U000E0041y", "x y"},                    // a tag
        {"\U0001343Fglyph", "glyph"},               // the last Egyptian format control, new in Unicode 15
        {"x\u2065y", "x\u2065y"},                   // unassigned between two runs of format characters
        {"x\u200dy", "x y"},                        // zero width joiner
        {"a\u00a0b\u3000c", "a\u00a0b\u3000c"},     // blanks inside stay
        {"\u3000 \u00a0", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NameForTable(c.typed), c.kept) << c.typed;
    // Code points trimmed from both ends of a name; all lie below 0x10000, which is all the helper
    // below encodes.
    const char32_t blanks[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2001, 0x2002,
                               0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029,
                               0x202F, 0x205F, 0x3000};
    // Encodes one code point as UTF-8 in one, two or three bytes: 0xA0 gives C2 A0, and 0x3000
    // gives E3 80 80 (E0 | 3, then 80 | 0, then 80 | 0).
    const auto utf8 = [](char32_t code) {
        std::string out;
        if (code < 0x80) return std::string(1, static_cast<char>(code));
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
        return out;
    };
    for (const char32_t blank : blanks)
        EXPECT_EQ(NameForTable(utf8(blank) + "名" + utf8(blank) + utf8(blank)), "名") << std::hex << int(blank);
}

TEST(ScoreTable, OddNamesSurviveTheFile) {
    ScoreTable table;
    // LastName goes through the same cleaning as row names, so it is written and read back like
    // them.
    table.LastName = NameForTable("Ünïcødé\t名字");
    for (const std::string& typed : {std::string("a\tb"), std::string("名 字 🐍"), std::string(40, 'w'),
                                     std::string("\u2003a\u200bb\u00a0c\u3000"),
                                     std::string("#1 \"quoted\" \\ back"), std::string("last\tline")})
        Insert(table, {NameForTable(typed), 100, 255, "2024-02-29"});
    // Pushed directly, bypassing Insert, to reach level 0 and an older date; with 1 point it still
    // sits last, so the order the reader demands holds.
    table.Rows.push_back({"x", 1, 0, "1999-12-31"});
    const ScoreTable back = ReadScoreTable(WriteScoreTable(table));
    // Writing and then reading gives back an equal table, names, levels and dates included.
    EXPECT_EQ(back, table);
    EXPECT_EQ(ReadScoreTable(WriteScoreTable(ScoreTable{})), ScoreTable{});
}

TEST(ScoreTable, TheReaderRefusesAnythingButATable) {
    // A valid start: the version header and a last-name line; rows are points, level, date and
    // name split by tabs, each line ending in LF.
    const std::string head = "veltrix high scores 1\nlast\tme\n";
    const std::string row = "100\t2\t2026-12-13\tme\n";
    std::string eleven = head;
    for (int i = 0; i < 11; ++i) eleven += row;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no line end at the end", head + "100\t2\t2026-12-13\tme"},
        {"another header", "veltrix high scores 2\nlast\t\n"},
        {"a saved game", "100\r\n0\r\n1\r\n"},
        {"carriage returns", "veltrix high scores 1\r\nlast\t\r\n"},
        {"no last name line", "veltrix high scores 1\n"},
        {"last name line without its tag", "veltrix high scores 1\nme\n"},
        {"three fields", head + "100\t2\tme\n"},
        {"points with a sign", head + "+100\t2\t2026-12-13\tme\n"},
        {"zero points", head + "0\t2\t2026-12-13\tme\n"},
        {"leading zero", head + "0100\t2\t2026-12-13\tme\n"},
        {"points past 64 bits", head + "9223372036854775808\t2\t2026-12-13\tme\n"},
        {"level 256", head + "100\t256\t2026-12-13\tme\n"},
        {"negative level", head + "100\t-1\t2026-12-13\tme\n"},
        {"no date", head + "100\t2\t\tme\n"},
        {"13th month", head + "100\t2\t2026-13-01\tme\n"},
        {"30 February", head + "100\t2\t2024-02-30\tme\n"},
        {"29 February outside a leap year", head + "100\t2\t2100-02-29\tme\n"},
        {"empty name", head + "100\t2\t2026-12-13\t\n"},
        {"tab in the name", head + "100\t2\t2026-12-13\tm\te\n"},
        {"control in the name", head + "100\t2\t2026-12-13\tm\x01" "e\n"},
        {"invalid UTF-8 name", head + "100\t2\t2026-12-13\tm\xff\n"},
        {"name of 33 characters", head + "100\t2\t2026-12-13\t" + std::string(33, 'n') + "\n"},
        {"name with a trailing space", head + "100\t2\t2026-12-13\tme \n"},
        {"name with a leading no-break space", head + "100\t2\t2026-12-13\t\u00a0me\n"},
        {"name with a trailing em space", head + "100\t2\t2026-12-13\tme\u2003\n"},
        {"zero width space in the name", head + "100\t2\t2026-12-13\tm\u200be\n"},
        {"override in the last name", "veltrix high scores 1\nlast\t\u202eme\n"},
        {"format control new in Unicode 15", head + "100\t2\t2026-12-13\tm\U00013439e\n"},
        {"bad last name", "veltrix high scores 1\nlast\tm\x7f" "e\n"},
        {"worse game above a better one", head + "100\t2\t2026-12-13\ta\n200\t2\t2026-12-13\tb\n"},
        {"eleven rows", eleven},
        {"blank line", head + "\n"},
        {"too long", head + std::string(ScoresInputLimit, 'x') + "\n"},
    };
    // Every case must throw ScoresFileError: the reader repairs nothing, so a name NameForTable
    // would change, a break in the order, an eleventh row or text past ScoresInputLimit is
    // refused.
    for (const Case& c : cases) EXPECT_THROW(ReadScoreTable(c.text), ScoresFileError) << c.what;
    // The limits themselves read.
    EXPECT_NO_THROW(ReadScoreTable(head + "9223372036854775807\t255\t2024-02-29\t" + std::string(32, 'n') + "\n"));
    // Equal points in adjacent rows read, since a tie keeps its order.
    EXPECT_NO_THROW(ReadScoreTable(head + "100\t0\t2026-12-13\ta\n100\t0\t2026-12-13\tb\n")) << "a tie";
}

using testing::FaultyFileSystem;
using ScoresFile = testing::SavesFolder;

TEST_F(ScoresFile, NoFileIsAnEmptyTable) {
    // The second argument is the stamp for a set-aside name; with no file, or no folder, the table
    // is empty and no problem is reported.
    const OpenedScores opened = OpenScoresFile(Path("scores"), "20261213-010000");
    EXPECT_EQ(opened.Table, ScoreTable{});
    EXPECT_TRUE(opened.Problem.empty());
    const OpenedScores noFolder = OpenScoresFile(Path("missing/scores"), "20261213-010000");
    EXPECT_TRUE(noFolder.Problem.empty());
}

TEST_F(ScoresFile, ATableIsWrittenAndReadBack) {
    ScoreTable table;
    table.LastName = "me";
    Insert(table, Row("me", 40));
    SaveScoresFile(Path("scores"), table);
    // The exact text: the header, the last-name line, then one row per line, all ended by LF
    // alone.
    EXPECT_EQ(Contents(Path("scores")), "veltrix high scores 1\nlast\tme\n40\t1\t2026-12-13\tme\n");
    EXPECT_EQ(OpenScoresFile(Path("scores"), "x").Table, table);
}

// A damaged file keeps its bytes under a free name beside it; the game goes
// on with an empty table.
TEST_F(ScoresFile, ADamagedFileIsSetAsideUnderAFreeName) {
    // The first set-aside name is already taken, so the damaged file gets -2 added to it.
    Put(Path("scores.damaged-20261213-010000"), "an earlier one");
    Put(Path("scores"), "garbage\n");
    const OpenedScores opened = OpenScoresFile(Path("scores"), "20261213-010000");
    EXPECT_EQ(opened.Table, ScoreTable{});
    EXPECT_EQ(opened.Problem, "line 1: not a Veltrix high-score table");
    EXPECT_EQ(opened.SetAsidePath, Path("scores.damaged-20261213-010000-2"));
    EXPECT_EQ(Contents(opened.SetAsidePath), "garbage\n");
    EXPECT_EQ(Contents(Path("scores.damaged-20261213-010000")), "an earlier one");
    // scores itself is gone: the damaged file was moved, not copied.
    EXPECT_EQ(Names(), (std::set<std::string>{"scores.damaged-20261213-010000", "scores.damaged-20261213-010000-2"}));
}

TEST_F(ScoresFile, AnUnreadableFileIsSetAsideToo) {
    Put(Path("scores"), "veltrix high scores 1\nlast\t\n");
    FaultyFileSystem fs;
    // Reading fails with an I/O error although the text is a valid table; the file is set aside
    // all the same.
    fs.readError = testing::InputOutputError;
    const OpenedScores opened = OpenScoresFile(Path("scores"), "s", fs);
    // The problem reported is the read error's own text.
    EXPECT_EQ(opened.Problem, testing::InputOutputErrorText);
    EXPECT_EQ(opened.SetAsidePath, Path("scores.damaged-s"));
    EXPECT_EQ(Contents(Path("scores.damaged-s")), "veltrix high scores 1\nlast\t\n");
}

TEST_F(ScoresFile, AFileThatCannotBeMovedIsLeftWhereItIs) {
    Put(Path("scores"), "garbage\n");
    FaultyFileSystem fs;
    // The rename is denied, so the damaged file stays under its own name; the problem is still
    // reported, and SetAsidePath stays empty.
    fs.renameError = testing::AccessDeniedError;
    const OpenedScores opened = OpenScoresFile(Path("scores"), "s", fs);
    EXPECT_FALSE(opened.Problem.empty());
    EXPECT_TRUE(opened.SetAsidePath.empty());
    EXPECT_EQ(Contents(Path("scores")), "garbage\n");
}

TEST_F(ScoresFile, AFailedWriteKeepsTheOldFile) {
    ScoreTable table;
    Insert(table, Row("old", 10));
    // Written without faults, giving the bytes that the failed write must leave in place.
    SaveScoresFile(Path("scores"), table);
    const std::string before = Contents(Path("scores"));
    Insert(table, Row("new", 20));
    FaultyFileSystem fs;
    fs.writeError = testing::DiskFullError;
    // Writes fail with the disk-full error, after an allowance of 8.
    fs.writeAllowance = 8;
    try {
        SaveScoresFile(Path("scores"), table, fs);
        ADD_FAILURE() << "the write did not fail";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Disk full");
    }
    EXPECT_EQ(Contents(Path("scores")), before);
    // Names lists hidden files too, so a temporary file left by the failed write would show here.
    EXPECT_EQ(Names(), std::set<std::string>{"scores"}) << "no temporary file left";
}

} // namespace
} // namespace veltrix
