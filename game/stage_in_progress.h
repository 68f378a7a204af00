// The stage being played: its board, move count, undo list and hint state, and the only code that changes them.
#pragma once

#include <optional>
#include <vector>

#include "core/block.h"
#include "core/board.h"
#include "core/puzzle.h"

// A value with no world: the block views and the controller propose (a touch takes hold of
// a block, a release aims it at a cell, the move ends), and this decides what the move
// does to the board, whether it counts and what undo will take back.
class StageInProgress {
public:
    // One undo entry: the block's placement before a move, the touch order of that move and
    // the move count before it.
    struct blockdata {
        int index = 0;
        int order = 0;
        Block block{BlockOrientation::Horizontal, obstacle, 0, 0, 2};
        int SolutionBoardNo = 0;
    };

    // Where an aimed block rests; exits when it is the player block going out.
    struct Placement {
        Block block;
        bool exits = false;
    };

    // What an ended move did: the block where it rests, whether it was a move (its cell
    // differs from the one at the start of its touch), and whether the player has left.
    struct MoveResult {
        Block block;
        bool counted = false;
        bool cleared = false;
    };

    // The move a hint shows: the block as it is now and where the step puts it.
    struct HintStep {
        Block from;
        Block to;
    };

    // A stage laid out: puzzle becomes the board and touch order starts again at 0.
    void Start(const Board& puzzle);
    // The attempt starts over: hint mode off, the undo list empty, no moves.
    void Reset();

    const Board& GameBoard() const { return board_; }
    const std::vector<blockdata>& blockpositionList() const { return undo_; }
    const std::optional<BoardSolution>& sln() const { return solution_; }
    bool HintMode() const { return hintMode_; }
    int Moves() const { return moves_; }
    // Block 0 is past the last inside column: the player has left.
    bool IsCleared() const;
    // The exit path is clear for a player block at playerCol.
    bool IsCleared(int playerCol) const;

    // The count set from outside (the move reward takes some off); never below 0.
    void SetMoves(int value);
    void HintMode(bool on) { hintMode_ = on; }
    void SetSolution(std::optional<BoardSolution> solution) { solution_ = std::move(solution); }

    // A fresh touch takes hold of block index: its placement now is what its release is
    // compared with. Returns the touch's order, the undo list's sort key.
    int Grab(int index);
    // A block thrown and still in flight is caught by a new touch: it is written at cell,
    // and the throw and what follows stay one move, compared with the block as the throw's
    // touch found it.
    Block Catch(int index, int cell);
    // Writes block index at cell (a column or a row along its axis, at most 5). With
    // exitWhenClear, the player block whose path is then clear is written out through the exit.
    Placement Aim(int index, int cell, bool exitWhenClear);
    // The move of block index ends: when its cell changed since its touch, an undo entry and
    // one more move.
    MoveResult Finish(int index);
    // A whole move at once, as a tap on the hinted block or a script makes it: Grab, Aim, Finish.
    MoveResult ProposeMove(int index, int cell, bool exitWhenClear);
    // Takes back the last move in touch order: the block goes back on the board; the count
    // goes back to the entry's in hint mode, else down by one. Nothing with an empty list.
    std::optional<blockdata> Undo();

    // The move that step k of solution makes from the board: the first block of the step
    // found nowhere on the board, and the first block of the board found nowhere in the step.
    std::optional<HintStep> StepOf(const std::optional<BoardSolution>& solution, int k) const;

private:
    struct Held {
        int index = 0;
        int order = 0;
        Block before{BlockOrientation::Horizontal, obstacle, 0, 0, 2};
    };

    void CheckIndex(int index) const;
    Held* HeldOf(int index);

    Board board_{std::vector<Block>{}};
    std::vector<blockdata> undo_;
    std::vector<Held> held_;
    std::optional<BoardSolution> solution_;
    bool hintMode_ = false;
    int moves_ = 0;
    int touchOrder_ = 0;
};
