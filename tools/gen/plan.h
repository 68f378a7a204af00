// What the catalogue holds: every pack's stages with the moves wanted at each, and the rewards.
#pragma once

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
