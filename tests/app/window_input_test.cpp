// The window's events as the game hears them: the mouse and the first finger as the finger, touch-made mouse events dropped, leaving the screen as the application's pause.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/window_loop.h"
#include "engine/world.h"

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Records every touch start and touch up with where it happened.
struct FingerLog {
    explicit FingerLog(engine::World& world) {
        world.GetGestures().Listen(engine::GestureKind::TouchStart, [this](const engine::Gesture& g) { downs.push_back(g.position); });
        world.GetGestures().Listen(engine::GestureKind::TouchUp, [this](const engine::Gesture& g) { ups.push_back(g.position); });
    }
    std::vector<engine::Vector2> downs, ups;
};

// Counts the pauses and resumes a component hears.
class PauseListener : public engine::Component {
public:
    std::vector<bool> heard;

protected:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(WindowInput, TheMouseIsTheFingerInLogicalPixelsAsSdlHandsThem) {
    engine::World world;
    FingerLog log(world);
    WindowInput input(world);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 1480));
    world.Tick();
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 540, 1480));
    world.Tick();
    ASSERT_EQ(log.downs.size(), 1u);
    EXPECT_FLOAT_EQ(log.downs[0].x, 540);
    EXPECT_FLOAT_EQ(log.downs[0].y, 1480);
    EXPECT_EQ(log.ups.size(), 1u);
}

TEST(WindowInput, ATouchIsOneFingerAtItsPlaceOnTheLogicalScreenAndTheMouseSdlMakesOfItIsDropped) {
    engine::World world;
    FingerLog log(world);
    WindowInput input(world);
    // What SDL sends for one touch: the finger, then the mouse it makes up from it.
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_TOUCH_MOUSEID));
    world.Tick();
    // A second finger while the first is down changes nothing.
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    input.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    world.Tick();
    input.Handle(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f));
    input.Handle(Finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 810, 480, SDL_TOUCH_MOUSEID));
    world.Tick();
    ASSERT_EQ(log.downs.size(), 1u);
    EXPECT_FLOAT_EQ(log.downs[0].x, 540);
    EXPECT_FLOAT_EQ(log.downs[0].y, 480);
    ASSERT_EQ(log.ups.size(), 1u);
    EXPECT_FLOAT_EQ(log.ups[0].x, 810);
}

TEST(WindowInput, LeavingTheScreenPausesTheApplicationOnceAndComingBackResumesIt) {
    struct Case {
        const char* what;
        SDL_Event away, back;
    };
    const Case cases[] = {
        {"minimised and restored", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
        {"hidden and shown", Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
        {"focus lost and gained", Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"background and foreground", App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        auto& listener = world.CreateObject("listener")->AddComponent<PauseListener>();
        WindowInput input(world);
        // A finger held as the application leaves is lifted with it.
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
        world.Tick();
        input.Handle(c.away);
        input.Handle(c.away);
        EXPECT_TRUE(input.Paused());
        world.Tick();
        EXPECT_FALSE(world.GetGestures().IsDown());
        input.Handle(c.back);
        EXPECT_FALSE(input.Paused());
        EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
    }
}

TEST(WindowInput, MinimisedAndUnfocusedTheApplicationStaysPausedUntilBothAreOver) {
    engine::World world;
    auto& listener = world.CreateObject("listener")->AddComponent<PauseListener>();
    WindowInput input(world);
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    input.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(input.Paused());
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.Paused());
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
}

}  // namespace
