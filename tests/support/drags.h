// Drags as the game counts them: each block within its free range, the player out by the game's exit rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/board.h"

// Whether one drag of the player block takes it out, as play decides: it may stop on any cell
// of its free range (the cell beyond the right edge included), released there slowly it
// leaves from column 5, flung it leaves wherever the exit path is clear for the cell it
// lands on.
inline bool LeavesInOneDrag(const Board& board) {
    const Board::Movement m = board.CalculateMovement(0);
    const int col = board.Blocks()[0].Column();
    if (col + m.Right >= Board::GetClearCol()) return true;
    for (int to = col - m.Left; to <= col + m.Right; ++to)
        if (board.IsCleared(to)) return true;
    return false;
}

// The fewest drags that take the player out, each drag one block to any cell of its free
// range; none when it can never leave. A position is kept as its blocks, and told apart by
// where each block stands along its line (blocks never leave their lines), so that a Board is
// made only for the positions expanded.
inline std::optional<int> FewestDrags(const Board& start) {
    if (start.Blocks()[0].Column() >= Board::GetClearCol()) return 0;
    auto key = [](const std::vector<Block>& blocks) {
        std::uint64_t k = 0;
        for (const Block& b : blocks)
            if (b.BlockType() != obstacleFixed) k = k << 3 | static_cast<std::uint64_t>(b.IsHorizontal() ? b.Column() : b.Row());
        return k;
    };
    std::deque<std::pair<std::vector<Block>, int>> queue{{start.Blocks(), 0}};
    std::unordered_set<std::uint64_t> seen{key(start.Blocks())};
    while (!queue.empty()) {
        const Board board(std::move(queue.front().first));
        const int drags = queue.front().second;
        queue.pop_front();
        if (LeavesInOneDrag(board)) return drags + 1;
        const std::vector<Block>& blocks = board.Blocks();
        for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
            if (blocks[i].BlockType() == obstacleFixed) continue;
            const Board::Movement m = board.CalculateMovement(i);
            const bool horizontal = blocks[i].IsHorizontal();
            const int at = horizontal ? blocks[i].Column() : blocks[i].Row();
            const int lo = at - (horizontal ? m.Left : m.Up), hi = at + (horizontal ? m.Right : m.Down);
            // Only the player reaches column 5, and from here it has not got that far.
            for (int to = lo; to <= std::min(hi, Board::GetClearCol() - 1); ++to) {
                if (to == at) continue;
                std::vector<Block> next = ReplaceElement(blocks, i, blocks[i].MovedTo(to));
                if (seen.insert(key(next)).second) queue.emplace_back(std::move(next), drags + 1);
            }
        }
    }
    return std::nullopt;
}
