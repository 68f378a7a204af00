// The shortest-solution search: breadth-first over positions, one move = one block slid any distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stack>
#include <vector>

#include "core/board.h"
#include "core/position_space.h"

// One node of the breadth-first search in its plain form: a position, how many moves it lies
// from the start, and the node it was reached from.
struct BoardMove {
    ::Board Board;
    int MoveCount = 0;
    std::shared_ptr<const BoardMove> PreviousMove;
};

// A shortest solution: MoveCount moves, and Moves with the start position on top and the
// goal (the player block gone, at column 5) at the bottom: MoveCount + 1 boards in all.
struct BoardSolution {
    int MoveCount = 0;
    std::stack<Board, std::vector<Board>> Moves;

    // The positions start first: index k is the position after k moves.
    std::vector<Board> Sequence() const;
};

class Puzzle {
public:
    class Search;

    // Runs the whole search; none when the player block can never leave.
    static std::optional<BoardSolution> FindSolutionBFS(const Board& initial);
};

// The breadth-first search as an object that expands nodes while its caller lets it, so a
// frame loop can spread it over frames, resume it, or drop it.
//
// It returns exactly the solution of the plain search over Board IDs: the same successor
// order as Board::GetLegalMoves and the same first goal. It works on compact positions
// (PositionSpace) and skips work the plain search does in vain:
//
// - It generates only the moves PositionSpace::ForEachFreshMove gives: those the plain
//   search makes in vain, to positions it has generated already, are left out unseen.
// - The start position is entered as visited at once. The plain search leaves it out, so it
//   queues the start a second time, two moves deep; expanding it then finds nothing new, so
//   the solution is the same.
// - Visited keys live in an open-addressing hash set; nodes sit in one array that is also
//   the queue. Memory grows with the cluster, 50 to 100 bytes a position, and no string or
//   board is built until the solution is. A place is entered without a branch on whether
//   it is new: its node is written at the tail either way, and the tail moves only if it
//   was; that outcome is a coin toss the processor would often guess wrong.
// - The first goal generated is the first goal the plain search would take from its queue,
//   and the search knows it before: it stops as soon as it generates the first position
//   from which the player block can slide out. No goal lies as near the start as that
//   position (a goal is only ever reached from such a position, and this is the first),
//   so the plain search expands it before any other that can let the player out, and its
//   first move from it, the player's run being listed first and its farthest place first,
//   is the player sliding out.
class Puzzle::Search {
public:
    enum class State { Running, Solved, Unsolvable };

    // Throws std::invalid_argument when the board cannot be searched (see PositionSpace).
    explicit Search(const Board& initial);
    // Starts over from another board, keeping the memory this search has grown, for callers
    // that solve many boards one after another. Throws like the constructor, and then
    // leaves the search as it was.
    void Restart(const Board& initial);
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Expands nodes one at a time, asking keepGoing() after each; stops when it answers
    // false or the search has ended. Returns the state reached.
    template <class KeepGoing>
    State Advance(KeepGoing&& keepGoing) {
        while (state_ == State::Running) {
            Expand(1);
            if (state_ != State::Running || !keepGoing()) break;
        }
        return state_;
    }
    // Runs to the end: Advance without asking, its expansions in one loop.
    State Run();

    State GetState() const { return state_; }
    // The solution once Solved, none otherwise.
    std::optional<BoardSolution> Solution() const;

    std::size_t Expanded() const { return head_; }
    std::size_t PeakBytes() const { return peakBytes_; }

private:
    struct Node {
        PositionSpace::Position at;
        std::uint32_t parent;
        PositionSpace::Trail trail;  // the moves that led here and to the parent
    };

    void Begin();
    void LeaveFrom(std::uint32_t from);
    // Expands up to `most` nodes; fewer when the arrays must grow first or the search ends.
    void Expand(std::size_t most);
    void GrowNodes();
    void GrowSlots();
    void NotePeak(std::size_t transientBytes = 0);


    PositionSpace space_;
    // The queue: nodes [0, tail_) have been generated, [0, head_) expanded. Before each
    // expansion there is room for all it can add.
    std::unique_ptr<Node[]> nodes_;
    std::size_t perExpansion_ = 0;  // the most nodes one expansion can add
    std::size_t nodeRoom_ = 0;      // what this search has asked room for
    std::size_t nodeCapacity_ = 0;  // what the array has, after an earlier search perhaps more
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
    // The visited set: kPresent | key, or 0 for an empty slot. It holds the tail_ keys of
    // the nodes and is never more than half full.
    std::vector<std::uint64_t> slots_;
    std::vector<std::uint64_t> oldSlots_;  // the table before the last growth, kept for reuse
    int slotShift_ = 0;
    std::size_t peakBytes_ = 0;
    std::optional<std::uint32_t> goal_;
    State state_ = State::Running;
};
