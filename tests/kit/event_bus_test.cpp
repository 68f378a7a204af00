// The event bus over a fresh world per test: subscription identity, delivery order, nesting, failures, the warning and the bindings.
#include "kit/event_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "kit/game_event_type.h"

namespace outer::inner {
// It sits in a named namespace so that the singleton naming test has a qualified type name to turn
// into an object name.
class Nested : public SingletonMB<Nested> {};
}  // namespace outer::inner

// Declared at global scope, it gives the naming test a type without a namespace part.
class PlainService : public SingletonMB<PlainService> {};

namespace {

using namespace Marlo::EventBusSystem;
using Journal = std::vector<std::string>;

// An event type besides `GameEventType`. The unsent line shows its key as the number 1, where a
// `GameEventType` key appears by name.
enum class OtherEvents { Ping = 1 };

// Writes each delivery into a journal it does not own, so one journal shared by several listeners
// shows the order of calls across them. A parameter handler adds the value in brackets, as in "l
// GetStars(34)", which tells its entry from that of the plain handler.
class Listener {
public:
    explicit Listener(Journal& j, std::string name = "l") : journal(j), name(std::move(name)) {}
    void OnGameEvent_NoParam(GameEventType e) { journal.push_back(name + " " + std::string(EnumName(e))); }
    void OnGameEvent(GameEventType e, const EventParam& p) {
        journal.push_back(name + " " + std::string(EnumName(e)) + "(" + p.Text() + ")");
    }
    // Has the same signature as `OnGameEvent_NoParam`, so the two subscriptions differ in nothing
    // but the method.
    void Other(GameEventType) { journal.push_back(name + " other"); }
    Journal& journal;
    std::string name;
};

class EventBusTest : public ::testing::Test {
protected:
    // The sink sorts lines by level: Debug goes to `unsent`, Warning to `warnings`, and the
    // remaining levels to `errors`. Tests can then check that a line was written and also that it
    // had the expected level.
    EventBusTest() {
        previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Debug ? unsent : level == engine::LogLevel::Warning ? warnings : errors).emplace_back(line);
        });
    }
    // The sink writes into this fixture's vectors, so it must go before they do. Members are
    // destroyed in reverse order, which ends the three log vectors before `world`; restoring the
    // sink here, ahead of all of them, keeps a line logged during the world's teardown from
    // reaching a dead vector.
    ~EventBusTest() override { engine::SetLogSink(previous_); }

    Journal journal;
    engine::World world;
    Journal unsent;  // the bus's line for a key nobody subscribed
    Journal warnings;
    Journal errors;

private:
    engine::LogSink previous_;
};

// A subscription names no single event: it covers the values of the handler's event type, here
// under the default tag. The repeated one adds no second entry, so one dispatch gives one journal
// line and one unsubscribe is enough to remove it.
TEST_F(EventBusTest, SameHandlerTwiceIsHeldOnceAndLeavesWithOneUnsubscribe) {
    Listener a(journal);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_EQ(journal, Journal{"l ClearLevel"});
    EventBus::Unsubscribe(&a, &Listener::OnGameEvent_NoParam);
    journal.clear();
    // Nobody is left to call, yet nothing is logged as unsent, because unsubscribing the last
    // handler does not make the key unknown.
    EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(unsent.empty()) << "the key was subscribed once, so it is known";
}

// A handler is identified by receiver and method together. Four subscriptions therefore leave
// three handlers, called in the order in which each was first added.
TEST_F(EventBusTest, OtherMethodOrOtherReceiverIsAnotherHandler) {
    Listener a(journal, "a"), b(journal, "b");
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Subscribe(&a, &Listener::Other);
    EventBus::Subscribe(&b, &Listener::OnGameEvent_NoParam);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);  // keeps its first place
    EventBus::Dispatch(GameEventType::NextDay);
    EXPECT_EQ(journal, (Journal{"a NextDay", "a other", "b NextDay"}));
}

// The parameter handler is subscribed first and still runs second, so the kind of handler decides
// before the order of subscription does.
TEST_F(EventBusTest, NoParameterHandlersComeFirstAndParameterHandlersOnlyWithAParameter) {
    Listener a(journal);
    EventBus::Subscribe(&a, &Listener::OnGameEvent);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Dispatch(GameEventType::GetStars, 34);
    EventBus::Dispatch(GameEventType::ClearLevel);
    // A null parameter counts as none: the parameter handler stays silent, just as in the dispatch
    // before.
    EventBus::Dispatch(GameEventType::ClearLevel, nullptr);
    EXPECT_EQ(journal, (Journal{"l GetStars", "l GetStars(34)", "l ClearLevel", "l ClearLevel"}));
}

// The value travels with its own type, and the handler has to ask for that type. The string
// literal "Hint" arrives as a `std::string`, and 1.5f reads "1.500000" because `std::to_string`
// prints six decimals.
TEST_F(EventBusTest, ParametersKeepTheirTypes) {
    std::vector<std::string> got;
    struct Typed {
        std::vector<std::string>* got;
        void On(GameEventType e, const EventParam& p) {
            if (e == GameEventType::ChangeDailyPuzzleOpenFlag) got->push_back(p.Get<bool>() ? "open" : "shut");
            if (e == GameEventType::RemainTimeToNextDailyPuzzleOpen) got->push_back(std::to_string(p.Get<float>()));
            if (e == GameEventType::ClickIngameButton) got->push_back(p.Get<std::string>());
            if (e == GameEventType::ChangeScene) got->push_back(p.Is<int>() ? "int" : "?");
        }
    } typed{&got};
    EventBus::Subscribe(&typed, &Typed::On);
    EventBus::Dispatch(GameEventType::ChangeDailyPuzzleOpenFlag, true);
    EventBus::Dispatch(GameEventType::RemainTimeToNextDailyPuzzleOpen, 1.5f);
    EventBus::Dispatch(GameEventType::ClickIngameButton, "Hint");
    EventBus::Dispatch(GameEventType::ChangeScene, 3);
    EXPECT_EQ(got, (std::vector<std::string>{"open", "1.500000", "Hint", "int"}));
}

// The line spells the parameter as text: empty when there is none, "False" for a bool, the name
// for a `GameEventType`, and 2.5 without padding zeros. The cases compare whole lines, so any
// change to the wording or to a format has to be made here as well.
TEST_F(EventBusTest, AKeyNobodySubscribedLogsOneDebugLineAndNoWarning) {
    struct Case {
        std::function<void()> dispatch;
        std::string line;
    };
    const std::vector<Case> cases{
        {[] { EventBus::Dispatch(GameEventType::ClearLevel); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:default, action:ClearLevel, param:)"},
        {[] { EventBus::Dispatch(GameEventType::GetStars, 12); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:default, action:GetStars, param:12)"},
        {[] { EventBus::Dispatch("ui", GameEventType::OpenPanel, GameEventType::OpenShop); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:ui, action:OpenPanel, param:OpenShop)"},
        {[] { EventBus::Dispatch(GameEventType::ChangeDailyPuzzleOpenFlag, false); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:default, "
         "action:ChangeDailyPuzzleOpenFlag, param:False)"},
        {[] { EventBus::Dispatch(GameEventType::RemainTimeToNextDailyPuzzleOpen, 2.5f); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:default, "
         "action:RemainTimeToNextDailyPuzzleOpen, param:2.5)"},
        {[] { EventBus::Dispatch(OtherEvents::Ping, std::string("x")); },
         "[MARLO::EventBusInternal] OnValueChanged:: EventBus.Dispatch failed to send: (tag:default, action:1, param:x)"},
    };
    for (const auto& c : cases) {
        // Each case must start empty, since the size check below expects just the one line of this
        // dispatch.
        unsent.clear();
        c.dispatch();
        ASSERT_EQ(unsent.size(), 1u) << c.line;
        EXPECT_EQ(unsent[0], c.line);
        EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
}

// The same event under the default tag does not reach a handler subscribed under "ui" and is
// logged as unsent. Only the dispatch that names the tag is delivered.
TEST_F(EventBusTest, TagsAndEventTypesAreSeparateChannels) {
    Listener a(journal);
    EventBus::Subscribe("ui", &a, &Listener::OnGameEvent_NoParam);
    EventBus::Dispatch(GameEventType::OpenShop);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(unsent.size(), 1u);
    EventBus::Dispatch("ui", GameEventType::OpenShop, nullptr);
    EXPECT_EQ(journal, Journal{"l OpenShop"});
}

// The key has a subscriber here, but none that can take a call without a parameter, so the
// dispatch reaches nobody. That differs from a key whose last plain handler has left, which logs
// nothing.
TEST_F(EventBusTest, ParameterOnlySubscriptionStillLogsADispatchWithoutParameterAsUnsent) {
    Listener a(journal);
    EventBus::Subscribe(&a, &Listener::OnGameEvent);
    EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_EQ(unsent.size(), 1u);
    EXPECT_TRUE(journal.empty());
}

// Delivery is synchronous and depth first. `coin` gets CreatePuzzle and dispatches
// FinishPuttingCoinStep from inside its handler; both handlers receive that event before
// `tutorial` gets CreatePuzzle. A listener later in the list therefore hears the consequence
// before the cause.
TEST_F(EventBusTest, NestedDispatchIsDeliveredBeforeTheNextOuterHandler) {
    struct Coin {
        Journal* j;
        void On(GameEventType e) {
            j->push_back("coin " + std::string(EnumName(e)));
            // The check on the event ends the recursion. The inner dispatch calls this same
            // handler again, and without the check it would dispatch without end.
            if (e == GameEventType::CreatePuzzle) EventBus::Dispatch(GameEventType::FinishPuttingCoinStep);
        }
    } coin{&journal};
    Listener tutorial(journal, "tutorial");
    EventBus::Subscribe(&coin, &Coin::On);
    EventBus::Subscribe(&tutorial, &Listener::OnGameEvent_NoParam);
    EventBus::Dispatch(GameEventType::CreatePuzzle);
    EXPECT_EQ(journal, (Journal{"coin CreatePuzzle", "coin FinishPuttingCoinStep", "tutorial FinishPuttingCoinStep",
                                "tutorial CreatePuzzle"}));
}

// The exception reaches the caller of `Dispatch` and skips the handlers still waiting, both the
// plain one and the one with a parameter. The subscriptions stay intact, so the second dispatch
// delivers GetStars and GetStars(2) as usual.
TEST_F(EventBusTest, AFailingHandlerEndsThatDispatchOnly) {
    struct Fails {
        bool fail = true;
        void On(GameEventType) {
            if (fail) throw std::runtime_error("handler failed");
        }
    } fails;
    Listener a(journal);
    EventBus::Subscribe(&fails, &Fails::On);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Subscribe(&a, &Listener::OnGameEvent);
    EXPECT_THROW(EventBus::Dispatch(GameEventType::GetStars, 1), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    fails.fail = false;
    EventBus::Dispatch(GameEventType::GetStars, 2);
    EXPECT_EQ(journal, (Journal{"l GetStars", "l GetStars(2)"}));
}

// `leaver` is subscribed first, so it runs while `b` is still waiting in the same delivery. The
// empty journal shows that a removal takes effect at once, and not only from the next dispatch on.
TEST_F(EventBusTest, AHandlerLeavingDuringDeliveryIsNotCalledAfterwards) {
    Listener b(journal, "b");
    struct Leaver {
        Listener* other;
        void On(GameEventType) { EventBus::Unsubscribe(other, &Listener::OnGameEvent_NoParam); }
    } leaver{&b};
    EventBus::Subscribe(&leaver, &Leaver::On);
    EventBus::Subscribe(&b, &Listener::OnGameEvent_NoParam);
    EventBus::Dispatch(GameEventType::HideHint);
    EXPECT_TRUE(journal.empty());
}

// Clearing goes further than unsubscribing: the key itself is forgotten, so the next dispatch logs
// it as unsent.
TEST_F(EventBusTest, ClearForgetsEveryKey) {
    Listener a(journal);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EventBus::Clear();
    EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(unsent.size(), 1u);
}

// Nothing exists until the first subscription makes the bus, on an object named after its full
// type with a leading underscore. The checks before `Subscribe` have to come first, and they must
// not go through `instance()`, which would make the bus they expect to be absent.
TEST_F(EventBusTest, TheFirstUseMakesOnePersistentBusObject) {
    EXPECT_FALSE(EventBusInternal::IsExistInstance());
    EXPECT_EQ(world.FindObject("_Marlo.EventBusSystem.EventBusInternal"), nullptr);
    Listener a(journal);
    EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
    EXPECT_TRUE(EventBusInternal::IsExistInstance());
    engine::SceneObject* object = world.FindObject("_Marlo.EventBusSystem.EventBusInternal");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(&EventBusInternal::instance(), object->GetComponent<EventBusInternal>());
    EXPECT_TRUE(world.SurvivesLoad(*object));
    world.LoadScene("PP_Lobby");
    world.Tick();
    EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_EQ(journal, Journal{"l ClearLevel"}) << "the bus and its handlers outlive the scene change";
    // The load and the dispatch after it went on using the same bus. A second component here would
    // mean that handlers were split between two.
    EXPECT_EQ(world.CountComponents<EventBusInternal>(), 1u);
}

// The block ends the first world, and its bus goes with it. The listener outlives both worlds, so
// a single journal entry proves that its subscription was not carried over to the second.
TEST(EventBusWorlds, EachWorldHasItsOwnBus) {
    Journal journal;
    Listener a(journal);
    {
        engine::World first;
        EventBus::Subscribe(&a, &Listener::OnGameEvent_NoParam);
        EventBus::Dispatch(GameEventType::NextDay);
    }
    EXPECT_FALSE(EventBusInternal::IsExistInstance()) << "no world, no bus";
    engine::World second;
    // Mutes the unsent line that the dispatch in the second world would log, since nobody is
    // subscribed there.
    const engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    EventBus::Dispatch(GameEventType::NextDay);
    engine::SetLogSink(previous);
    EXPECT_EQ(journal, Journal{"l NextDay"});
}

// ---- bindings ----

class Owner : public engine::Component {
public:
    // `AddComponent` takes no arguments here, so each test sets the journal afterwards. That has
    // to happen before the first event, because the handlers use the pointer unchecked.
    Journal* journal = nullptr;
    void OnGameEvent_NoParam(GameEventType e) { journal->push_back(Object().Name() + " " + std::string(EnumName(e))); }
    void OnGameEvent(GameEventType e, const EventParam& p) {
        journal->push_back(Object().Name() + " " + std::string(EnumName(e)) + "(" + p.Text() + ")");
    }
};

// The binding puts a helper component on the owner's object to end the subscription. Switching the
// object off does not end it, so 4 still arrives; destroying it does, so 5 is not delivered.
TEST_F(EventBusTest, DestroyBoundSubscriptionEndsWithTheObject) {
    auto& owner = world.CreateObject("owner")->AddComponent<Owner>();
    owner.journal = &journal;
    EventBusExtension::BindUntilDestroy(owner, Bind(&owner, &Owner::OnGameEvent));
    EXPECT_NE(owner.Object().GetComponent<EventBusDestroySubscriber>(), nullptr);
    EventBus::Dispatch(GameEventType::GetPerfect, 3);
    owner.Object().SetActive(false);
    EventBus::Dispatch(GameEventType::GetPerfect, 4);
    owner.Object().Destroy();
    // The tick comes between `Destroy` and the last dispatch so that the removal has been carried
    // out by then.
    world.Tick();
    EventBus::Dispatch(GameEventType::GetPerfect, 5);
    EXPECT_EQ(journal, (Journal{"owner GetPerfect(3)", "owner GetPerfect(4)"}));
}

// The parent is switched, not the owner, so the binding has to follow the state the object
// inherits. The middle OpenShop is lost rather than kept for later: after reactivation only the
// new OpenPause arrives.
TEST_F(EventBusTest, DisableBoundSubscriptionFollowsTheEnabledState) {
    engine::SceneObject* parent = world.CreateObject("parent");
    auto& owner = parent->CreateChild("owner")->AddComponent<Owner>();
    owner.journal = &journal;
    EventBusExtension::BindUntilDisable(owner, "ui", Bind(&owner, &Owner::OnGameEvent_NoParam));
    EventBus::Dispatch("ui", GameEventType::OpenShop, nullptr);
    parent->SetActive(false);
    EventBus::Dispatch("ui", GameEventType::OpenShop, nullptr);
    parent->SetActive(true);
    EventBus::Dispatch("ui", GameEventType::OpenPause, nullptr);
    EXPECT_EQ(journal, (Journal{"owner OpenShop", "owner OpenPause"}));
    EXPECT_TRUE(warnings.empty());
}

// Three bindings give two helper components. The two until-disable bindings share one, and the
// until-destroy binding needs its own because it ends at a different moment.
TEST_F(EventBusTest, OneSubscriberComponentPerKindAndObject) {
    auto& owner = world.CreateObject("owner")->AddComponent<Owner>();
    owner.journal = &journal;
    EventBusExtension::BindUntilDisable(owner, Bind(&owner, &Owner::OnGameEvent_NoParam));
    EventBusExtension::BindUntilDisable(owner, Bind(&owner, &Owner::OnGameEvent));
    EventBusExtension::BindUntilDestroy(owner, Bind(&owner, &Owner::OnGameEvent));
    EXPECT_EQ(owner.Object().GetComponents<EventBusDisableSubscriber>().size(), 1u);
    EXPECT_EQ(owner.Object().GetComponents<EventBusDestroySubscriber>().size(), 1u);
}

// Ending the world removes the owner and the bus in one teardown, so the helper may unbind when
// the bus is already gone. Asking for the instance then would try to make a new one in a dying
// world; the test expects no log line of any level from this.
TEST(EventBusShutdown, UnbindingAsTheWorldEndsMakesNoNewBus) {
    Journal journal;
    Journal errors;
    const engine::LogSink previous =
        engine::SetLogSink([&](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
    {
        engine::World world;
        auto& owner = world.CreateObject("owner")->AddComponent<Owner>();
        owner.journal = &journal;
        EventBusExtension::BindUntilDestroy(owner, Bind(&owner, &Owner::OnGameEvent_NoParam));
        EXPECT_EQ(world.CountComponents<EventBusInternal>(), 1u);
    }
    // The sink is put back after the block, so lines written by the world's destructor are still
    // caught.
    engine::SetLogSink(previous);
    EXPECT_TRUE(errors.empty());
}

// ---- the singleton base ----

class Service : public SingletonMB<Service> {
public:
    int made = ++count;
    static inline int count = 0;
};

// The object name is an underscore followed by the type name with dots in place of `::`. Code that
// looks a singleton up by object name depends on this form.
TEST_F(EventBusTest, SingletonNamesItsObjectByTheFullTypeName) {
    EXPECT_EQ(outer::inner::Nested::instance().Object().Name(), "_outer.inner.Nested");
    EXPECT_EQ(&outer::inner::Nested::instance(), &outer::inner::Nested::instance());
    EXPECT_EQ(PlainService::instance().Object().Name(), "_PlainService");
}

// A service placed in the scene is adopted on first use, not copied or replaced, and it does not
// become persistent. After the scene change the next call to `instance()` makes a new one, and
// that one survives loads.
TEST_F(EventBusTest, SingletonFoundInTheSceneIsUsedAndLivesWithTheScene) {
    Service& placed = world.CreateObject("placed")->AddComponent<Service>();
    EXPECT_FALSE(Service::IsExistInstance()) << "found only on first use";
    EXPECT_EQ(&Service::instance(), &placed);
    EXPECT_TRUE(Service::IsExistInstance());
    world.LoadScene("next");
    world.Tick();
    EXPECT_FALSE(Service::IsExistInstance());
    Service& made = Service::instance();
    // `placed` refers to a destroyed component by now and must not be read. The object's name is
    // compared because a new component could occupy the same address.
    EXPECT_NE(made.Object().Name(), "placed");
    EXPECT_TRUE(world.SurvivesLoad(made.Object()));
    EXPECT_TRUE(errors.empty());
}

// Finding two services is reported but not fatal: the one created first is used. The check after
// the second call shows that the search, and with it the error, does not repeat once an instance
// is stored.
TEST_F(EventBusTest, MoreThanOneSingletonLogsTheErrorAndKeepsTheFirst) {
    Service& first = world.CreateObject("a")->AddComponent<Service>();
    world.CreateObject("b")->AddComponent<Service>();
    EXPECT_EQ(&Service::instance(), &first);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "[SingletonMB] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
              "might fix it.");
    Service::instance();
    EXPECT_EQ(errors.size(), 1u) << "the stored instance is answered without a new search";
}

}  // namespace
