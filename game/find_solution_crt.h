// The shortest-solution search as a per-frame task: the same breadth-first search, a slice each frame.
#pragma once

#include <functional>
#include <optional>

#include "core/board.h"
#include "core/puzzle.h"
#include "engine/scheduler.h"

namespace engine {
class Clock;
}

// Each expanded node adds the frame's duration to the task's budget; once the budget reaches
// SLICE_TIME the task waits for the next frame and starts a fresh budget. So a slice is
// about SLICE_TIME / frame time nodes (18 at 60 frames a second), whatever the machine.
// When the search ends, in the frame it ends, onSolve gets the solution, or none when the
// player block can never leave (or the board cannot be searched). Stopping the step drops
// the search and onSolve is never called. The board is copied: later moves do not reach it.
inline constexpr float SLICE_TIME = 0.3f;

engine::Routine FindSolutionBFS_CRT(Board initial, std::function<void(std::optional<BoardSolution>)> onSolve,
                                    const engine::Clock& clock);
