// The stage in progress: moves proposed by the views applied to the board, counted and recorded for undo.
#include "game/stage_in_progress.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void StageInProgress::Start(const Board& puzzle) {
    board_ = puzzle;
    held_.clear();
    touchOrder_ = 0;
}

void StageInProgress::Reset() {
    hintMode_ = false;
    undo_.clear();
    held_.clear();
    moves_ = 0;
}

bool StageInProgress::IsCleared() const { return !board_.Blocks().empty() && board_.Blocks()[0].Column() > 4; }

bool StageInProgress::IsCleared(int playerCol) const { return !board_.Blocks().empty() && board_.IsCleared(playerCol); }

void StageInProgress::SetMoves(int value) { moves_ = std::max(value, 0); }

void StageInProgress::CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(board_.Blocks().size()))
        throw std::out_of_range("no block " + std::to_string(index) + " on a board of " +
                                std::to_string(board_.Blocks().size()));
}

StageInProgress::Held* StageInProgress::HeldOf(int index) {
    auto it = std::find_if(held_.begin(), held_.end(), [index](const Held& h) { return h.index == index; });
    return it == held_.end() ? nullptr : &*it;
}

int StageInProgress::Grab(int index) {
    CheckIndex(index);
    const Block now = board_.Blocks()[static_cast<std::size_t>(index)];
    const Held fresh{index, touchOrder_++, now};
    if (Held* held = HeldOf(index)) *held = fresh;
    else held_.push_back(fresh);
    return fresh.order;
}

Block StageInProgress::Catch(int index, int cell) { return Aim(index, cell, false).block; }

StageInProgress::Placement StageInProgress::Aim(int index, int cell, bool exitWhenClear) {
    CheckIndex(index);
    Placement placed{board_.AddNewValue(index, std::min(cell, 5))};
    if (exitWhenClear && index == 0 && board_.IsCleared(placed.block.Column())) {
        placed.block = board_.SetExitValue();
        placed.exits = true;
    }
    return placed;
}

StageInProgress::MoveResult StageInProgress::Finish(int index) {
    CheckIndex(index);
    MoveResult result{board_.Blocks()[static_cast<std::size_t>(index)]};
    if (Held* held = HeldOf(index)) {
        if (!result.block.Equals(held->before)) {
            undo_.push_back({index, held->order, held->before, moves_});
            std::stable_sort(undo_.begin(), undo_.end(), [](const blockdata& a, const blockdata& b) { return a.order < b.order; });
            ++moves_;
            result.counted = true;
        }
        held_.erase(held_.begin() + (held - held_.data()));
    }
    result.cleared = IsCleared();
    return result;
}

StageInProgress::MoveResult StageInProgress::ProposeMove(int index, int cell, bool exitWhenClear) {
    Grab(index);
    Aim(index, cell, exitWhenClear);
    return Finish(index);
}

std::optional<StageInProgress::blockdata> StageInProgress::Undo() {
    if (undo_.empty()) return std::nullopt;
    const blockdata entry = undo_.back();
    undo_.pop_back();
    board_.AddNewValue(entry.index, entry.block.IsHorizontal() ? entry.block.Column() : entry.block.Row());
    if (hintMode_) moves_ = entry.SolutionBoardNo;
    else if (moves_ > 0) --moves_;
    return entry;
}

std::optional<StageInProgress::HintStep> StageInProgress::StepOf(const std::optional<BoardSolution>& solution, int k) const {
    if (!solution) return std::nullopt;
    const std::vector<Board> steps = solution->Sequence();
    if (k < 0 || k >= static_cast<int>(steps.size())) return std::nullopt;
    const std::vector<Block>& next = steps[static_cast<std::size_t>(k)].Blocks();
    const std::vector<Block>& now = board_.Blocks();
    auto absentFrom = [](const std::vector<Block>& from, const std::vector<Block>& in) -> const Block* {
        for (const Block& b : from)
            if (std::none_of(in.begin(), in.end(), [&](const Block& o) { return o.Equals(b); })) return &b;
        return nullptr;
    };
    const Block* to = absentFrom(next, now);
    const Block* from = absentFrom(now, next);
    if (!to || !from) return std::nullopt;
    return HintStep{*from, *to};
}
