// The breadth-first search exactly as the game's rules state it, over Board IDs and
// GetLegalMoves boards: slow and plain, the yardstick the fast search is checked against.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/puzzle.h"

inline std::optional<BoardSolution> ReferenceFindSolutionBFS(const Board& initial) {
    std::deque<std::shared_ptr<const BoardMove>> queue;
    std::unordered_map<std::string, Board> visited;  // the start position is not entered
    queue.push_back(std::make_shared<const BoardMove>(BoardMove{initial, 0, nullptr}));
    while (!queue.empty()) {
        const std::shared_ptr<const BoardMove> node = queue.front();
        queue.pop_front();
        if (node->Board.Blocks()[0].Column() >= Board::GetClearCol()) {
            BoardSolution solution;
            solution.MoveCount = node->MoveCount;
            for (const BoardMove* at = node.get(); at; at = at->PreviousMove.get()) solution.Moves.push(at->Board);
            return solution;
        }
        for (const Board& next : node->Board.GetLegalMoves()) {
            if (visited.count(next.ID)) continue;
            visited.emplace(next.ID, next);
            queue.push_back(std::make_shared<const BoardMove>(BoardMove{next, node->MoveCount + 1, node}));
        }
    }
    return std::nullopt;
}
