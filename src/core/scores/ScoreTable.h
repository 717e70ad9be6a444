#pragma once
// The high-score table and its file text. The table keeps the ten best
// games, best first; a game that ties keeps the earlier one above it.
//
// The file is UTF-8 text with LF line ends, each line ending in one:
//   veltrix high scores 1
//   last<TAB>the name entered last (may be empty)
//   points<TAB>level<TAB>YYYY-MM-DD<TAB>name      (one line per row, best first)
// Names hold no control or format characters, so a tab or a line end
// always separates.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

constexpr std::size_t TableRows = 10;
// Characters (not bytes) a name may have.
constexpr std::size_t NameLimit = 32;
// A table file is a kilobyte or two; anything much longer is not one.
constexpr std::size_t ScoresInputLimit = 64 * 1024;

struct ScoreRow {
    std::string Name;  // UTF-8, as NameForTable leaves it
    std::int64_t Points = 0;
    int Level = 0;     // 0..255, the level the game ended in
    std::string Date;  // the local date of the game's end, YYYY-MM-DD
    friend bool operator==(const ScoreRow&, const ScoreRow&) = default;
};

struct ScoreTable {
    std::vector<ScoreRow> Rows;  // best first, at most TableRows
    std::string LastName;        // the default for the next name asked for
    friend bool operator==(const ScoreTable&, const ScoreTable&) = default;
};

// Whether a game with these points gets a row: more than nothing, and a free
// row or more than the last row has.
bool Qualifies(const ScoreTable& table, std::int64_t points);

// Enters the row below every row with as many points or more, dropping the
// eleventh; its place from 0, or nothing when it does not qualify.
std::optional<std::size_t> Insert(ScoreTable& table, ScoreRow row);

// A typed name made fit for the table: invalid UTF-8 dropped, control
// characters (tabs and line ends too) and format characters (category Cf)
// as spaces, every kind of blank (Unicode's White_Space) trimmed at both
// ends, at most NameLimit characters. May come out empty. The reader
// takes exactly the names this leaves.
std::string NameForTable(std::string_view typed);

// Characters in valid UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

std::string WriteScoreTable(const ScoreTable& table);

// The file's text does not make a table; what() says where and why.
class ScoresFileError : public std::runtime_error {
public:
    explicit ScoresFileError(const std::string& text) : std::runtime_error(text) {}
};

// Reads every part strictly; anything else is a ScoresFileError.
ScoreTable ReadScoreTable(std::string_view text);

} // namespace veltrix
