// One copy of the game entering games into a shared high-score table, as
// fast as it can; several run at once in scores.many_copies_share_one_table.
//
//   scores_entrant enter TABLE ID COUNT OUT   enters COUNT games, lists them in OUT
//   scores_entrant check TABLE OUT...         the table holds the ten best of them all
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/scores/ScoresFile.h"
#include "core/scores/SharedScores.h"

namespace {

using veltrix::ScoreRow;

int Enter(const std::string& table, int id, int count, const std::string& out) {
    veltrix::SharedScores scores(table);
    // Long enough that only a copy that hangs could make it run out.
    scores.SetPatience(std::chrono::seconds(60));
    std::ofstream list(out);
    for (int game = 1; game <= count; ++game) {
        // Points no other copy enters, so the ten best are one answer.
        const ScoreRow row{"copy" + std::to_string(id) + "-" + std::to_string(game),
                           static_cast<std::int64_t>(game) * 100 + id, 1, "2026-12-13"};
        veltrix::ScoresNews news;
        scores.Enter(row, "never", news);
        if (news.Busy || !news.Problem.empty() || scores.RowsWaiting() != 0) {
            std::cerr << "copy " << id << ", game " << game << ": busy " << news.Busy << ", problem '"
                      << news.Problem << "', rows waiting " << scores.RowsWaiting() << "\n";
            return 1;
        }
        list << row.Points << ' ' << row.Name << '\n';
    }
    return list.flush() ? 0 : 1;
}

int Check(const std::string& table, const std::vector<std::string>& outs) {
    std::vector<std::pair<std::int64_t, std::string>> all;
    for (const std::string& out : outs) {
        std::ifstream list(out);
        std::int64_t points;
        std::string name;
        while (list >> points >> name) all.emplace_back(points, name);
    }
    std::sort(all.rbegin(), all.rend());
    if (all.size() > veltrix::TableRows) all.resize(veltrix::TableRows);
    const veltrix::OpenedScores opened = veltrix::OpenScoresFile(table, "never");
    if (!opened.Problem.empty()) {
        std::cerr << "the table does not read: " << opened.Problem << "\n";
        return 1;
    }
    bool same = opened.Table.Rows.size() == all.size();
    for (std::size_t i = 0; same && i < all.size(); ++i)
        same = opened.Table.Rows[i].Points == all[i].first && opened.Table.Rows[i].Name == all[i].second;
    std::cout << "the table holds:\n";
    for (const ScoreRow& row : opened.Table.Rows) std::cout << "  " << row.Points << ' ' << row.Name << '\n';
    if (same) return 0;
    std::cerr << "the ten best are:\n";
    for (const auto& [points, name] : all) std::cerr << "  " << points << ' ' << name << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "enter") return Enter(args[1], std::stoi(args[2]), std::stoi(args[3]), args[4]);
    if (args.size() >= 3 && args[0] == "check") return Check(args[1], {args.begin() + 2, args.end()});
    std::cerr << "usage: scores_entrant enter TABLE ID COUNT OUT | check TABLE OUT...\n";
    return 2;
}
