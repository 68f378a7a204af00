// Writing what the window shows as settled JSON lines.
#include "app/window_trace.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/collider.h"
#include "engine/widgets/widget.h"
#include "game/block_movement.h"
#include "game/game_controller_base.h"

namespace {

// Describes the visible state as one JSON line per frame and prints it once it has stopped
// changing. AfterFrame compares the text from Describe with the previous frame's, so whatever
// Describe includes also decides what counts as change. Points are rounded to whole pixels, so a
// drift from 540.2 to 540.4 does not restart the count.
nlohmann::json Point(engine::Vector2 p) { return {std::lround(p.x), std::lround(p.y)}; }

}  // namespace

void WindowTrace::AfterFrame() {
    std::string now = Describe();
    same_ = now == last_ ? same_ + 1 : 0;
    last_ = std::move(now);
    // Testing for equality lets a still screen through once, at exactly kSettledFrames repeats.
    // The second test skips a screen that changed briefly and settled back to what was last
    // written.
    if (same_ != kSettledFrames || last_ == written_) return;
    written_ = last_;
    std::fprintf(out_, "%s\n", written_.c_str());
    // Output to a pipe is buffered, so without the flush a waiting test would not see the line
    // yet.
    std::fflush(out_);
}

std::string WindowTrace::Describe() const {
    const engine::Screen& screen = world_.GetScreen();
    nlohmann::json line{{"scene", probe_.SceneName()},
                        {"popup", probe_.TopPopupName()},
                        {"window", {screen.WindowWidth(), screen.WindowHeight()}}};
    nlohmann::json targets = nlohmann::json::object();
    for (const engine::Collider2D* area : world_.FindComponents<engine::Collider2D>(false)) {
        const engine::SceneObject& o = area->Object();
        // Targets are keyed by name, so when several active objects share one, the first found is
        // kept.
        if (!area->enabled || !o.ActiveInHierarchy() || o.Name().empty() || targets.contains(o.Name())) continue;
        const engine::Vector3 centre = o.TransformPoint({area->rect.center.x, area->rect.center.y, 0});
        targets[o.Name()] = Point(engine::WorldToScreen(world_, area->view, centre));
    }
    line["targets"] = std::move(targets);
    const auto& blocks = GameControllerBase::gameObjs();
    // The first block is treated as the player, and the line has no player entry while it is
    // missing or inactive.
    if (!blocks.empty() && blocks[0] && blocks[0]->ActiveInHierarchy()) {
        const engine::SceneObject& player = *blocks[0].Get();
        const auto* movement = player.GetComponent<BlockMovement>();
        const engine::Camera& camera = world_.CameraFor(engine::View::Main);
        const engine::Vector2 centre = camera.WorldToScreen(movement ? movement->GetBodyCenterPos() : player.Position());
        // Converts the box size to world units, then to logical pixels: a size of 100 at 0.01
        // units per pixel gives 100.
        const float cell = GameControllerBase::BoxSize() / 100.0f / camera.UnitsPerLogicalPixel();
        const auto& board = GameControllerBase::GameBoard().Blocks();
        line["player"] = {std::lround(centre.x), std::lround(centre.y), std::lround(cell)};
        if (!board.empty()) line["playerCell"] = {board[0].Row(), board[0].Column()};
    }
    return line.dump();
}
