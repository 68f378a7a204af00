// The time-sliced search: Puzzle::Search advanced a budget of frame time per frame.
#include "game/find_solution_crt.h"

#include <memory>
#include <stdexcept>

#include "engine/clock.h"

engine::Routine FindSolutionBFS_CRT(Board initial, std::function<void(std::optional<BoardSolution>)> onSolve,
                                    const engine::Clock& clock) {
    std::unique_ptr<Puzzle::Search> search;
    try {
        // Boards share their block array with their copies: search a copy of its own.
        search = std::make_unique<Puzzle::Search>(Board(std::vector<Block>(initial.Blocks())));
    } catch (const std::invalid_argument&) {
        if (onSolve) onSolve(std::nullopt);
        co_return;
    }
    float spent = 0;
    while (true) {
        // Before the first frame there is no frame time yet; count it as a frame at the target
        // rate rather than let the whole search run in one go.
        const float frame = clock.DeltaTime() > 0 ? clock.DeltaTime() : engine::Clock::kTargetFrameTime;
        const Puzzle::Search::State state = search->Advance([&] {
            spent += frame;
            return spent < SLICE_TIME;
        });
        if (state != Puzzle::Search::State::Running) break;
        spent = 0;
        co_await engine::WaitForFrames{1};
    }
    std::optional<BoardSolution> solution = search->Solution();
    search.reset();  // the search's memory goes before the caller's work
    if (onSolve) onSolve(std::move(solution));
}
