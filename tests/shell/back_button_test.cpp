// The back key per screen and per popup: leave the screen, close the top popup at once, or do nothing while blocked.
#include <gtest/gtest.h>

#include "kit/panel_exit_game.h"
#include "shell/back_button_control.h"
#include "shell/lobby_fixture.h"

namespace shelltest {
namespace {

// A clear panel answers the back key itself.
class ClearPopup : public TestPopup, public BackKeyReceiver {
public:
    int backs = 0;
    void OnClickByAndroidBackButton() override { ++backs; }
};

class BackButtonTest : public LobbyTest {
protected:
    BackButtonTest() {
        for (SceneType type : {SceneType::title, SceneType::SelectLevel, SceneType::SelectStage, SceneType::Game,
                               SceneType::Option, SceneType::DailyPuzzle})
            AddScene(type);
        PanelExitGame& exit = PanelExitGame::Build(*popupsRoot);
        popupControl->popups[static_cast<int>(PopupType::exitGame)] = &exit;
        hint = &AddPopup(PopupType::hint);
        engine::SceneObject& clearObject = *popupsRoot->CreateChild("clear");
        clear = &clearObject.AddComponent<ClearPopup>();
        popupControl->popups[static_cast<int>(PopupType::clear)] = clear;
        popupControl->Init();
        sceneChanger->Init();
        backButtons = &managers->AddComponent<BackButtonControl>(*sceneChanger, *popupControl);
        backButtons->openPausePanel = [this] { ++pauses; };
        // As the game manager does on every ChangeScene.
        Marlo::EventBusSystem::EventBus::Subscribe(Marlo::EventBusSystem::ParamHandler<GameEventType>{
            Marlo::EventBusSystem::HandlerIdentity{.receiver = backButtons},
            [this](GameEventType e, const Marlo::EventBusSystem::EventParam& p) {
                if (e == GameEventType::ChangeScene) backButtons->Init(p.Get<SceneType>());
            }});
    }

    void Enter(SceneType type) {
        sceneChanger->ChangeTo(type);
        RunTransition();
        ASSERT_EQ(sceneChanger->GetCurSceneType(), type);
    }
    void Back() {
        world.GetGestures().BackKey();
        world.Tick();
    }

    TestPopup* hint = nullptr;
    ClearPopup* clear = nullptr;
    BackButtonControl* backButtons = nullptr;
    int pauses = 0;
};

TEST_F(BackButtonTest, WithNothingOpenTheKeyLeavesEachScreenItsOwnWay) {
    struct Case {
        SceneType scene;
        SceneType after;           // none: the screen stays
        PopupType opened;          // what the key opened
        int pauses;
    };
    const Case cases[] = {
        {SceneType::title, SceneType::none, PopupType::exitGame, 0},
        {SceneType::SelectLevel, SceneType::title, PopupType::none, 0},
        {SceneType::SelectStage, SceneType::SelectLevel, PopupType::none, 0},
        {SceneType::Option, SceneType::title, PopupType::none, 0},
        {SceneType::Game, SceneType::none, PopupType::none, 1},
        {SceneType::DailyPuzzle, SceneType::none, PopupType::none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.scene));
        Enter(c.scene);
        pauses = 0;
        Back();
        EXPECT_EQ(popupControl->GetTopPopupType(), c.after == SceneType::none ? c.opened : PopupType::transition);
        RunTransition();
        EXPECT_EQ(sceneChanger->GetCurSceneType(), c.after == SceneType::none ? c.scene : c.after);
        EXPECT_EQ(pauses, c.pauses);
        popupControl->Close(PopupType::exitGame, false);
    }
}

TEST_F(BackButtonTest, WithAPopupOpenTheKeyClosesTheTopOneAtOnce) {
    Enter(SceneType::Game);
    popupControl->Open(PopupType::exitGame);
    popupControl->Open(PopupType::hint);
    world.Run(TestPopup::kOpen + 0.05f);
    journal.clear();
    Back();
    EXPECT_EQ(BusEvents(), (std::vector<std::string>{"CloseEndPanel hint", "ClosePanel hint"}));
    EXPECT_FALSE(hint->Object().ActiveSelf());
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::exitGame);
    EXPECT_EQ(pauses, 0);
    Back();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    Back();
    EXPECT_EQ(pauses, 1);
}

TEST_F(BackButtonTest, TheKeyDoesNothingWhileBlockedOrWhenTheTopPopupRefuses) {
    Enter(SceneType::SelectLevel);
    popupControl->Open(PopupType::hint);
    Back();  // still opening: the blocker is on
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::hint);

    world.Run(TestPopup::kOpen + 0.05f);
    hint->canClose = false;
    Back();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::hint);
    hint->canClose = true;
    popupControl->Close(PopupType::hint, false);

    sceneChanger->ChangeTo(SceneType::Game);
    Frames(2);
    Back();  // during the transition
    RunTransition();
    EXPECT_EQ(sceneChanger->GetCurSceneType(), SceneType::Game);
    EXPECT_EQ(pauses, 0);
}

TEST_F(BackButtonTest, AClearPanelOnTopAnswersTheKeyItself) {
    Enter(SceneType::Game);
    popupControl->Open(PopupType::clear);
    Frames(1);
    Back();
    EXPECT_EQ(clear->backs, 1);
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::clear);
}

TEST_F(BackButtonTest, AScreenWithoutAHandlerIgnoresTheKey) {
    backButtons->Init(SceneType::none);
    Back();
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace shelltest
