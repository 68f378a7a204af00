// The game manager's lobby in a fresh world: start-up to the title, the pack list's locks and tabs, and the stage list's rows, placement and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/collider.h"
#include "engine/folders.h"
#include "engine/gestures.h"
#include "engine/key_value_store.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"
#include "shell/scene_select_level.h"
#include "shell/scene_select_stage.h"
#include "shell/scene_title.h"
#include "storage/user_storage.h"
#include "time/next_day_checker.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

#include "shell/menu_lobby_fixture.h"

namespace {

namespace fs = std::filesystem;

class MenusTest : public MenuLobbyTest {
protected:
    MenusTest() : MenuLobbyTest({}) {}
    void ClearBeginner(int stages) {
        for (int id = 1; id <= stages; ++id) TableStage::instance().SetStageClear(beginner, id, 3, 5, GameClearResult::perfect);
    }
};

TEST_F(MenusTest, StartsOnTheTitleWithTheBuildsVersionStored) {
    EXPECT_EQ(GameManager::instance(), manager_);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::title);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);
    EXPECT_EQ(UserStorage::BundleVersion(), manager_->bundleVersion);
    EXPECT_EQ(manager_->GetNeededStarCountForLevelOpen(1), 300);
    // The options button leads to the settings.
    ASSERT_NE(Find("btnOption"), nullptr);
    EXPECT_TRUE(Find("btnOption")->GetComponent<engine::Button>()->IsEnabled());
}

TEST_F(MenusTest, TheRunDateIsStoredOnceTheTrustedDateIsKnown) {
    UserStorage::RunTimeYear(1999);
    world_->Run(0.5f);
    EXPECT_EQ(UserStorage::RunTimeYear(), 1999);
    EXPECT_FALSE(NextDayChecker::instance().init);
    NtpDateTime::instance().DateSynchronized = true;
    world_->Run(0.2f);
    EXPECT_EQ(UserStorage::RunTimeYear(), TimeUtil::Year(TimeUtil::Now()));
    EXPECT_EQ(UserStorage::RunTimeDay(), TimeUtil::DayOfYear(TimeUtil::Now()));
    EXPECT_TRUE(NextDayChecker::instance().init);
}

TEST_F(MenusTest, ANewDayCountsAPlayDayAndOpensTheAttendance) {
    UserStorage::Attendance(false);
    const int days = UserStorage::PlayDays();
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::NextDay);
    world_->Tick();
    EXPECT_EQ(UserStorage::PlayDays(), days + 1);
    EXPECT_TRUE(UserStorage::Attendance());
}

// The packs already seen, stored before the start-up runs.
class SeenPacksTest : public MenusTest {
protected:
    SeenPacksTest() { setup_.startAtOnce = false; }
};

TEST_F(SeenPacksTest, AFirstRunCountsEveryPackAsSeen) {
    Begin();
    const std::vector<int> seen = UserStorage::OldModes();
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen.front(), beginner);
    EXPECT_EQ(seen[5], paris);
    EXPECT_EQ(seen.back(), hard_018);
    EXPECT_EQ(UserStorage::BundleVersion(), manager_->bundleVersion);
}

TEST_F(SeenPacksTest, AnUpdateWithoutAStoredListCountsTheOlderPacksOnly) {
    UserStorage::BundleVersion(manager_->bundleVersion + 1);
    Begin();
    const std::vector<int> seen = UserStorage::OldModes();
    ASSERT_EQ(seen.size(), 23u);
    EXPECT_TRUE(UserStorage::IsOldModes(rio));
    EXPECT_TRUE(UserStorage::IsOldModes(hard_009));
    for (ModeType pack : {mexico, moscow, delhi, rome, cairo, sydney, london, singapore, hard_010})
        EXPECT_FALSE(UserStorage::IsOldModes(pack)) << pack;
}

TEST_F(SeenPacksTest, AStoredListIsKept) {
    UserStorage::BundleVersion(manager_->bundleVersion + 1);
    UserStorage::OldModes({beginner, paris});
    Begin();
    EXPECT_EQ(UserStorage::OldModes(), (std::vector<int>{beginner, paris}));
}

TEST_F(MenusTest, ALevelIsLockedWhileTheOpenLevelIsBelowIt) {
    UserStorage::OpenLevel(2);
    Go(SceneType::SelectLevel);
    const auto& buttons = Screen<SceneSelectLevel>(SceneType::SelectLevel).selectButtonsLevel;
    const bool locked[] = {false, false, false, true, true};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(level)]->IsLocked(), locked[level]) << level;
        EXPECT_EQ(buttons[static_cast<std::size_t>(level)]->lockObj->ActiveInHierarchy(), locked[level]) << level;
    }
    // A locked level tells what opens it and goes nowhere.
    buttons[3]->OnClickBTN();
    world_->Run(0.5f);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::lockLevelInfo);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectLevel);
}

TEST_F(MenusTest, AChangeAskedForDuringATransitionIsDroppedNotQueued) {
    // From the pack list, a pack button and the back key both ask for a change; the second
    // asks while the first one's curtain is still falling.
    Go(SceneType::SelectLevel);
    manager_->ChangeToSelectStage(beginner);
    for (int i = 0; i < 3; ++i) world_->Tick();
    ASSERT_EQ(manager_->GetTopPopupType(), PopupType::transition);
    manager_->ChangeTo(SceneType::title);
    manager_->ChangeToGame(1);
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectStage);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);
    EXPECT_FALSE(manager_->IsScreenBlocked());
    // Nothing was kept for later: the screen stays, and the next request goes through.
    world_->Run(2);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectStage);
    manager_->ChangeTo(SceneType::SelectLevel);
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectLevel);
}

TEST_F(MenusTest, EveryOneOfTheFortyPackButtonsHasItsPlateAndName) {
    Go(SceneType::SelectLevel);
    auto& screen = Screen<SceneSelectLevel>(SceneType::SelectLevel);
    std::vector<engine::Ref<ModeSelectButtonBase>> all = screen.selectButtonsLevel;
    for (const auto* more : {&screen.selectButtonsTheme, &screen.selectButtonsHard}) all.insert(all.end(), more->begin(), more->end());
    ASSERT_EQ(all.size(), 40u);
    for (const auto& ref : all) {
        const ModeSelectButtonBase& button = *ref;
        SCOPED_TRACE(button.Object().Name());
        const auto* plate = button.Object().GetComponent<engine::Sprite>();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->picture, manager_->GetPlatePicture(button.stageType));
        EXPECT_TRUE(fs::is_regular_file(fs::path(MAKIJAM_ASSETS_DIR) / plate->picture)) << plate->picture;
        ASSERT_TRUE(button.lblName);
        EXPECT_EQ(button.lblName->text, manager_->GetModeName(button.stageType));
        EXPECT_FALSE(button.lblName->text.empty());
    }
}

TEST_F(MenusTest, TheListOpensOnTheTabOfTheCurrentPack) {
    const std::pair<int, int> cases[] = {{beginner, 0}, {ultimate, 0}, {paris, 1}, {christmas, 1}, {hard_001, 2}, {hard_018, 2}};
    for (const auto& [pack, tab] : cases) {
        UserStorage::CurStageType(pack);
        Go(SceneType::SelectLevel);
        EXPECT_EQ(Screen<SceneSelectLevel>(SceneType::SelectLevel).tabView->CurrentTab(), tab) << pack;
        Go(SceneType::title);
    }
}

TEST_F(MenusTest, ABoughtPackOpensItsStageList) {
    auto& screen = Screen<SceneSelectLevel>(SceneType::SelectLevel);
    Go(SceneType::SelectLevel);
    ModeSelectButtonBase& seoulButton = *screen.selectButtonsTheme[1];
    ASSERT_EQ(seoulButton.stageType, seoul);
    EXPECT_TRUE(seoulButton.IsLocked());
    UserStorage::PurchasedStage({seoul});
    EXPECT_FALSE(seoulButton.IsLocked());
    seoulButton.OnClickBTN();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectStage);
    EXPECT_EQ(GlobalData::CurStageType(), seoul);
    EXPECT_EQ(UserStorage::CurStageType(), seoul);
}

TEST_F(MenusTest, TheStageListShowsTheNextStageToPlayAndReopensWhereItWasLeft) {
    ClearBeginner(42);
    manager_->ChangeToSelectStage(beginner);
    world_->Run(1);
    StageScrollView& list = *Screen<SceneSelectStage>(SceneType::SelectStage).scrollView;
    // Five to a row: stage 43 is in the row that starts with 41, scrolled fully into view.
    EXPECT_EQ(list.GetDataIdCenterOn(), 41);
    EXPECT_TRUE(list.IsItemShownPerfectly(41));
    EXPECT_FALSE(list.IsItemShownPerfectly(1));
    ASSERT_NE(Find("btnStage_43"), nullptr);
    EXPECT_TRUE(Find("btnStage_43")->GetComponent<StageButton>()->IsRecentStage());
    EXPECT_TRUE(Find("btnStage_42")->GetComponent<StageButton>()->isClear);
    EXPECT_TRUE(Find("btnStage_44")->GetComponent<StageButton>()->isLock);
    EXPECT_GT(list.GetScrollbarValue(), 0.0f);
    EXPECT_LT(list.GetScrollbarValue(), 0.5f);
    // Only the rows the window needs are made.
    EXPECT_LE(list.itemList.size(), 10u);

    // Further down by hand, away and back: the list reopens where it was left and then
    // shifts just enough to bring the next stage's row back in, from below the window's top
    // this time, so it stays further down than on the first visit.
    const engine::Vector3 firstVisit = list.GetScrollViewPos();
    list.MoveDirectly(firstVisit + engine::Vector3{0, 2000, 0});
    const engine::Vector3 left = list.GetScrollViewPos();
    ASSERT_FALSE(list.IsItemShownPerfectly(41));
    Go(SceneType::SelectLevel);
    manager_->ChangeToSelectStage(beginner);
    for (int frame = 0; frame < 120 && manager_->GetCurSceneType() != SceneType::SelectStage; ++frame) world_->Tick();
    EXPECT_FLOAT_EQ(list.GetScrollViewPos().y, left.y);
    world_->Run(1);
    EXPECT_TRUE(list.IsItemShownPerfectly(41));
    EXPECT_LT(list.GetScrollViewPos().y, left.y);
    EXPECT_GT(list.GetScrollViewPos().y, firstVisit.y);
    EXPECT_EQ(Find("btnStage_1"), nullptr);
}

TEST_F(MenusTest, TheStageListsButtonsAreDrawnInsideItsWindow) {
    manager_->ChangeToSelectStage(beginner);
    world_->Run(1);
    engine::WidgetLayer& layer = engine::WidgetLayer::For(*world_);
    layer.Collect(*world_);
    std::vector<std::string> drawn;
    for (const engine::WidgetLayer::Item& item : layer.Items()) {
        const engine::SceneObject& o = item.widget->Object();
        const engine::SceneObject* button = o.Parent();
        if (o.Name().starts_with("btnStage_"))
            button = &o;
        else if (!button || !button->Name().starts_with("btnStage_"))
            continue;
        if (item.placement.color.a == 0 || !item.clipped) continue;
        const engine::ScreenRect& r = item.placement.rect;
        const bool inside = r.x + r.w > item.clip.x && r.x < item.clip.x + item.clip.w && r.y + r.h > item.clip.y &&
                            r.y < item.clip.y + item.clip.h;
        if (inside) drawn.push_back(button->Name() + "/" + (button == &o ? "face" : o.Name()));
    }
    // The first rows show their faces and numbers; a row's own box never hides them.
    for (const char* part : {"btnStage_1/face", "btnStage_1/lblStage", "btnStage_5/face", "btnStage_6/lblStage"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), part), drawn.end()) << part;
}

TEST_F(MenusTest, TheStageListFollowsEveryDragWhereverItStarts) {
    manager_->ChangeToSelectStage(beginner);
    world_->Run(1);
    engine::Gestures& finger = world_->GetGestures();
    const engine::SceneObject& content = *Find("StageScrollView");
    // A finger drawn up from near the window's bottom, once thrown and then twice held: the
    // content has moved away from where it started by the time of the later drags.
    auto drag = [&](bool fling) {
        const engine::Vector2 from{540, 1500}, to{540, 1100};
        finger.PointerDown(from);
        world_->Tick();
        const int steps = fling ? 9 : 18;
        for (int i = 1; i <= steps; ++i) {
            finger.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            world_->Tick();
        }
        if (!fling)
            for (int i = 0; i < 3; ++i) world_->Tick();
        finger.PointerUp(to);
        world_->Tick();
        world_->Run(fling ? 3 : 1);
    };
    float at = content.LocalPosition().y;
    for (bool fling : {true, false, false, false}) {
        drag(fling);
        const float now = content.LocalPosition().y;
        EXPECT_GT(now - at, 300) << (fling ? "fling" : "drag") << " from " << at;
        at = now;
    }
}

TEST_F(MenusTest, AStageScrolledOutOfTheWindowCannotBeTappedThroughTheHeader) {
    // As in the game, the widget layer gives the touch areas their depths every frame.
    engine::WidgetLayer::For(*world_).Attach(*world_, nullptr);
    manager_->ChangeToSelectStage(beginner);
    world_->Run(1);
    engine::Gestures& finger = world_->GetGestures();
    auto tap = [&](engine::Vector2 at) {
        finger.PointerDown(at);
        world_->Tick();
        finger.PointerUp(at);
        world_->Tick();
        world_->Run(1);
    };
    // Up by half a row: stage 1 (open) is partly behind the window's top edge.
    const engine::Vector2 from{540, 1500}, to{540, 1400};
    finger.PointerDown(from);
    world_->Tick();
    for (int i = 1; i <= 15; ++i) {
        finger.PointerMove(from + (to - from) * (static_cast<float>(i) / 15));
        world_->Tick();
    }
    for (int i = 0; i < 3; ++i) world_->Tick();
    finger.PointerUp(to);
    world_->Run(1);
    const engine::SceneObject& stage1 = *Find("btnStage_1");
    const float windowTop = engine::Screen::kLogicalHeight / 2 - (Screen<SceneSelectStage>(SceneType::SelectStage)
                                                                      .scrollView->scrollView->GetPanel()->WorldCorners()[1].y);
    const float centre = engine::Screen::kLogicalHeight / 2 - stage1.Position().y;
    ASSERT_LT(centre, windowTop);  // its middle is hidden
    auto onStage1 = [&](float y) {
        const engine::Collider2D* picked = finger.Pick({540 - 366, y});
        return picked && picked->Object().Name() == "btnStage_1";
    };
    float lowest = windowTop;  // how far down its touch area reaches into the window
    while (onStage1(lowest + 1)) ++lowest;
    ASSERT_GT(lowest, windowTop + 4) << "stage 1's lower edge should show in the window";
    const engine::Vector2 hidden{540 - 366, windowTop - 20}, shown{540 - 366, (windowTop + lowest) / 2};
    ASSERT_TRUE(onStage1(hidden.y));
    tap(hidden);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectStage);
    tap(shown);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::Game);
}

TEST_F(MenusTest, OnlyAnOpenStageEntersTheGame) {
    manager_->ChangeToSelectStage(beginner);
    world_->Run(1);
    Find("btnStage_2")->GetComponent<engine::Button>()->onClick();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::SelectStage);
    Find("btnStage_1")->GetComponent<engine::Button>()->onClick();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::Game);
    EXPECT_EQ(GlobalData::CurStageID(), 1);
    // Pausing asks the stage controller for its pause popup.
    manager_->OpenPausePanel();
    world_->Run(0.5f);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::pause);
}

}  // namespace

// The splash has the title's art made while it shows; a picture the title gains and the
// list misses would be rasterised on the title's first frame instead.
TEST_F(MenusTest, TheTitlesArtIsTheSplashsOwnTheListedOrThePlayers) {
    engine::SceneObject* title = Find("SceneTitle");
    ASSERT_NE(title, nullptr);
    std::vector<std::string> known = SceneTitle::StartUpPictures();
    known.insert(known.end(), {UiStyle::kBackgroundPicture, UiStyle::kLogoPicture});
    const BlockPrefab look = manager_->playerInfos.GetPlayerLook(UserStorage::CurPlayer());
    known.insert(known.end(), look.pictures.begin(), look.pictures.end());
    known.insert(known.end(), {look.openEyes, look.closedEyes});
    const std::vector<std::string> shown = engine::WidgetLayer::PicturesUnder({title});
    EXPECT_GT(shown.size(), 10u);
    for (const std::string& picture : shown)
        EXPECT_NE(std::find(known.begin(), known.end(), picture), known.end()) << picture << " is not made ahead";
}
