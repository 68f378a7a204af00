// What the catalogue holds: every pack's stages with the moves wanted at each, and the rewards.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct StagePlan {
    int level = 0;    // the pack (ModeType)
    int stage = 0;    // stage id, from 1
    int target = 0;   // the minimum moves wanted
    bool walls = false;     // a hard pack: 1 to 4 fixed cells
    bool tutorial = false;  // may keep idle obstacles (a 1-move puzzle cannot do without)
    int reward = 0;   // > 0 hints, < 0 coins
};

struct DailyPlan {
    int day = 0;      // from 1
    int index = 0;    // 0 easy, 1 medium, 2 hard
    int target = 0;
    std::string rewardCode;  // "h" or "c"
    int reward = 0;
};

constexpr int kDailyDays = 366;

// Levels, then themed packs, then hard packs, each in stage order. Within every pack the
// mean target of each block of ten stages is above the one before.
std::vector<StagePlan> PlanStages();
std::vector<DailyPlan> PlanDaily();

// The pool does not always hold puzzles near every target, so a block of ten stages can come
// out no harder than the one before. Given the moves of the puzzle each stage got, returns
// for each stage the stage whose puzzle it takes instead: where a block is no harder than the
// one before, the hardest puzzle of the earlier block and the easiest of the later one change
// places, until every block is harder than the one before. Lessons keep theirs. Throws
// std::runtime_error when a pack cannot be made to rise.
std::vector<std::size_t> RisingOrder(const std::vector<StagePlan>& stages, const std::vector<int>& moves);
