// The scene changer: the switch behind the transition, its order, dropped requests, the previous screen and the pack and stage it sets.
#include <gtest/gtest.h>

#include "catalogue/global_data.h"
#include "storage/user_storage.h"
#include "shell/lobby_fixture.h"

namespace shelltest {
namespace {

// Moves the scene changer between five test screens whose calls are written to the fixture's
// journal. A change sets any pack or stage first, opens the transition popup, and switches screens
// once the curtain has covered for kTransitionCover; the curtain then opens and the popup closes.
// Tests stop the world on either side of the switch or run the transition to its end, then compare
// the journal, the current and previous screens and the blocker. The constructor adds the screens
// before either Init, and their order there decides their index in scenes.
class SceneChangerTest : public LobbyTest {
protected:
    SceneChangerTest() {
        AddScene(SceneType::title);
        AddScene(SceneType::SelectLevel);
        AddScene(SceneType::SelectStage);
        AddScene(SceneType::Game);
        AddScene(SceneType::DailyPuzzle);
        popupControl->Init();
        sceneChanger->Init();
    }
    // Reduces the journal to the screens' own calls and the scene change event, in order. For
    // example, "title:Show" and "ChangeScene title" stay, while "title:event ClearLevel" and
    // "OpenPanel transition" are dropped.
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if ((line.find(':') != std::string::npos && line.find(":event") == std::string::npos) ||
                line.starts_with("ChangeScene"))
                out.push_back(line);
        return out;
    }
};

TEST_F(SceneChangerTest, InitInitialisesThenHidesEveryScreenInListOrder) {
    // The first four entries are enough to show that each screen is hidden before the next is
    // initialised, rather than all being initialised first.
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              (std::vector<std::string>{"title:Init", "title:Hide", "SelectLevel:Init", "SelectLevel:Hide"}));
    EXPECT_FALSE(sceneChanger->scenes[0]->uiRoot->ActiveSelf());
    EXPECT_FALSE(sceneChanger->scenes[0]->Object().ActiveSelf());
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::none);
}

TEST_F(SceneChangerTest, TheFirstScreenHasNothingToHideSoTheCurtainStartsDown) {
    // Init has already written each screen's Init and Hide, which Steps would otherwise return
    // along with the change.
    journal.clear();
    sceneChanger->ChangeTo(SceneType::title);
    // Down at once, over the empty screen; the switch still waits for the cover's time.
    EXPECT_EQ(transition->StartTween()->Elapsed(), transition->StartTween()->duration);
    // This run stops 0.05 s short of the cover's time and the next one ends 0.05 s past it, so the
    // switch is pinned to that moment without depending on an exact frame.
    world.Run(UiStyle::kTransitionCover - 0.05f);
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::none);
    EXPECT_EQ(transition->StartTween()->Elapsed(), transition->StartTween()->duration);
    world.Run(0.1f);
    // No Exit or Hide comes first, because the current screen was still none.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"title:Show", "title:Enter", "ChangeScene title"}));
    EXPECT_TRUE(popupControl->IsBlocked());
    RunTransition();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    // Later changes let the curtain fall as ever.
    sceneChanger->ChangeTo(SceneType::SelectLevel);
    Frames(2);
    // Two frames into a later change the tween is still short of its end, so starting with the
    // curtain down is limited to a change from no screen.
    EXPECT_LT(transition->StartTween()->Elapsed(), transition->StartTween()->duration);
}

TEST_F(SceneChangerTest, TheSwitchWaitsUntilTheTransitionCoversTheScreen) {
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    journal.clear();

    sceneChanger->ChangeTo(SceneType::SelectLevel);
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::transition);
    EXPECT_TRUE(popupControl->IsBlocked());
    world.Run(UiStyle::kTransitionCover - 0.05f);
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::title);
    EXPECT_TRUE(Steps().empty());

    world.Run(0.1f);
    // The old screen is left and hidden before the new one is shown and entered, and the event
    // comes last, so its listeners find the new screen already in place.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"title:Exit", "title:Hide", "SelectLevel:Show", "SelectLevel:Enter",
                                                 "ChangeScene SelectLevel"}));
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::SelectLevel);
    EXPECT_EQ(sceneChanger->prevScene->GetSceneType(), SceneType::title);
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::transition);  // still uncovering

    RunTransition();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    // The blocker is let go when the transition closes, not at the switch, so the new screen takes
    // no touches while it is being uncovered.
    EXPECT_FALSE(popupControl->IsBlocked());
    EXPECT_FALSE(transition->Object().ActiveSelf());
    EXPECT_TRUE(sceneChanger->scenes[1]->uiRoot->ActiveSelf());
    EXPECT_FALSE(sceneChanger->scenes[0]->Object().ActiveSelf());
}

TEST_F(SceneChangerTest, ARequestDuringATransitionIsDroppedAndTheFirstCompletes) {
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    journal.clear();
    sceneChanger->ChangeTo(SceneType::SelectLevel);
    Frames(2);  // the curtain is still falling: nothing has switched yet
    sceneChanger->ChangeTo(SceneType::Game);
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::SelectLevel);
    // The whole list is compared, so a Game screen entered even briefly would fail here, not just
    // one that ended up current.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"title:Exit", "title:Hide", "SelectLevel:Show", "SelectLevel:Enter",
                                                 "ChangeScene SelectLevel"}));
    // Once it has closed, the next request goes through.
    sceneChanger->ChangeTo(SceneType::Game);
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::Game);
}

// There is no shortcut for a screen that is already current: it goes through the full transition
// and gets all four calls, which makes this a way to restart a screen.
TEST_F(SceneChangerTest, ChangingToTheCurrentScreenLeavesAndEntersItAgain) {
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    journal.clear();
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"title:Exit", "title:Hide", "title:Show", "title:Enter", "ChangeScene title"}));
    EXPECT_TRUE(sceneChanger->scenes[0]->Object().ActiveSelf());
}

TEST_F(SceneChangerTest, ChangeToPrevGoesBackAndDoesNothingBeforeAnyChange) {
    sceneChanger->ChangeToPrev();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    sceneChanger->ChangeToPrev();  // title has no screen before it
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    sceneChanger->ChangeTo(SceneType::SelectLevel);
    RunTransition();
    sceneChanger->ChangeToPrev();
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::title);
    // Going back counts as a change like any other, so the screen just left becomes the previous
    // one; the two swap places and no longer history is walked.
    EXPECT_EQ(sceneChanger->prevScene->GetSceneType(), SceneType::SelectLevel);
}

TEST_F(SceneChangerTest, OnlyAnEnteredScreenHearsTheBus) {
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    journal.clear();
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::ClearLevel);
    // The exact list also shows that the other screens stay silent, although they were initialised
    // and exist.
    EXPECT_EQ(journal, (std::vector<std::string>{"title:event ClearLevel"}));
    sceneChanger->ChangeTo(SceneType::SelectLevel);
    RunTransition();
    journal.clear();
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::ClearLevel);
    EXPECT_EQ(journal, (std::vector<std::string>{"SelectLevel:event ClearLevel"}));
}

TEST_F(SceneChangerTest, ThePackAndStageOperationsSetTheCurrentValuesFirst) {
    sceneChanger->ChangeToSelectStage(seoul);
    // Read before the transition runs: the pack is already set while the old screen is still
    // current, so the new screen finds it on entering.
    EXPECT_EQ(GlobalData::CurStageType(), seoul);
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::SelectStage);

    journal.clear();
    sceneChanger->ChangeToGame(17);
    EXPECT_EQ(GlobalData::CurStageID(), 17);
    EXPECT_EQ(UserStorage::CurStageType(), seoul);
    // The pack was already seoul, yet the event is sent again, with 102 as its number, and it goes
    // out before the transition opens.
    EXPECT_EQ(BusEvents(), (std::vector<std::string>{"ChangeStageType 102", "OpenPanel transition"}));
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::Game);

    sceneChanger->ChangeToDailyPuzzle();
    EXPECT_EQ(GlobalData::CurStageType(), daily);
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::DailyPuzzle);
}

TEST_F(SceneChangerTest, AScreenThatIsNotThereIsRefusedBeforeAnythingChanges) {
    EXPECT_THROW(sceneChanger->ChangeTo(SceneType::Option), std::out_of_range);
    EXPECT_THROW(sceneChanger->ChangeTo(SceneType::none), std::out_of_range);
    // The throw comes before the transition opens, so a refused request leaves no curtain down and
    // no blocker to clear.
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
}

TEST_F(SceneChangerTest, EnteringSetsTheSystemSleepSetting) {
    // Starting from a different value makes sure the check below sees what entering did and not a
    // setting that was there before.
    SceneBase::SetSleepTimeout(SleepTimeout::NeverSleep);
    sceneChanger->ChangeTo(SceneType::title);
    RunTransition();
    EXPECT_EQ(SceneBase::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace shelltest
