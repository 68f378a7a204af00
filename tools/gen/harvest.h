// Finding puzzles: random boards for the easy end, climbs for the hard end, idle blocks pruned.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"

// A cluster worth keeping: its farthest start (the first found) and that start's minimum.
struct Found {
    Board board;
    int moves = 0;
    std::string signature;  // the cluster's (see ClusterInfo)
};

struct HarvestJob {
    enum class Kind { Random, Climb };
    Kind kind = Kind::Random;
    std::uint64_t seed = 0;
    bool walls = false;        // boards carry 1 to 4 fixed cells
    int explorations = 1000;   // cluster explorations the job may spend
    int keepFrom = 1;          // clusters shallower than this are not kept
    int maxPerDepth = 1 << 30; // clusters kept of any one depth
    int fewestBlocks = 10, mostBlocks = 16;  // obstacles a random board tries to place
    // A climb begins from these in turn before it tries fresh boards; a start without a
    // fixed cell on a climb with walls first gets one where the board stays solvable.
    std::vector<Board> starts;
};

// Runs one job; the same job always finds the same clusters in the same order. progress()
// is called after every exploration.
std::vector<Found> Harvest(const HarvestJob& job, const std::function<void()>& progress = {});

// The cluster's farthest start with every idle obstacle removed: an obstacle is idle when
// the start needs as many moves without it. Removing one can only open the cluster up, so
// the farthest start of the new cluster is taken and checked again, until no obstacle is
// idle. Empty when the board has no solution.
std::optional<Found> Curate(const Board& board);
// The same for a cluster explored already: `harvested` is one of its farthest starts, with
// the cluster's depth and signature, as Harvest gives them; it is not explored again.
Found Curate(const Found& harvested);

// How many blocks of the board are fixed cells.
int FixedCells(const Board& board);
