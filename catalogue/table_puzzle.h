// The puzzle catalogue: every stage and daily puzzle of puzzles.db, read once into memory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/puzzle_records.h"

// Stage ids are consecutive within a level, so the stage first id + k is the level's k-th
// record. Lookups of a level (or, after the fallbacks, a day) that has no records throw
// std::out_of_range naming it; the game treats that as a programming error.
class TablePuzzle : public PuzzleRecords {
public:
    // What a row may hold; a row outside it is skipped with its message. The generator's
    // plan stays well inside (its tests say so); the bounds are there to refuse a forged or
    // damaged row, not to tune content.
    static constexpr int MIN_MOVE_LOWEST = 1;
    static constexpr int MIN_MOVE_HIGHEST = 100;
    static constexpr int REWARD_HINTS_MOST = 5;    // a stage's reward above 0 is hints, a daily "h" reward
    static constexpr int REWARD_COINS_MOST = 100;  // a stage's reward below 0 is coins, a daily "c" reward

    int dailyMaxDay = 0;  // over every daily row, loaded or not, so the days wrap at the table's end
    bool init = false;
    std::map<int, std::vector<PuzzleInfo>> puzzles;            // by level (ModeType value)
    std::map<int, std::vector<DailyPuzzleInfo>> dailyPuzzles;  // by day, from 1

    // Reads the three tables once; later calls do nothing. playDays (the user's count of
    // days played) centres the window of daily puzzles that is kept: days 1 to 10 and
    // max(playDays, 1) to ten days after it. deleteOld replaces the working copy with the
    // package (a new build brings new content).
    //
    // The file comes from outside the program and is treated so: a missing, empty or
    // damaged catalogue gives false and one message in Error() (also logged), with the
    // tables left empty, and a later Init may try again. A row that cannot be read, or
    // holds a value out of range (minimum moves, reward, day), or a stage id that does not
    // follow the level's previous one (a repeat, a gap), is logged, listed in SkippedRows()
    // and left out; the rest loads.
    bool Init(const std::string& dbFileName, bool deleteOld, int playDays);

    const std::string& Error() const { return error_; }
    const std::vector<std::string>& SkippedRows() const { return skippedRows_; }

    Board GetPuzzle(int level, int id) const;  // a fresh board on every call
    int GetMinMove(int level, int id) const;
    int GetRewardNum(int level, int id) const;
    int GetPuzzelCount(int level) const;
    int GetStartStageId(int level) const;
    int GetEndStageID(int level) const;
    int GetStageNumber(int level, int id) const;  // 1 for the level's first stage

    Board GetDailyPuzzle(int day, int index) const;  // a fresh board on every call
    PuzzleRewardType GetDailyPuzzleRewardType(int day, int index) const;
    int GetDailyPuzzleRewardNum(int day, int index) const;
    int GetDailyPuzzleCount(int day) const;

    // An id past the level's last stage gives the last stage.
    const PuzzleInfo& GetPuzzleInfo(int level, int id) const;
    const DailyPuzzleInfo& GetDailyPuzzleInfo(int day, int index) const;

    // A day without puzzles wraps around the table (day modulo dailyMaxDay), and a day still
    // without puzzles becomes day 1.
    int ConvertDailyPuzzleDay(int day) const;
    // On a converted day: an index outside its puzzles becomes 0.
    int ConvertDailyPuzzleIndex(int day, int index) const;

private:
    const std::vector<PuzzleInfo>& Level(int level) const;
    const std::vector<DailyPuzzleInfo>& Day(int day) const;  // of the converted day

    std::string error_;
    std::vector<std::string> skippedRows_;
};
