// Sushi characters in the real lobby over a real preference file: what a fresh install owns, new characters queued and presented, the queue across a restart, the locked-character popup's gauge, purchase and coin video, and the clear panel's offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/player_infos.h"
#include "engine/application.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/panel_notice.h"
#include "kit/popup_control.h"
#include "platform/heyzap_control.h"
#include "platform/scripted_ad_sdk.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/panel_lock_player_info.h"
#include "rewards/panel_player_reward.h"
#include "rewards/player_get_checker.h"
#include "rewards/reward_ad_button.h"
#include "shell/game_manager.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"

namespace {

namespace fs = std::filesystem;
using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;
using Info = PlayerInfos::PlayerFixableInfo;
using Type = PlayerGetType;

// A row of a small character table: character number id + 1.
Info Row(int id, Type type, int value = 0) {
    Info row;
    row.sprite = fmt::format("Sushi_{:02}", id + 1);
    row.getType = type;
    row.getValue = value;
    row.sortNum = id;
    row.id = id;
    return row;
}

// A fresh data folder and preference file per test, the game's texts in English; Restart
// keeps the folder and the file, as after quitting.
class Characters : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-characters-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_);
        ASSERT_TRUE(texts_.LoadFromAssets());
        ASSERT_TRUE(texts_.AddFromAssets("localization/game.tsv"));
    }
    void TearDown() override {
        if (world_) HeyzapControl::instance().SetSdk(nullptr);
        world_.reset();
        store_.reset();
        fs::remove_all(dir_);
    }
    // The lobby with this character table, started up but left without a screen.
    void Open(std::vector<Info> rows) {
        manager_ = nullptr;
        world_.reset();
        store_.reset();
        store_ = engine::OpenPreferenceStore();
        world_ = std::make_unique<engine::World>();
        UserStorage::SetLocalization(&texts_);
        manager_ = &GameManager::Build(*world_, {store_.get(), nullptr, &texts_, &application_});
        manager_->playerInfos.playerFixableInfos = std::move(rows);
        manager_->Init();
        EventBus::Subscribe(Marlo::EventBusSystem::ParamHandler<GameEventType>{
            Marlo::EventBusSystem::HandlerIdentity{.receiver = this}, [this](GameEventType e, const EventParam& p) {
                if (e == GameEventType::GetMyPlayer || e == GameEventType::GetPlayerByCoin || e == GameEventType::ChangePlayer ||
                    e == GameEventType::CLICK_AD || e == GameEventType::AD_END)
                    events_.push_back(std::string(EnumName(e)) + (p.HasValue() ? " " + p.Text() : ""));
            }});
        EventBus::Subscribe(Marlo::EventBusSystem::Handler<GameEventType>{
            Marlo::EventBusSystem::HandlerIdentity{.receiver = this}, [this](GameEventType e) {
                if (e == GameEventType::ChangePlayer) events_.push_back("ChangePlayer");
            }});
    }

    PanelPlayerReward* Reward() { return manager_->GetOpeningPopup<PanelPlayerReward>(PopupType::playerReward); }
    PanelLockPlayerInfo* Lock() { return manager_->GetOpeningPopup<PanelLockPlayerInfo>(PopupType::lockPlayerInfo); }
    // The reward popup open on id, then closed by one of its buttons and its tween played out.
    void Dismiss(int id, bool ok = false) {
        PanelPlayerReward* reward = Reward();
        ASSERT_NE(reward, nullptr) << "no new-character popup for " << id;
        EXPECT_EQ(reward->playerID, id);
        (ok ? reward->btnOK : reward->btnClose)->onClick();
        world_->Run(0.5f);
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& part) {
        return part && part->Object().ActiveInHierarchy();
    }

    fs::path dir_;
    engine::Localization texts_;
    engine::Application application_{engine::Application::UrlOpener::RecordOnly};
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::World> world_;
    GameManager* manager_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(Characters, AFreshInstallOwnsExactlyTheStartingCharactersAndPlaysTheFirst) {
    const std::vector<Info> rows = {Row(0, Type::none), Row(1, Type::playGames, 1), Row(2, Type::none)};
    Open(rows);
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 2}));
    EXPECT_EQ(UserStorage::CurPlayer(), 0);
    EXPECT_EQ(UserStorage::PlayerRewardTotalCount(), 0);
    EXPECT_TRUE(UserStorage::PlayerGetQueue().empty());
    Open(rows);  // the next run adds nothing
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 2}));
}

TEST_F(Characters, TwoEarnedAtOneCheckArePresentedOneAfterTheOtherInIdOrder) {
    Open({Row(0, Type::none), Row(1, Type::stars, 3), Row(2, Type::playGames, 1), Row(3, Type::hintUseTimes, 9)});
    UserStorage::TotalPlayingGames(1);
    UserStorage::TotalStar(3);
    events_.clear();
    std::vector<int> ended;
    manager_->OpenPanel_NewPlayer([&ended](int count) { ended.push_back(count); });

    // The first is granted as it is shown, and leaves the stored queue in the same step.
    ASSERT_NE(Reward(), nullptr);
    EXPECT_EQ(Reward()->playerID, 1);
    EXPECT_EQ(Reward()->lblCondition->text, "Collect 3 stars");
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(UserStorage::PlayerGetQueue(), std::vector<int>{2});
    EXPECT_TRUE(ended.empty());
    Dismiss(1);
    EXPECT_TRUE(ended.empty());
    Dismiss(2);
    EXPECT_EQ(ended, std::vector<int>{2});
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(UserStorage::PlayerRewardTotalCount(), 2);
    EXPECT_EQ(events_, (std::vector<std::string>{"GetMyPlayer 2", "GetMyPlayer 3"}));
    EXPECT_EQ(manager_->playerGetChecker->curScheduleIndex, -1);

    // Nothing new: the next check ends at once with 0.
    manager_->OpenPanel_NewPlayer([&ended](int count) { ended.push_back(count); });
    EXPECT_EQ(ended, (std::vector<int>{2, 0}));
    EXPECT_EQ(Reward(), nullptr);
}

TEST_F(Characters, OwnedCountThresholdsCountTheCharactersEarnedAtTheSameCheckButNotEachOther) {
    Open({Row(0, Type::none), Row(1, Type::none), Row(2, Type::none), Row(3, Type::playGames, 1), Row(4, Type::stars, 1),
          Row(5, Type::myPlayerNum, 5), Row(6, Type::myPlayerNum, 6)});
    UserStorage::TotalPlayingGames(1);
    UserStorage::TotalStar(1);
    int count = -1;
    manager_->OpenPanel_NewPlayer([&count](int n) { count = n; });
    for (int id : {3, 4, 5}) Dismiss(id);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Six are owned now: the last comes with the next check.
    manager_->OpenPanel_NewPlayer([&count](int n) { count = n; });
    Dismiss(6);
    EXPECT_EQ(count, 1);
}

TEST_F(Characters, ACharacterQueuedWhenTheGameStoppedIsPresentedAtTheTitleOfTheNextRun) {
    const std::vector<Info> rows = {Row(0, Type::none), Row(1, Type::playGames, 1), Row(2, Type::stars, 1)};
    Open(rows);
    UserStorage::TotalPlayingGames(1);
    UserStorage::TotalStar(1);
    manager_->OpenPanel_NewPlayer([](int) {});
    ASSERT_NE(Reward(), nullptr);

    // Quit while the first is on screen: it is kept, the second still waits on disk.
    Open(rows);
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(UserStorage::PlayerGetQueue(), std::vector<int>{2});
    manager_->Start();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::title);
    Dismiss(2);
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(UserStorage::PlayerGetQueue().empty());
    EXPECT_EQ(UserStorage::PlayerRewardTotalCount(), 2);
}

TEST_F(Characters, CharactersLeftQueuedByAnEarlierRunComeFirstAndAreCounted) {
    const std::vector<Info> rows = {Row(0, Type::none), Row(1, Type::playGames, 1), Row(2, Type::hintUseTimes, 1),
                                    Row(3, Type::stars, 1)};
    Open(rows);
    UserStorage::TotalPlayingGames(1);
    UserStorage::PushPlayerQueue(1);  // earned, and the run stopped before presenting it
    UserStorage::PushPlayerQueue(7);  // left by a longer table than this one: never presented
    Open(rows);
    UserStorage::HintUseTimes(1);
    UserStorage::TotalStar(1);
    int count = -1;
    manager_->OpenPanel_NewPlayer([&count](int n) { count = n; });
    for (int id : {1, 2, 3}) Dismiss(id);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(UserStorage::PlayerGetQueue().empty());
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Characters, OkPlaysWithTheNewCharacterAndCloseOnlyCloses) {
    Open({Row(0, Type::none), Row(1, Type::playGames, 1), Row(2, Type::stars, 1)});
    UserStorage::TotalPlayingGames(1);
    UserStorage::TotalStar(1);
    manager_->OpenPanel_NewPlayer([](int) {});
    events_.clear();
    Dismiss(1, true);
    EXPECT_EQ(UserStorage::CurPlayer(), 1);
    // The player block was made afresh; the next popup has granted its character.
    EXPECT_EQ(events_, (std::vector<std::string>{"ChangePlayer", "GetMyPlayer 3"}));
    Dismiss(2, false);
    EXPECT_EQ(UserStorage::CurPlayer(), 1);
    EXPECT_TRUE(UserStorage::HasPlayer(2));
    EXPECT_EQ(events_, (std::vector<std::string>{"ChangePlayer", "GetMyPlayer 3"}));
}

TEST_F(Characters, TheGaugeTurnsGreenExactlyWhenTheValueReachesTheThreshold) {
    Open({Row(0, Type::none), Row(1, Type::stars, 30)});
    struct Case {
        int stars;
        const char* state;
        engine::Color colour;
    };
    for (const Case& c : {Case{0, "(0 / 30)", PanelLockPlayerInfo::GAUGE_COLOR_NORMAL},
                          Case{29, "(29 / 30)", PanelLockPlayerInfo::GAUGE_COLOR_NORMAL},
                          Case{30, "(30 / 30)", PanelLockPlayerInfo::GAUGE_COLOR_FULL},
                          Case{31, "(31 / 30)", PanelLockPlayerInfo::GAUGE_COLOR_FULL}}) {
        SCOPED_TRACE(c.stars);
        UserStorage::TotalStar(c.stars);
        manager_->OpenPanel_LockPlayerInfo(1);
        PanelLockPlayerInfo* lock = Lock();
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(Shown(lock->modeNormal));
        EXPECT_FALSE(Shown(lock->modeCoin));
        EXPECT_EQ(lock->lblCondition->text, "Collect 30 stars");
        EXPECT_EQ(lock->lblConditionState->text, c.state);
        EXPECT_EQ(lock->conditionBar->foreground->GetColor(), c.colour);
        EXPECT_TRUE(lock->texture->EyesClosed());
        manager_->ClosePopupWithoutTween(PopupType::lockPlayerInfo);
    }
}

TEST_F(Characters, BuyingTakesExactlyThePriceAndIsOfferedOnlyWhenTheCoinsCoverIt) {
    Open({Row(0, Type::none), Row(1, Type::onlyCoin, 300)});
    ASSERT_TRUE(Wallet::Credit(Wallet::Kind::coin, 299, Wallet::Reason::rewardPopup));
    manager_->OpenPanel_LockPlayerInfo(1);
    PanelLockPlayerInfo& lock = *Lock();
    EXPECT_TRUE(Shown(lock.modeCoin));
    EXPECT_FALSE(Shown(lock.modeNormal));
    EXPECT_FALSE(Shown(lock.btnBuy));
    EXPECT_TRUE(Shown(lock.buyOff));
    EXPECT_EQ(lock.lblCondition->text, "Unlock for 300 coins");
    EXPECT_EQ(lock.conditionBar->foreground->GetColor(), PanelLockPlayerInfo::GAUGE_COLOR_NORMAL);

    // A purchase the coins do not cover changes nothing; the inactive look says why.
    lock.OnClick_Buy();
    EXPECT_EQ(UserStorage::Coin(), 299);
    EXPECT_FALSE(UserStorage::HasPlayer(1));
    EXPECT_EQ(Reward(), nullptr);
    lock.buyOff->onClick();
    auto* notice = manager_->GetOpeningPopup<PanelNotice>(PopupType::notice);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->lblMessage->text, "Not enough coins yet. Missing: 1");
    manager_->ClosePopupWithoutTween(PopupType::notice);

    // One coin more while the popup is open: it redraws itself.
    ASSERT_TRUE(Wallet::Credit(Wallet::Kind::coin, 1, Wallet::Reason::rewardPopup));
    EXPECT_TRUE(Shown(lock.btnBuy));
    EXPECT_FALSE(Shown(lock.buyOff));
    EXPECT_EQ(lock.lblConditionState->text, "(300 / 300)");
    EXPECT_EQ(lock.conditionBar->foreground->GetColor(), PanelLockPlayerInfo::GAUGE_COLOR_FULL);

    events_.clear();
    lock.btnBuy->onClick();
    EXPECT_EQ(UserStorage::Coin(), 0);
    EXPECT_TRUE(UserStorage::HasPlayer(1));
    EXPECT_EQ(UserStorage::PlayerRewardTotalCount(), 1);
    world_->Run(0.5f);
    EXPECT_EQ(Lock(), nullptr);
    EXPECT_EQ(events_, std::vector<std::string>{"GetMyPlayer 2"});  // the purchase is told once its popup closes
    Dismiss(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"GetMyPlayer 2", "GetPlayerByCoin 1"}));

    // Owned now: a second purchase takes nothing.
    ASSERT_TRUE(Wallet::Credit(Wallet::Kind::coin, 500, Wallet::Reason::rewardPopup));
    manager_->OpenPanel_LockPlayerInfo(1);
    Lock()->OnClick_Buy();
    EXPECT_EQ(UserStorage::Coin(), 500);
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1}));
}

TEST_F(Characters, TheCoinVideoCountsDownAndGoesAtZero) {
    ScriptedAdSdk sdk;
    Open({Row(0, Type::none), Row(1, Type::onlyCoin, 300)});
    HeyzapControl::instance().SetSdk(&sdk);
    HeyzapControl::instance().SetApplication(&application_);
    HeyzapControl::instance().Init();
    UserStorage::AdCountForCoin(2);
    manager_->OpenPanel_LockPlayerInfo(1);
    PanelLockPlayerInfo& lock = *Lock();
    EXPECT_EQ(lock.lblAdCount->text, "2 left today");
    events_.clear();

    auto watch = [&] {
        ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
        world_->Run(0.6f);  // the offer has seen the loaded video
        RewardAdButton& video = *lock.btnReward;
        ASSERT_TRUE(Shown(lock.btnReward));
        ASSERT_TRUE(video.IsActiveShown());
        video.onButtonCoin->onClick();
        world_->Run(0.2f);
        ScriptedAdSdk::Ad& ad = sdk.Latest();
        ad.Watched();
        world_->Run(0.5f);
        ASSERT_NE(manager_->GetOpeningPopup<PanelHintStageReward>(PopupType::hintStageReward), nullptr);
        for (int frame = 0; frame < 600 && manager_->popupControl->IsOpen(PopupType::hintStageReward); ++frame) world_->Tick();
        ASSERT_FALSE(manager_->popupControl->IsOpen(PopupType::hintStageReward));
    };
    watch();
    EXPECT_EQ(UserStorage::Coin(), 25);  // the first coin reward of an installation
    EXPECT_EQ(UserStorage::AdCountForCoin(), 1);
    EXPECT_EQ(lock.lblAdCount->text, "1 left today");
    EXPECT_EQ(events_, (std::vector<std::string>{"CLICK_AD playerPurchase_Coin", "AD_END playerPurchase_Coin"}));
    watch();
    EXPECT_EQ(UserStorage::AdCountForCoin(), 0);
    EXPECT_EQ(lock.lblAdCount->text, "0 left today");
    EXPECT_FALSE(Shown(lock.btnReward));
    EXPECT_GT(UserStorage::Coin(), 25);

    // A count below zero shows as zero.
    UserStorage::AdCountForCoin(-3);
    lock.Refresh();
    EXPECT_EQ(lock.lblAdCount->text, "0 left today");
    EXPECT_FALSE(Shown(lock.btnReward));
}

TEST_F(Characters, TheFifthClearPanelOffersAnAffordableCoinCharacterThatOpensItsPopup) {
    Open({Row(0, Type::none), Row(1, Type::onlyCoin, 300), Row(2, Type::onlyCoin, 5000), Row(3, Type::stars, 10)});
    ASSERT_TRUE(Wallet::Credit(Wallet::Kind::coin, 400, Wallet::Reason::rewardPopup));
    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        auto* panel = manager_->OpenPopup<PanelClear>(PopupType::clear);
        ASSERT_NE(panel, nullptr);
        panel->Set(12, 3, 3, GameClearResult::perfect, true, [] {}, [] {}, [] {}, [] {});
        EXPECT_EQ(Shown(panel->btnBuyPlayer), opening == 5);
        EXPECT_EQ(Shown(panel->btnReward), opening != 5);
        if (opening < 5) {
            manager_->ClosePopupWithoutTween(PopupType::clear);
            continue;
        }
        EXPECT_EQ(panel->offeredPlayer, 1);
        EXPECT_EQ(panel->textureBuyablePlayer->picture, BlockThemeInfos::GetPlayerPrefab(1).pictures.front());
        panel->OnClick_ActSkip();
        panel->btnBuyPlayer->onClick();
        ASSERT_NE(Lock(), nullptr);
        EXPECT_EQ(Lock()->playerID, 1);
        EXPECT_TRUE(Shown(Lock()->btnBuy));
    }
}

}  // namespace
