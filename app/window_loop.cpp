// Turning SDL's events into the world's pointer feed, and pacing frames at 60 per second.
#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/widgets/widget.h"

namespace {

// A window pixel as a point on the logical screen, through the canvas's letterbox.
engine::Vector2 Logical(const engine::Canvas& canvas, float x, float y) {
    const engine::Canvas::PixelRect view = canvas.Viewport();
    const float scale = view.w > 0 ? static_cast<float>(view.w) / engine::kLogicalWidth : 1.0f;
    return engine::Vector2{(x - view.x) / scale, (y - view.y) / scale};
}

}  // namespace

void RunWindow(engine::World& world, engine::Canvas& canvas, const std::function<bool()>& quitRequested,
               const std::function<void(float)>& afterFrame) {
    engine::WidgetLayer::For(world).Attach(world, &canvas);
    engine::Gestures& finger = world.GetGestures();
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) finger.PointerDown(Logical(canvas, e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK) finger.PointerMove(Logical(canvas, e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) finger.PointerUp(Logical(canvas, e.button.x, e.button.y));
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) finger.BackKey();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        world.GetScreen().SetWindowSize(e.window.data1, e.window.data2);
                    break;
                default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        const float dt = std::min(static_cast<float>((now - last) / frequency), 0.1f);
        last = now;
        world.Tick(dt);  // draws through the widget layer's render hook
        afterFrame(dt);
        // Without vsync the loop would spin: wait out the rest of a 60th of a second.
        const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < engine::Clock::kTargetFrameTime) SDL_Delay(static_cast<Uint32>((engine::Clock::kTargetFrameTime - spent) * 1000));
    }
}
