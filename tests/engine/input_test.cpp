// Cameras and the screen fit, picking the topmost touch area, and every gesture of one finger.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "world_test_support.h"

namespace {

using engine::Collider2D;
using engine::GestureKind;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// A half height of 5 shows 10 world units over the 1920 logical pixels, or 192 pixels per unit.
// World y grows upward while screen y grows downward, so the top left corner lies at y = 2 + 5 = 7
// and x = 1 - 2.8125 = -1.8125.
TEST(Cameras, ScreenAndWorldConvertBothWays) {
    engine::Camera camera;
    camera.position = {1, 2, -10};
    camera.halfHeight = 5;
    const Vector3 centre = camera.ScreenToWorld({540, 960});
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    // The second argument is the world z of the result; the camera's own z of -10 plays no part in
    // it.
    const Vector3 topLeft = camera.ScreenToWorld({0, 0}, 3);
    EXPECT_FLOAT_EQ(topLeft.x, 1 - 5 * 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 7);
    EXPECT_FLOAT_EQ(topLeft.z, 3);
    // One unit right and one down from the camera is (540 + 192, 960 + 192) = (732, 1152), which
    // must convert back to the same world point.
    const Vector2 back = camera.WorldToScreen({2, 1, 0});
    const Vector3 again = camera.ScreenToWorld(back);
    EXPECT_NEAR(again.x, 2, 1e-4);
    EXPECT_NEAR(again.y, 1, 1e-4);
}

TEST(Cameras, TheLogicalScreenIsLetterboxedIntoTheWindow) {
    engine::Screen screen;
    screen.SetWindowSize(1080, 1080);  // too wide: bars left and right
    // The smaller of the two ratios wins: 1080/1080 = 1 across, 1080/1920 = 0.5625 down. The
    // picture is then 607.5 wide, and half of the rest, 236.25, is the bar on each side.
    EXPECT_FLOAT_EQ(screen.Scale(), 0.5625f);
    EXPECT_FLOAT_EQ(screen.Offset().x, (1080 - 607.5f) / 2);
    EXPECT_FLOAT_EQ(screen.Offset().y, 0);
    const Vector2 logical = screen.WindowToLogical({540, 540});
    EXPECT_FLOAT_EQ(logical.x, 540);
    EXPECT_FLOAT_EQ(logical.y, 960);
    screen.SetWindowSize(0, 100);  // ignored
    EXPECT_FLOAT_EQ(screen.Scale(), 0.5625f);
    screen.SetWindowSize(540, 2000);  // too tall: bars top and bottom
    EXPECT_FLOAT_EQ(screen.Offset().x, 0);
    // The scale is now 540/1080 = 0.5, so the picture is 960 high and starts 520 below the
    // window's top.
    EXPECT_FLOAT_EQ(screen.LogicalToWindow({0, 0}).y, (2000 - 960) / 2.0f);
}

class InputTest : public enginetest::WorldTest {
protected:
    InputTest() {
        // Only the kinds listed here reach seen, so a new kind of gesture must be added before a
        // test can expect it.
        for (GestureKind kind : {GestureKind::TouchStart, GestureKind::TouchHeld, GestureKind::TouchUp, GestureKind::DragStart,
                                 GestureKind::DragEnd, GestureKind::GlobalTouchUp})
            world.GetGestures().Listen(kind, [this](const engine::Gesture& g) { seen.push_back(g); });
    }

    // A square touch area of side 2 world units at (x, y) seen by the main camera (centre of the screen is 0, 0).
    Collider2D& Box(const std::string& name, float x, float y, int sortingOrder = 0, int depth = 0) {
        SceneObject* o = world.CreateObject(name);
        o->SetLocalPosition({x, y, 0});
        o->SetSortingOrder(sortingOrder);
        auto& c = o->AddComponent<Collider2D>();
        // The rect is a centre relative to the object, then a full size: this one reaches 1 unit
        // to each side.
        c.rect = {{0, 0}, {2, 2}};
        c.depth = depth;
        return c;
    }
    // TouchHeld is left out because it repeats with the frames, which would tie each expected
    // order to the number of ticks.
    std::vector<GestureKind> Kinds() const {
        std::vector<GestureKind> out;
        for (const auto& g : seen)
            if (g.kind != GestureKind::TouchHeld) out.push_back(g.kind);
        return out;
    }
    engine::Gestures& gestures() { return world.GetGestures(); }

    static constexpr Vector2 kCentre{540, 960};
    std::vector<engine::Gesture> seen;
};

TEST_F(InputTest, PicksByViewThenDepthThenSortingOrderThenTreeOrder) {
    Collider2D& low = Box("low", 0, 0, 1);
    Collider2D& high = Box("high", 0, 0, 5);
    EXPECT_EQ(gestures().Pick(kCentre), &high);
    Collider2D& deep = Box("deep", 0, 0, 0, 3);
    // Depth 3 beats depth 0 although high has the larger sorting order, 5 against 0.
    EXPECT_EQ(gestures().Pick(kCentre), &deep);
    Box("tie", 0, 0, 0, 3);
    // Depth and sorting order are equal here, so the object created later wins.
    EXPECT_EQ(gestures().Pick(kCentre)->Object().Name(), "tie");

    SceneObject* ui = world.CreateObject("ui");
    auto& button = ui->AddComponent<Collider2D>();
    button.view = engine::View::Interface;
    button.rect = {{0, 0}, {100, 100}};  // interface units are logical pixels
    // The button has depth 0 and still beats depth 3, because the view is compared first.
    EXPECT_EQ(gestures().Pick(kCentre), &button);
    // The button ends 50 pixels from the centre and this touch is 60 away.
    EXPECT_EQ(gestures().Pick({600, 960})->Object().Name(), "tie") << "beside the button, the board is under the finger";

    // A disabled collider, an inactive object and a destroyed one must each drop out of picking at
    // once; no Tick runs in between.
    button.enabled = false;
    world.FindObject("tie")->SetActive(false);
    deep.Object().Destroy();
    EXPECT_EQ(gestures().Pick(kCentre), &high);
    (void)low;
    EXPECT_EQ(gestures().Pick({0, 0}), nullptr);
}

TEST_F(InputTest, AShieldOfTheInterfaceOnlyLetsTheBoardUnderItBePicked) {
    Collider2D& board = Box("board", 0, 0);
    SceneObject* ui = world.CreateObject("ui");
    auto& button = ui->AddComponent<Collider2D>();
    button.view = engine::View::Interface;
    button.rect = {{480, 0}, {60, 100}};  // at the right edge, clear of the board's box
    auto& shield = world.CreateObject("shield")->AddComponent<Collider2D>();
    shield.view = engine::View::Interface;
    shield.rect = {{0, 0}, {1080, 1920}};
    shield.depth = 50;
    // With this flag the shield hides interface areas but gives way to a board area under the same
    // point. Where no board area lies, the shield itself is picked, not null.
    shield.shieldsInterfaceOnly = true;
    EXPECT_EQ(gestures().Pick(kCentre), &board);
    EXPECT_EQ(gestures().Pick({1050, 960}), &shield) << "the button under the shield is out of reach";
    shield.shieldsInterfaceOnly = false;
    EXPECT_EQ(gestures().Pick(kCentre), &shield);
    shield.enabled = false;
    EXPECT_EQ(gestures().Pick({1050, 960}), &button);
}

TEST_F(InputTest, TapGivesStartHeldAndUpWithThePickedObject) {
    Collider2D& box = Box("box", 0, 0);
    gestures().PointerDown(kCentre);
    EXPECT_TRUE(seen.empty()) << "input waits for the frame loop";
    world.Tick();
    world.Tick();
    gestures().PointerMove({545, 960});  // within the drag threshold
    gestures().PointerUp({545, 960});
    world.Tick();
    EXPECT_EQ(Kinds(), (std::vector<GestureKind>{GestureKind::TouchStart, GestureKind::TouchUp, GestureKind::GlobalTouchUp}));
    const auto held = std::count_if(seen.begin(), seen.end(), [](const auto& g) { return g.kind == GestureKind::TouchHeld; });
    // Three frames give two TouchHeld, and the action time is likewise the two steps of 1/60 s
    // between the frame of the down and that of the up.
    EXPECT_EQ(held, 2);
    for (const auto& g : seen) EXPECT_EQ(g.picked, &box.Object());
    EXPECT_EQ(seen.back().position, (Vector2{545, 960}));
    EXPECT_NEAR(seen.back().actionTime, 2.0f / 60, 1e-5);
    EXPECT_FALSE(gestures().IsDown());
}

TEST_F(InputTest, DragStartsPastTheThresholdAndEndsBeforeTouchUp) {
    Box("box", 0, 0);
    gestures().PointerDown(kCentre);
    gestures().PointerMove({550, 960});  // exactly 10: not yet
    world.Tick();
    EXPECT_FALSE(gestures().IsDragging());
    // 11 pixels from the start; the distance must exceed 10, not just reach it.
    gestures().PointerMove({551, 960});
    world.Tick();
    EXPECT_TRUE(gestures().IsDragging());
    gestures().PointerMove({900, 960});  // far off the box: the touch keeps its object
    gestures().PointerUp({900, 960});
    world.Tick();
    EXPECT_EQ(Kinds(), (std::vector<GestureKind>{GestureKind::TouchStart, GestureKind::DragStart, GestureKind::DragEnd,
                                                 GestureKind::TouchUp, GestureKind::GlobalTouchUp}));
    EXPECT_EQ(seen.back().picked, world.FindObject("box"));
    EXPECT_EQ(seen.back().startPosition, kCentre);
}

TEST_F(InputTest, UpFarAwayWithoutAMoveStillDrags) {
    gestures().PointerDown(kCentre);
    // The up is itself checked against the threshold, so 160 pixels without a move still give a
    // full drag, all within one Tick.
    gestures().PointerUp({700, 960});
    world.Tick();
    EXPECT_EQ(Kinds(), (std::vector<GestureKind>{GestureKind::TouchStart, GestureKind::DragStart, GestureKind::DragEnd,
                                                 GestureKind::TouchUp, GestureKind::GlobalTouchUp}));
    EXPECT_EQ(seen.front().picked, nullptr) << "nothing under the finger";
}

TEST_F(InputTest, OneFingerOnly) {
    gestures().PointerMove(kCentre);  // no touch yet
    gestures().PointerUp(kCentre);
    gestures().PointerDown(kCentre);
    // The second down neither restarts the touch nor moves its position.
    gestures().PointerDown({0, 0});  // a second finger
    world.Tick();
    EXPECT_EQ(Kinds(), std::vector<GestureKind>{GestureKind::TouchStart});
    EXPECT_EQ(seen.front().position, kCentre);
}

TEST_F(InputTest, ListenersRemovedWhileDeliveringAreNotCalled) {
    int later = 0;
    engine::Gestures::ListenerId second = 0;
    // The id is captured by reference since the second listener is registered only afterwards. The
    // first runs first and removes the second in the middle of the same delivery.
    gestures().Listen(GestureKind::TouchStart, [&](const engine::Gesture&) { gestures().Unlisten(second); });
    second = gestures().Listen(GestureKind::TouchStart, [&](const engine::Gesture&) { ++later; });
    gestures().PointerDown(kCentre);
    world.Tick();
    EXPECT_EQ(later, 0);
}

TEST_F(InputTest, BackKeyIsSeenForOneFrame) {
    gestures().BackKey();
    world.Tick();
    EXPECT_TRUE(gestures().BackKeyDown());
    world.Tick();
    EXPECT_FALSE(gestures().BackKeyDown());
}

TEST_F(InputTest, TouchAreasFollowTheirObjectsTransform) {
    Collider2D& box = Box("box", 0, 0);
    box.rect = {{0, 0}, {4, 1}};
    const Vector3 above{0, 1.5f, 0};
    EXPECT_FALSE(box.Contains(above));
    box.Object().SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the long side reaches 2 units up and covers the point at 1.5; at half
    // scale it reaches only 1.
    EXPECT_TRUE(box.Contains(above));
    box.Object().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(box.Contains(above));
}

}  // namespace
