// Whole clusters: every position reachable from a start, and how many moves each needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/board.h"

// A cluster is every position reachable from a start with the player block still inside.
// Moves inside a cluster can be undone, so one breadth-first pass backwards from the
// positions where the player can slide out gives every position's minimum, in drags as play
// counts them: those of the shortest-solution search, except that a player block touching
// the right edge leaves in one drag (the search has it back off first). A player brought to
// the edge could have gone straight out instead, so only such positions differ.
struct ClusterInfo {
    std::size_t size = 0;  // positions in the cluster
    bool complete = true;  // false when the exploration stopped at its limit
    int startMoves = -1;   // moves the start needs; -1 when the player can never leave
    int depth = -1;        // the most moves any position needs; -1 when none can leave
    std::size_t solvable = 0;  // positions from which the player can leave
    std::vector<Board> farthest;  // every position needing `depth` moves, in the order found
    // Equal for two starts exactly when they lie in one cluster, whatever order their
    // blocks are listed in: the blocks' shapes and lines, and the cluster's smallest
    // position in a block order fixed by shape and line.
    std::string signature;
};

// Explores the cluster of start; stops after `limit` positions (complete is then false and
// the distances cover only what was found). Throws std::invalid_argument for a board that
// cannot be searched. Keeps its working memory (90 to 170 bytes a position of the largest
// cluster explored so far) on the calling thread for the next call, until the thread ends.
ClusterInfo ExploreCluster(const Board& start, std::size_t limit = std::numeric_limits<std::size_t>::max());
