// The popup control: open order and depths, no second opening, the blocker, and the order of closing and its events.
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "shell/lobby_fixture.h"

namespace shelltest {
namespace {

using PopupControlTest = LobbyTest;

// Drives the popup control with test popups that write their calls to the fixture's journal. Tests
// fill the slots with AddPopup, run Init, then open and close popups and compare the depths, the
// open list, the blocker and the journal. World time matters: a close with a tween finishes only
// after the world has run long enough, while one without a tween finishes inside the call. Many
// tests clear the journal just before the step they examine, so that the expected list holds that
// step's entries alone.
TEST_F(PopupControlTest, InitGivesEachPopupItsIndexAsTypeAndHidesIt) {
    TestPopup& shop = AddPopup(PopupType::shop);
    TestPopup& star = AddPopup(PopupType::starReward);
    popupControl->Init();
    EXPECT_EQ(shop.popupType, PopupType::shop);
    EXPECT_EQ(star.popupType, PopupType::starReward);
    EXPECT_EQ(transition->popupType, PopupType::transition);
    EXPECT_FALSE(shop.Object().ActiveSelf());
    EXPECT_FALSE(transition->Object().ActiveSelf());
    EXPECT_EQ(shop.popupControl.Get(), popupControl);
    // Panels by authored depth: "back" (2) before "top" (5).
    ASSERT_EQ(shop.panels.size(), 2u);
    EXPECT_EQ(shop.panels[0]->Object().Name(), "back");
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
}

// A popup's place in the opening order, counted from 1, times 10 gives its first panel's depth,
// and the next panel gets one more: pause is second, so its two panels get 20 and 21. Loading
// starts at 1100 and transition at 1000, whatever is open, which keeps both above the popups
// numbered here and loading above transition.
TEST_F(PopupControlTest, DepthsFollowTheOpeningOrderAndLoadingAndTransitionKeepTheirOwn) {
    AddPopup(PopupType::shop), AddPopup(PopupType::pause), AddPopup(PopupType::hint), AddPopup(PopupType::bank);
    AddPopup(PopupType::loading);
    popupControl->Init();
    popupControl->Open(PopupType::shop);
    popupControl->Open(PopupType::pause);
    popupControl->Open(PopupType::hint);
    EXPECT_EQ(Depths(PopupType::shop), (std::vector<int>{10, 11}));
    EXPECT_EQ(Depths(PopupType::pause), (std::vector<int>{20, 21}));
    EXPECT_EQ(Depths(PopupType::hint), (std::vector<int>{30, 31}));
    popupControl->OpenLoading();
    EXPECT_EQ(Depths(PopupType::loading), (std::vector<int>{1100, 1101}));
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::loading);
    popupControl->CloseLoading();

    // The depths left are kept until the next opening renumbers everything.
    popupControl->Close(PopupType::pause, false);
    EXPECT_EQ(Depths(PopupType::hint), (std::vector<int>{30, 31}));
    popupControl->Open(PopupType::bank);
    EXPECT_EQ(Depths(PopupType::shop), (std::vector<int>{10, 11}));
    // With pause gone, hint has moved up to second place, so this opening takes it from 30 to 20
    // and gives bank the 30.
    EXPECT_EQ(Depths(PopupType::hint), (std::vector<int>{20, 21}));
    EXPECT_EQ(Depths(PopupType::bank), (std::vector<int>{30, 31}));
    EXPECT_EQ(popupControl->openPopups, (std::vector<PopupType>{PopupType::shop, PopupType::hint, PopupType::bank}));

    popupControl->Open(PopupType::transition);
    EXPECT_EQ(transition->panels.front()->depth, 1000);
}

TEST_F(PopupControlTest, AnOpenPopupIsNotOpenedTwice) {
    TestPopup& shop = AddPopup(PopupType::shop);
    popupControl->Init();
    EXPECT_EQ(popupControl->Open(PopupType::shop), &shop);
    journal.clear();
    // A refused opening is reported by a null result, so a caller that uses the returned popup has
    // to allow for it.
    EXPECT_EQ(popupControl->Open(PopupType::shop), nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(popupControl->openPopups.size(), 1u);
    EXPECT_EQ(popupControl->GetOpeningPopup(PopupType::shop), &shop);
    EXPECT_EQ(popupControl->GetOpeningPopup(PopupType::pause), nullptr);
    // Closing a closed popup changes nothing either.
    popupControl->Close(PopupType::pause, true);
    EXPECT_TRUE(journal.empty());
    // No popup was added for pause. Asking for it gives null and closing it is ignored, but
    // opening it throws, as does opening none.
    EXPECT_THROW(popupControl->Open(PopupType::pause), std::out_of_range);
    EXPECT_THROW(popupControl->Open(PopupType::none), std::out_of_range);
}

TEST_F(PopupControlTest, TheBlockerHoldsWhileAPopupOpensOrClosesWithItsTween) {
    TestPopup& shop = AddPopup(PopupType::shop);
    AddPopup(PopupType::loading, false);
    popupControl->Init();
    popupControl->Open(PopupType::shop);
    EXPECT_TRUE(popupControl->IsBlocked());
    world.Run(TestPopup::kOpen + 0.05f);
    EXPECT_FALSE(popupControl->IsBlocked());
    // The opening tween ends at full scale; the closing one below runs it backwards and leaves the
    // panel at 0.5, ready for the next opening.
    EXPECT_EQ(shop.Object().FindChild("back")->LocalScale().x, 1.0f);

    popupControl->Close(PopupType::shop, true);
    EXPECT_TRUE(popupControl->IsBlocked());
    EXPECT_TRUE(shop.Object().ActiveSelf());  // the reverse tween still runs
    world.Run(TestPopup::kOpen + 0.05f);
    EXPECT_FALSE(popupControl->IsBlocked());
    EXPECT_FALSE(shop.Object().ActiveSelf());
    EXPECT_EQ(shop.Object().FindChild("back")->LocalScale().x, 0.5f);

    // Loading blocks for as long as it is open, though its own blocker is off.
    popupControl->OpenLoading();
    EXPECT_FALSE(popupControl->block->ActiveSelf());
    EXPECT_TRUE(popupControl->IsBlocked());
    popupControl->CloseLoading();
    EXPECT_FALSE(popupControl->IsBlocked());
}

// The count runs through all three taps: 1 before the block, still 1 during it, 2 afterwards. A
// result of 3 at the end would mean that the blocked tap had been kept and delivered late.
TEST_F(PopupControlTest, TheActiveBlockerTakesEveryTouch) {
    engine::SceneObject& object = *screens->CreateChild("btnUnder");
    engine::Button& button = engine::MakeButton(object, "art/button.svg", 400, 200);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    popupControl->Init();
    auto tap = [&] {
        // The first tap, made with no blocker, proves that this point hits the button; without it,
        // the unchanged count under the blocker would prove nothing.
        world.GetGestures().PointerDown({540, 960});
        world.Tick();
        world.GetGestures().PointerUp({540, 960});
        world.Tick();
    };
    Frames(1);
    tap();
    EXPECT_EQ(clicks, 1);
    popupControl->OpenBlock();
    Frames(1);
    tap();
    EXPECT_EQ(clicks, 1);
    popupControl->CloseBlock();
    Frames(1);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PopupControlTest, ClosingWithoutTweenEndsBeforeClosePanelAndWithTweenAfterIt) {
    AddPopup(PopupType::shop);
    AddPopup(PopupType::hint, false);
    popupControl->Init();
    popupControl->Open(PopupType::shop, [&] { journal.push_back("onClose shop"); });
    popupControl->Open(PopupType::hint, [&] { journal.push_back("onClose hint"); });
    world.Run(0.3f);
    journal.clear();

    // Without a tween all three steps have run by the time Close returns, and the caller's
    // callback is the first of them.
    popupControl->Close(PopupType::hint, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"onClose hint", "CloseEndPanel hint", "ClosePanel hint"}));
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::shop);
    journal.clear();

    popupControl->Close(PopupType::shop, true);
    // With a tween, Close returns after ClosePanel alone. The callback and CloseEndPanel wait for
    // the tween's end, so code that relies on the popup being gone belongs in the callback, not
    // after the call.
    EXPECT_EQ(journal, (std::vector<std::string>{"ClosePanel shop"}));
    world.Run(TestPopup::kOpen + 0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"ClosePanel shop", "onClose shop", "CloseEndPanel shop"}));
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
}

TEST_F(PopupControlTest, OpeningAgainDuringTheClosingTweenTakesItOver) {
    TestPopup& shop = AddPopup(PopupType::shop);
    popupControl->Init();
    int closes = 0;
    popupControl->Open(PopupType::shop, [&] { ++closes; });
    world.Run(0.3f);
    popupControl->Close(PopupType::shop, true);
    // Half the tween's time leaves the popup partly closed and still active, with its end steps
    // yet to come.
    world.Run(TestPopup::kOpen / 2);
    journal.clear();
    popupControl->Open(PopupType::shop);
    EXPECT_EQ(journal, (std::vector<std::string>{"OpenPanel shop"}));
    // Time enough for a leftover closing to show itself by hiding the popup or running its end
    // steps, and for the new opening to reach full scale.
    world.Run(0.5f);
    EXPECT_TRUE(shop.Object().ActiveSelf());
    // The callback belonged to the first opening, whose close never finished, so it is not called.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"OpenPanel shop"}));  // no CloseEndPanel from the closing cut short
    EXPECT_FALSE(popupControl->IsBlocked());
    EXPECT_EQ(shop.Object().FindChild("back")->LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace shelltest
