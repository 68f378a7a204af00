// The difficulty curve and the reward pattern of every pack.
#include "tools/gen/plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "kit/mode_type.h"

namespace {

// Added to a straight ramp, block by block of ten stages: the moves go up and down a little
// from stage to stage, and the mean of a block stays that of the ramp.
constexpr int kWobble[10] = {0, 1, -1, 0, 2, -1, 1, -2, 0, 0};

// Every tenth stage gives one or two hints, every fifteenth (not tenth) 10 to 30 coins.
int StageReward(int stage) {
    if (stage % 10 == 0) return 1 + (stage / 10) % 2;
    if (stage % 15 == 0) return -(10 + 5 * ((stage / 15) % 5));
    return 0;
}

void AddRamp(std::vector<StagePlan>& plan, int level, int stages, double from, double to, bool walls, int firstStage = 1) {
    for (int stage = firstStage; stage <= stages; ++stage) {
        const double t = stages == firstStage ? 1.0 : double(stage - firstStage) / (stages - firstStage);
        const int target = static_cast<int>(std::lround(from + (to - from) * t)) + kWobble[(stage - 1) % 10];
        plan.push_back(StagePlan{level, stage, std::max(target, 2), walls, false, StageReward(stage)});
    }
}

void CheckRising(const std::vector<StagePlan>& plan) {
    for (std::size_t i = 0; i + 10 < plan.size(); ++i) {
        if (plan[i].stage % 10 != 1 || plan[i + 10].level != plan[i].level) continue;
        int a = 0, b = 0;
        for (std::size_t k = 0; k < 10 && i + 10 + k < plan.size() && plan[i + 10 + k].level == plan[i].level; ++k)
            a += plan[i + k].target, b += plan[i + 10 + k].target;
        if (b <= a) throw std::logic_error("pack " + std::to_string(plan[i].level) + " does not rise after stage " +
                                           std::to_string(plan[i].stage + 9));
    }
}

}  // namespace

std::vector<StagePlan> PlanStages() {
    std::vector<StagePlan> plan;
    // The first three beginner stages teach: one move, then two.
    for (int stage = 1; stage <= 3; ++stage)
        plan.push_back(StagePlan{beginner, stage, stage == 1 ? 1 : 2, false, stage == 1, 0});
    AddRamp(plan, beginner, 200, 3, 14, false, 4);
    AddRamp(plan, advanced, 200, 8, 22, false);
    AddRamp(plan, master, 200, 15, 30, false);
    AddRamp(plan, super, 200, 22, 40, false);
    // The last level climbs to the hardest puzzles there are: its final stages 45 and up.
    AddRamp(plan, ultimate, 190, 30, 42, false);
    int stage = 191;
    for (int target : {44, 45, 45, 46, 46, 47, 48, 49, 50, 51}) {
        plan.push_back(StagePlan{ultimate, stage, target, false, false, StageReward(stage)});
        ++stage;
    }
    for (int theme = paris; theme < themeEnd; ++theme) AddRamp(plan, theme, 60, 6, 30, false);
    // Hard packs rise gently from pack to pack; the last two end on the deepest walled
    // puzzles found, the very last on the walled record.
    for (int pack = hard_001; pack < hardEnd; ++pack) {
        const int k = pack - hard_001;
        AddRamp(plan, pack, 60, 15 + 0.6 * k, 29 + 0.85 * k, true);
    }
    auto finale = [&](int pack, std::initializer_list<int> targets) {
        auto it = std::find_if(plan.begin(), plan.end(), [&](const StagePlan& s) { return s.level == pack && s.stage == 51; });
        for (int target : targets) (it++)->target = target;
    };
    finale(hard_017, {44, 45, 45, 46, 46, 47, 48, 49, 50, 52});
    finale(hard_018, {46, 47, 48, 49, 50, 51, 52, 53, 55, 60});
    CheckRising(plan);
    return plan;
}

std::vector<DailyPlan> PlanDaily() {
    std::vector<DailyPlan> plan;
    for (int day = 1; day <= kDailyDays; ++day) {
        const int targets[3] = {5 + (day * 5) % 6, 10 + (day * 7) % 9, 18 + (day * 11) % 13};
        for (int index = 0; index < 3; ++index) {
            // Hints and coins take turns, small amounts, a little more for the harder ones.
            const bool hint = (day + index) % 2 == 0;
            plan.push_back(DailyPlan{day, index, targets[index], hint ? "h" : "c", hint ? 1 + index / 2 : 10 + 5 * index});
        }
    }
    return plan;
}

std::vector<std::size_t> RisingOrder(const std::vector<StagePlan>& stages, const std::vector<int>& moves) {
    std::vector<std::size_t> order(stages.size());
    std::iota(order.begin(), order.end(), 0);
    auto end = [&](std::size_t first) {  // of the block of ten that starts at first
        std::size_t last = first;
        while (last < stages.size() && last - first < 10 && stages[last].level == stages[first].level) ++last;
        return last;
    };
    auto at = [&](std::size_t i) { return moves[order[i]]; };
    auto sum = [&](std::size_t first, std::size_t last) {
        int total = 0;
        for (std::size_t i = first; i < last; ++i) total += at(i);
        return total;
    };
    // Each exchange carries moves later in its pack, so the passes come to an end.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t first = 0, next; first < stages.size(); first = next) {
            next = end(first);
            if (next == stages.size() || stages[next].level != stages[first].level) continue;
            const std::size_t after = end(next);
            if (sum(next, after) > sum(first, next)) continue;
            std::size_t hardest = next, easiest = next;
            for (std::size_t i = first; i < next; ++i)
                if (!stages[i].tutorial && (hardest == next || at(i) > at(hardest))) hardest = i;
            for (std::size_t i = next; i < after; ++i)
                if (at(i) < at(easiest)) easiest = i;
            if (hardest == next || at(hardest) <= at(easiest))
                throw std::runtime_error("pack " + std::to_string(stages[first].level) + " cannot rise after stage " +
                                         std::to_string(stages[next - 1].stage));
            std::swap(order[hardest], order[easiest]);
            changed = true;
        }
    }
    return order;
}
