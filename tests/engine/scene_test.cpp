// The scene tree: callback order, deferred destroys, lookups, activation, transforms, scenes and a fresh world per test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/random.h"
#include "world_test_support.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

using SceneTest = enginetest::WorldTest;

// Both callbacks run inside AddComponent, with no tick needed. On an inactive object the enabling
// is held back and creation still happens.
TEST_F(SceneTest, ComponentOnALiveObjectIsCreatedThenEnabled) {
    SceneObject* o = world.CreateObject("a");
    o->AddComponent<Recorder>(journal, "r");
    EXPECT_EQ(journal, (Journal{"r:created", "r:enabled"}));

    SceneObject* hidden = world.CreateObject("b");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(journal, "h");
    EXPECT_EQ(journal.back(), "h:created");
}

// Adoption makes two passes over the tree, parents before children: the first creates everything,
// the second enables what is active. A component may therefore count on the whole tree being
// created when it is enabled. The inactive object gets the first callback but not the second.
TEST_F(SceneTest, AdoptedTreeIsCreatedWholeBeforeAnythingIsEnabled) {
    auto tree = SceneObject::Make("root");
    tree->AddComponent<Recorder>(journal, "root");
    SceneObject* child = tree->CreateChild("child");
    child->AddComponent<Recorder>(journal, "child");
    child->CreateChild("off")->SetActive(false);
    // The path lookup goes down one name per slash and also reaches an inactive child.
    tree->FindChild("child/off")->AddComponent<Recorder>(journal, "off");
    EXPECT_TRUE(journal.empty()) << "nothing runs while detached";

    world.Adopt(std::move(tree));
    EXPECT_EQ(journal, (Journal{"root:created", "child:created", "off:created", "root:enabled", "child:enabled"}));
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = parent->CreateChild("child");
    auto& r = child->AddComponent<Recorder>(journal, "c");
    journal.clear();

    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(true);
    // Four switches give two callbacks, because what counts is a change in the effective state.
    // Turning the parent off disables the child; the child's own switch then changes nothing, nor
    // does turning the parent on again; the child's last switch enables it.
    EXPECT_EQ(journal, (Journal{"c:disabled", "c:enabled"}));

    world.Tick();
    parent->SetActive(false);
    world.Tick();
    EXPECT_EQ(r.updates, 1) << "no per-frame callback while inactive";
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>(journal, "a");
    a->CreateChild("kid")->AddComponent<Recorder>(journal, "kid");
    // The Ref empties when its object is destroyed, while the raw pointer would dangle, so the
    // checks after the tick use the Ref and lookups.
    engine::Ref<SceneObject> ref = a;

    // A component that destroys its own object while the frame walks the tree.
    struct SelfDestroyer : engine::Component {
        Journal* journal = nullptr;
        void OnUpdate() override {
            // The object must outlive this call: the next line still reads its name.
            Object().Destroy();
            journal->push_back(Object().Name() + " still there in its frame");
        }
    };
    a->AddComponent<SelfDestroyer>().journal = &journal;
    // Drops the created and enabled entries, so the journal below holds just what the frame did.
    journal.clear();

    world.Tick();
    // The whole subtree is disabled before any of it is destroyed, parent first in both passes.
    EXPECT_EQ(journal, (Journal{"a still there in its frame", "a:disabled", "kid:disabled", "a:destroyed", "kid:destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindObject("a"), nullptr);
    EXPECT_TRUE(world.Roots().empty());
}

// Destroying outside a frame splits the effect in two: lookups and counts leave the object out at
// once, while its callbacks wait for the next tick. Until then the pointer stays usable.
TEST_F(SceneTest, DestroyBetweenFramesHidesAtOnceAndRunsInTheNextFrame) {
    SceneObject* a = world.CreateObject("a");
    a->SetTag("enemy");
    a->AddComponent<Recorder>(journal, "a");
    journal.clear();
    a->Destroy();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(world.FindObject("a"), nullptr);
    EXPECT_EQ(world.FindWithTag("enemy"), nullptr);
    EXPECT_EQ(world.CountComponents<Recorder>(), 0u);
    EXPECT_TRUE(journal.empty());
    world.Tick();
    EXPECT_EQ(journal, (Journal{"a:disabled", "a:destroyed"}));
}

TEST_F(SceneTest, RemovedComponentGoesAtTheEndOfTheFrame) {
    SceneObject* a = world.CreateObject("a");
    auto& r = a->AddComponent<Recorder>(journal, "r");
    a->RemoveComponent(r);
    // The component is hidden from lookups as soon as it is removed, though its disabled and
    // destroyed callbacks come with the tick.
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    world.Tick();
    EXPECT_EQ(journal, (Journal{"r:created", "r:enabled", "r:disabled", "r:destroyed"}));
    EXPECT_EQ(a->ComponentCount(), 0u);
}

TEST_F(SceneTest, FindsByNameTagAndComponentType) {
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = a->CreateChild("b");
    b->SetTag("t");
    SceneObject* c = world.CreateObject("c");
    c->SetTag("t");
    c->SetActive(false);
    b->AddComponent<Recorder>(journal, "b");
    c->AddComponent<Recorder>(journal, "c");

    EXPECT_EQ(world.FindObject("b"), b);
    // Object lookups skip inactive objects unless the second argument is true.
    EXPECT_EQ(world.FindObject("c"), nullptr);
    EXPECT_EQ(world.FindObject("c", true), c);
    EXPECT_EQ(world.FindObjectsWithTag("t"), std::vector<SceneObject*>{b});
    EXPECT_EQ(world.FindObjectsWithTag("t", true), (std::vector<SceneObject*>{b, c}));
    // Counting has the opposite default: it includes the component on the inactive object, and
    // false leaves it out, giving 1.
    EXPECT_EQ(world.CountComponents<Recorder>(), 2u);
    EXPECT_EQ(world.CountComponents<Recorder>(false), 1u);
    EXPECT_EQ(world.FindComponent<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
    // The upward search starts at the object itself, so b finds its own component.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(a->FindChild("b"), b);
    EXPECT_EQ(a->FindChild("x"), nullptr);
}

TEST_F(SceneTest, WorldTransformsComposeAndReparentingKeepsThePlace) {
    SceneObject* parent = world.CreateObject("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    SceneObject* child = parent->CreateChild("c");
    child->SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by 10 to (10, 2).
    const Vector3 p = child->Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // Setting a world position runs the steps backwards: (10, -4) less the parent's place is (0,
    // -4), turned back it is (-4, 0), and halved it is (-2, 0).
    child->SetPosition({10, -4, 0});
    EXPECT_NEAR(child->LocalPosition().x, -2, 1e-5);
    EXPECT_NEAR(child->LocalPosition().y, 0, 1e-5);

    // With no parent left, the child's local values must take over the 90 degree turn and the
    // scale of 2 to keep it looking the same.
    child->SetParent(nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_NEAR(child->Position().x, 10, 1e-5);
    EXPECT_NEAR(child->Position().y, -4, 1e-5);
    EXPECT_NEAR(child->LocalEulerAngles().z, 90, 1e-5);
    EXPECT_NEAR(child->LocalScale().x, 2, 1e-5);
    // An object under itself would make a cycle in the tree, so the call throws.
    EXPECT_THROW(parent->SetParent(parent), std::invalid_argument);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject* off = world.CreateObject("off");
    off->SetActive(false);
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>(journal, "a");
    journal.clear();
    a->SetParent(off, false);
    // The callback arrives during SetParent, without a tick.
    EXPECT_EQ(journal, Journal{"a:disabled"});
}

// Its half sizes differ, 1 across and 0.5 up, so that a quarter turn shows in the result.
class BoxRenderer : public engine::Renderer {
public:
    engine::Bounds LocalBounds() const override { return {{0, 0, 0}, {1, 0.5f, 0}}; }
};

TEST_F(SceneTest, RendererBoundsAreCarriedIntoTheWorld) {
    SceneObject* o = world.CreateObject("o");
    // With no renderer the bounds have no size, and the call is still allowed.
    EXPECT_EQ(o->RendererBounds().extents, Vector3{});
    o->SetLocalPosition({3, 4, 0});
    o->SetLocalEulerAngles({0, 0, 90});
    o->AddComponent<BoxRenderer>();
    const engine::Bounds b = o->RendererBounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5);
    // The quarter turn swaps the half sizes to 0.5 across and 1 up, and the centre lands on the
    // object's position.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5);
}

TEST_F(SceneTest, LoadingASceneKeepsOnlyTheSurvivors) {
    SceneObject* keep = world.CreateObject("keep");
    // The mark is put on a child, yet its root stays as well: the last check still finds keep
    // after two loads.
    world.DontDestroyOnLoad(*keep->CreateChild("inner"));
    world.CreateObject("old")->AddComponent<Recorder>(journal, "old");
    int built = 0;
    world.RegisterScene("Lobby", [&](engine::World& w) {
        ++built;
        w.CreateObject("lobby");
    });

    world.LoadScene("Lobby");
    EXPECT_EQ(world.ActiveSceneName(), "Lobby");
    // The builder has run by the time LoadScene returns, and the old objects can no longer be
    // found. Their destroyed callbacks are checked after the tick.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(world.FindObject("old"), nullptr);
    ASSERT_NE(world.FindObject("lobby"), nullptr);
    world.Tick();
    EXPECT_EQ(journal.back(), "old:destroyed");
    EXPECT_TRUE(world.SurvivesLoad(*world.FindObject("inner")));

    world.LoadScene("Empty");
    world.Tick();
    EXPECT_EQ(world.FindObject("lobby"), nullptr);
    EXPECT_NE(world.FindObject("keep"), nullptr);
}

TEST_F(SceneTest, CallbackFailuresAreLoggedAndTheFrameGoesOn) {
    struct Thrower : engine::Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder's object, so that a failure which ended the frame could keep the
    // recorder from its update.
    world.CreateObject("a")->AddComponent<Thrower>();
    auto& r = world.CreateObject("b")->AddComponent<Recorder>(journal, "b");
    world.Tick();
    EXPECT_EQ(r.updates, 1);
    // Stops the test here if the log is empty, since the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "OnUpdate failed: boom");
}

// Uses a plain TEST because it starts by checking that no world exists, and the scene fixture
// already holds one.
TEST(WorldLife, EachWorldIsFreshAndCurrentWhileItLives) {
    EXPECT_EQ(engine::World::CurrentOrNull(), nullptr);
    EXPECT_THROW(engine::World::Current(), std::logic_error);
    // Declared outside the block so that it outlives the world, whose destruction still writes to
    // it.
    Journal journal;
    {
        engine::World outer(engine::Clock::Virtual(), 7);
        outer.CreateObject("x")->AddComponent<Recorder>(journal, "x");
        EXPECT_EQ(&engine::World::Current(), &outer);
        EXPECT_EQ(&engine::GameRandom(), &outer.Random());
        {
            engine::World inner;
            EXPECT_EQ(&engine::World::Current(), &inner);
            EXPECT_EQ(inner.FindObject("x"), nullptr);
            EXPECT_EQ(inner.GetClock().FrameCount(), 0);
        }
        // Worlds nest like a stack: when the inner one ends, the outer one is current again, and
        // so is its random generator.
        EXPECT_EQ(&engine::World::Current(), &outer);
        EXPECT_EQ(&engine::GameRandom(), &outer.Random());
        engine::RandomGenerator same(7);
        // Each generator is drawn from once. A draw from the outer world earlier in this test
        // would put the two out of step.
        EXPECT_EQ(outer.Random().Next(), same.Next()) << "the world's generator starts from its seed";
    }
    EXPECT_EQ(journal.back(), "x:destroyed") << "a world's end destroys its objects with their callbacks";
    EXPECT_EQ(engine::World::CurrentOrNull(), nullptr);
}

TEST(WorldLife, TheMillisecondSourceReadsTheVirtualClock) {
    engine::World world;
    EXPECT_EQ(engine::LocalMillisecond(), 0);
    world.Tick(0.25f);
    EXPECT_EQ(engine::LocalMillisecond(), 250);
    world.Tick(0.8f);
    // The source gives the millisecond within the current second, not a running total: 250 + 800
    // is 1050, which wraps to 50. Measuring time by subtracting two readings must allow for that.
    EXPECT_EQ(engine::LocalMillisecond(), 50);
}

// A slot is found by its type and starts value-initialised, so an int reads 0. World a keeps its 5
// even while b, made later, is alive.
TEST(WorldLife, SlotsArePerWorld) {
    engine::World a;
    a.Slot<int>() = 5;
    engine::World b;
    EXPECT_EQ(b.Slot<int>(), 0);
    EXPECT_EQ(a.Slot<int>(), 5);
}

}  // namespace
