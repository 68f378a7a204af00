// The shell's own popups as a user meets them: their buttons tapped on screen, their texts, the waiting cards and the old touch freezer.
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/collider.h"
#include "engine/localization.h"
#include "kit/panel_credit.h"
#include "kit/panel_exit_game.h"
#include "kit/panel_notice.h"
#include "kit/plain_popup.h"
#include "kit/pop_up.h"
#include "shell/lobby_fixture.h"

namespace shelltest {
namespace {

// Builds the exit, notice, credit and loading popups under the fixture's popup root and drives
// them with simulated touches and direct calls to the popup control. The constructor sets the text
// table first, then builds the popups, puts each in the control's slot for its type and runs Init
// last. Tests open a popup, let its opening tween run out, tap a button at its place on screen,
// and read the outcome from the control, the journal or the Application. The last test leaves
// these popups aside and checks PopUp against the world's colliders.
class PanelsTest : public LobbyTest {
protected:
    PanelsTest() {
        texts.Load("key\ten\tko\nMJ_NOTICE_TITLE\tNotice\t알림\nMJ_EXIT_QUIT\tQuit\t종료\n", "test");
        UiStyle::SetTexts(&texts);
        exit = &PanelExitGame::Build(*popupsRoot);
        // The quit request lands in the fixture's own Application, so a test can read it without
        // ending the test program.
        exit->application = &application;
        notice = &PanelNotice::Build(*popupsRoot);
        credit = &PanelCredit::Build(*popupsRoot);
        popupControl->popups[static_cast<int>(PopupType::exitGame)] = exit;
        popupControl->popups[static_cast<int>(PopupType::notice)] = notice;
        popupControl->popups[static_cast<int>(PopupType::credit)] = credit;
        popupControl->popups[static_cast<int>(PopupType::loading)] =
            &BuildPlainPopup(*popupsRoot, "PanelLoading", "MJ_LOADING_WAIT");
        // Init comes after the slots are filled, because it gives the popups it finds there their
        // types and hides them.
        popupControl->Init();
    }

    // The 0.05 s beyond the opening time lets the blocker go, so that a following tap can reach
    // the popup. Loading cannot be opened through here: it stays blocked while open and would fail
    // the assertion.
    void Open(PopupType type) {
        popupControl->Open(type);
        world.Run(UiStyle::kPopupOpen + 0.05f);
        ASSERT_FALSE(popupControl->IsBlocked());
    }
    // A finger on the object's place on screen, as the user would tap it.
    void Tap(const engine::SceneObject& object) {
        const engine::Vector2 at = world.InterfaceCamera().WorldToScreen(object.Position());
        world.GetGestures().PointerDown(at);
        // This tick puts press and release in separate frames; the one after the release lets the
        // click take effect before the caller checks.
        world.Tick();
        world.GetGestures().PointerUp(at);
        world.Tick();
    }

    engine::Localization texts;
    engine::Application application;
    PanelExitGame* exit = nullptr;
    PanelNotice* notice = nullptr;
    PanelCredit* credit = nullptr;
};

TEST_F(PanelsTest, TheExitPopupStaysOrQuits) {
    Open(PopupType::exitGame);
    Tap(exit->btnClose->Object());
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    EXPECT_FALSE(exit->Object().ActiveSelf());
    EXPECT_FALSE(application.QuitRequested());

    Open(PopupType::exitGame);
    Tap(exit->btnYes->Object());
    EXPECT_TRUE(application.QuitRequested());
}

TEST_F(PanelsTest, OnlyTheTopPopupTakesATap) {
    Open(PopupType::exitGame);
    Open(PopupType::notice);
    // The exit popup's quit button lies under the notice's dimmed screen.
    Tap(exit->btnYes->Object());
    EXPECT_FALSE(application.QuitRequested());
    Tap(notice->btnClose->Object());
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::exitGame);
    // The same tap now quits, which shows that the earlier one was stopped by the notice and did
    // not just miss the button.
    Tap(exit->btnYes->Object());
    EXPECT_TRUE(application.QuitRequested());
}

TEST_F(PanelsTest, TheNoticeShowsTheMessageItIsGivenAndClosesAtOnce) {
    Open(PopupType::notice);
    notice->Set("No video could be loaded.");
    EXPECT_EQ(notice->lblMessage->text, "No video could be loaded.");
    EXPECT_TRUE(notice->lblMessage->Object().ActiveInHierarchy());
    journal.clear();
    Tap(notice->btnClose->Object());
    // CloseEndPanel ahead of ClosePanel is the order of a close without a tween; with a tween,
    // ClosePanel comes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"CloseEndPanel notice", "ClosePanel notice"}));
}

TEST_F(PanelsTest, TheCreditsCloseAtOnce) {
    Open(PopupType::credit);
    Tap(credit->btnClose->Object());
    EXPECT_EQ(popupControl->GetTopPopupType(), PopupType::none);
    EXPECT_FALSE(credit->Object().ActiveSelf());
}

TEST_F(PanelsTest, KeyedTextsFollowTheLanguageWhenShownAgain) {
    const engine::Label* title = notice->Object().FindChild("card/lblTitle")->GetComponent<engine::Label>();
    Open(PopupType::notice);
    EXPECT_EQ(title->text, "Notice");
    popupControl->Close(PopupType::notice, false);
    // The language changes while the popup is closed and the label is read after the next opening,
    // so an open popup is not required to update itself.
    texts.SetLanguage("ko");
    Open(PopupType::notice);
    EXPECT_EQ(title->text, "알림");
    // A key without a row shows itself.
    EXPECT_EQ(UiStyle::Text("MJ_NO_SUCH_KEY"), "MJ_NO_SUCH_KEY");
}

TEST_F(PanelsTest, TheLoadingCardBlocksWhileOpenAndHasNoButtons) {
    popupControl->OpenLoading();
    world.Run(UiStyle::kPopupOpen + 0.05f);
    EXPECT_FALSE(popupControl->block->ActiveSelf());
    EXPECT_TRUE(popupControl->IsBlocked());
    EXPECT_EQ(popupControl->PopupAt(PopupType::loading).Object().GetComponentsInChildren<engine::Button>(true).size(), 0u);
    popupControl->CloseLoading();
    EXPECT_FALSE(popupControl->IsBlocked());
}

TEST_F(PanelsTest, PopUpFreezesEveryTouchAreaWhileShown) {
    engine::SceneObject& holder = *world.CreateObject("PopUp");
    holder.SetActive(false);
    engine::SceneObject& backdrop = *holder.CreateChild("TransBG");
    auto& freezer = holder.AddComponent<PopUp>();
    freezer.TransBG = &backdrop;
    engine::SceneObject& area = *world.CreateObject("area");
    auto& box = area.AddComponent<engine::Collider2D>();
    box.enabled = false;  // off before: switched on again all the same

    holder.SetActive(true);
    EXPECT_EQ(backdrop.Position(), engine::Vector3(0, 0, 0));
    // The search spans the world, so colliders other than the one made here are checked as well.
    for (auto* c : world.FindComponents<engine::Collider2D>()) EXPECT_FALSE(c->enabled);
    holder.SetActive(false);
    EXPECT_EQ(backdrop.Position(), engine::Vector3(500, 500, 0));
    for (auto* c : world.FindComponents<engine::Collider2D>()) EXPECT_TRUE(c->enabled);
}

}  // namespace
}  // namespace shelltest
