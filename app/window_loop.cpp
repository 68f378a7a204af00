// Turning SDL's events into the world's pointer feed and the application's pause, and pacing frames at 60 per second.
#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/widgets/widget.h"

namespace {

// Runs the window's frame loop and translates SDL events for the world. Each pass of RunWindow
// drains the event queue through WindowInput::Handle, ticks the world, calls afterFrame and sleeps
// for what is left of the frame. Handle turns mouse and touch into one pointer and collects the
// reasons to pause in four flags, which UpdatePause combines for the world. Both point helpers
// yield logical pixels, so the gestures need not know which device was used.
engine::Vector2 MousePoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

engine::Vector2 FingerPoint(const SDL_TouchFingerEvent& f) {
    return {f.x * engine::kLogicalWidth, f.y * engine::kLogicalHeight};
}

}  // namespace

bool WindowInput::Handle(const SDL_Event& e) {
    engine::Gestures& finger = world_.GetGestures();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                finger.PointerDown(MousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only with the left button held, so a hovering mouse sends no moves.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                finger.PointerMove(MousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                finger.PointerUp(MousePoint(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            // The first finger owns the pointer until it lifts. A second one touching meanwhile is
            // ignored, and its later moves and lift do not match finger_.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                finger.PointerDown(FingerPoint(e.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) finger.PointerMove(FingerPoint(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                finger.PointerUp(FingerPoint(e.tfinger));
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, which would otherwise go back several times for one press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) finger.BackKey();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: world_.GetScreen().SetWindowSize(e.window.data1, e.window.data2); break;
                // Each reason to pause has its own flag, cleared only by its own counterpart. A
                // window that was minimised and lost focus stays paused after it is restored,
                // until focus returns too.
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
                default: break;
            }
            UpdatePause();
            break;
        default:
            break;
    }
    return true;
}

// Runs after every window event, even one that changed no flag, and then passes the same state on
// again.
void WindowInput::UpdatePause() {
    // A finger that was down as the application left is gone with it.
    if (Paused()) fingerDown_ = false;
    world_.SetApplicationPaused(Paused());
}

void RunWindow(engine::World& world, engine::Canvas& canvas, const std::function<bool()>& quitRequested,
               const std::function<void(float, bool)>& afterFrame) {
    // Must come before the first Tick, which draws through this layer.
    engine::WidgetLayer::For(world).Attach(world, &canvas);
    WindowInput input(world);
    int width = 0, height = 0;
    SDL_GetWindowSize(canvas.Window(), &width, &height);
    // Size events report only changes, so the starting size is handed over here.
    world.GetScreen().SetWindowSize(width, height);
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !quitRequested()) {
        // All waiting events are handled before the tick. A quit stops the draining, but this
        // frame still ticks and calls afterFrame before the loop ends.
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) running = input.Handle(e);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        const float dt = std::min(static_cast<float>((now - last) / frequency), 0.1f);
        // Keeps the frame's start, so the next dt also covers this frame's work and sleep. After a
        // stall of 3 seconds dt is 0.1, and the rest is dropped.
        last = now;
        world.Tick(dt);  // draws through the widget layer's render hook
        afterFrame(dt, input.Paused());
        // Without vsync the loop would spin: wait out the rest of a 60th of a second.
        const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
        // The test keeps the difference positive before the unsigned cast. The cast drops part of
        // a millisecond: with 6 ms spent of about 16.67, the delay is 10 ms.
        if (spent < engine::Clock::kTargetFrameTime) SDL_Delay(static_cast<Uint32>((engine::Clock::kTargetFrameTime - spent) * 1000));
    }
}
