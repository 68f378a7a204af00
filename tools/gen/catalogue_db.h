// Writing puzzles.db: the three tables the game reads, by column position.
#pragma once

#include <string>
#include <vector>

struct PuzzleRow {
    int level = 0;
    int minMoves = 0;
    std::string map;  // a map string, or a hard map in puzzles_hard
    int stageId = 0;
    int reward = 0;
};

struct DailyRow {
    int day = 0;
    int minMoves = 0;
    std::string map;
    int index = 0;  // within its day
    std::string rewardCode;
    int reward = 0;
};

// Writes a new file next to path and renames it over path once complete, so a failed run
// leaves the old catalogue in place. Throws std::runtime_error with SQLite's message.
void WriteCatalogue(const std::string& path, const std::vector<PuzzleRow>& puzzles,
                    const std::vector<PuzzleRow>& hard, const std::vector<DailyRow>& daily);
