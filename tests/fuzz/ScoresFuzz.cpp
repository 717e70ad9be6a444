// libFuzzer target for the high-score table's reader: any bytes must either
// read or be refused with a ScoresFileError, and what reads must be a table
// the game could have written, surviving a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/scores/ScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    veltrix::ScoreTable table;
    try {
        table = veltrix::ReadScoreTable(text);
    } catch (const veltrix::ScoresFileError&) {
        return 0;
    }
    if (table.Rows.size() > veltrix::TableRows) std::abort();
    for (const veltrix::ScoreRow& row : table.Rows)
        if (row.Points <= 0 || veltrix::NameForTable(row.Name) != row.Name) std::abort();
    if (veltrix::NameForTable(table.LastName) != table.LastName) std::abort();
    if (veltrix::WriteScoreTable(table) != text) std::abort();
    return 0;
}
