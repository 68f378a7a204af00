// The game manager over a real preference file: the start-up's version and pack checks, level opening, the clear chain's order, the day rollover and the cloud notices.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/global_data.h"
#include "kit/scene_base.h"
#include "shell/scene_changer.h"
#include "catalogue/table_stage.h"
#include "engine/application.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/widgets/label.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "kit/event_bus.h"
#include "kit/panel_notice.h"
#include "kit/popup_control.h"
#include "rewards/panel_levelup.h"
#include "shell/catalogue_ahead.h"
#include "shell/game_manager.h"
#include "storage/user_storage.h"
#include "time/next_day_checker.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

namespace {

namespace fs = std::filesystem;

// A fresh world, store file and data folder per test; Restart keeps the folder and the file.
class ManagerTest : public ::testing::Test {
protected:
    // The order matters: the leftover folder goes first and the data folder is set before Open,
    // because the preference store is opened from that folder. Nothing is started here, so a test
    // can still write preferences that the start-up will find.
    void SetUp() override {
        // The process id and the test's name together keep the folders apart when several test
        // processes run at the same time.
        dir_ = fs::temp_directory_path() /
               ("makijam-manager-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_);
        // The sink captures this, so it must be taken out again before the fixture goes; TearDown
        // puts the previous one back.
        previousSink_ = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
        Open();
    }
    // Takes down in reverse order of use: the world goes before the store, since the manager in it
    // was built with a bare pointer to that store, and the folder is removed once nothing holds
    // its files.
    void TearDown() override {
        world_.reset();
        store_.reset();
        engine::SetLogSink(previousSink_);
        fs::remove_all(dir_);
    }
    // Opens the store first because Build takes its raw pointer. The manager is built but not
    // started, which leaves a gap for seeding preferences.
    void Open() {
        store_ = engine::OpenPreferenceStore();
        world_ = std::make_unique<engine::World>();
        manager_ = &GameManager::Build(*world_, {store_.get(), nullptr, nullptr, &application_});
    }
    // Runs one second of world time after the manager's own start, so that work spread over frames
    // is done before the test looks.
    void Start() {
        manager_->Start();
        world_->Run(1);
    }
    // The same data folder and store file in a new world, as after quitting.
    void Restart() {
        world_.reset();
        store_.reset();
        // Without this, Logged would still find lines of the run before, and a second run could
        // not be shown to have left the catalogue alone.
        log_.clear();
        Open();
    }
    // Compares whole lines, so a line that merely contains the text does not count.
    bool Logged(const std::string& line) const {
        for (const std::string& l : log_)
            if (l == line) return true;
        return false;
    }
    // Gives a placeholder when no notice is open or its label is unset, so a failing comparison
    // prints a readable text instead of crashing on a null pointer.
    std::string NoticeText() {
        auto* notice = manager_->GetOpeningPopup<PanelNotice>(PopupType::notice);
        return notice && notice->lblMessage ? notice->lblMessage->text : std::string("(no notice)");
    }

    fs::path dir_;
    // Lives through Restart, unlike the world and the store, so a network state set on it carries
    // over to the next world.
    engine::Application application_{engine::Application::UrlOpener::RecordOnly};
    // Declared before the world, so that even without TearDown's resets the world would be
    // destroyed first.
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::World> world_;
    // Borrowed from the current world: it dangles from world_.reset() until Open, or the test
    // itself, builds the next manager.
    GameManager* manager_ = nullptr;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

// The log line that stands as evidence that the start-up replaced the catalogue's working copy. It
// must match the logged text exactly.
constexpr const char* kDeleteLine = "SQLiteUtil.DeleteDataFile - before delete: puzzles.db";

TEST_F(ManagerTest, TheBundleVersionIsABuildSettingThatIsNeverZero) {
    EXPECT_EQ(manager_->bundleVersion, MAKIJAM_BUNDLE_VERSION);
    EXPECT_NE(manager_->bundleVersion, 0);
}

// What the start-up does with the version and the list of packs stored by the run before.
struct VersionCase {
    const char* name;
    int storedVersionOffset;  // from the build's version; kNone: nothing stored
    // Empty means that no list is stored at all, not that an empty one is.
    std::vector<int> storedOldModes;
    bool catalogueAfresh;
    // The length of the stored list after the start. It is 0 for an unchanged version, because
    // that path writes no list and the test has cleared the store.
    std::size_t seenPacks;
};
// A marker far outside the offsets in use, 0 and 1, so it cannot be mistaken for a real difference
// between versions.
constexpr int kNone = 1 << 20;

TEST_F(ManagerTest, TheStoredVersionDecidesTheCatalogueCopyAndThePacksSeen) {
    const std::vector<VersionCase> cases = {
        {"first run", kNone, {}, true, 40},
        {"same version", 0, {}, false, 0},
        {"update from a build without a list", 1, {}, true, 23},
        {"update with a stored list", 1, {beginner, paris}, true, 2},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart keeps the store file, so the values of the row before are still there until
        // Clear empties them. Seeding has to come after both.
        Restart();
        UserStorage::Clear();
        // Offset 1 stores a version above the build's own, and the case still counts as an update:
        // what decides is that the two differ, not which is larger.
        if (c.storedVersionOffset != kNone) UserStorage::BundleVersion(manager_->bundleVersion + c.storedVersionOffset);
        if (!c.storedOldModes.empty()) UserStorage::OldModes(c.storedOldModes);
        Start();
        EXPECT_EQ(Logged(kDeleteLine), c.catalogueAfresh);
        EXPECT_EQ(UserStorage::OldModes().size(), c.seenPacks);
        EXPECT_EQ(UserStorage::BundleVersion(), manager_->bundleVersion);
        // Holds for each row, so the catalogue is readable whether its copy was made afresh or
        // kept.
        EXPECT_GT(manager_->catalogue.GetEndStageID(beginner), 0);
    }
}

TEST_F(ManagerTest, AnUpdateCountsExactlyTheOlderPacksAsSeen) {
    UserStorage::BundleVersion(manager_->bundleVersion + 1);
    Start();
    // The comparison covers the order as well as the members: 14 named packs, then nine numbered
    // ones, which makes the 23 of the table above.
    std::vector<int> expected = {beginner, advanced, master, super, ultimate, paris, seoul, newYork, beijing, munich,
                                 halloween, bangkok, christmas, rio};
    // Relies on the numbered packs having consecutive values: i runs from 0 to 8, so the last one
    // added is hard_001 + 8.
    for (int i = 0; i < 9; ++i) expected.push_back(hard_001 + i);
    EXPECT_EQ(UserStorage::OldModes(), expected);
}

TEST_F(ManagerTest, AFirstRunStoresItsVersionAndTheNextRunKeepsTheCatalogue) {
    Start();
    EXPECT_TRUE(Logged(kDeleteLine));
    ASSERT_EQ(UserStorage::OldModes().size(), 40u);
    EXPECT_EQ(UserStorage::OldModes().back(), hard_018);
    // A value written by play, to show that the second start leaves the player's packs in the
    // store as they were.
    UserStorage::AddStageType(paris);
    Restart();
    Start();
    EXPECT_FALSE(Logged(kDeleteLine));
    EXPECT_EQ(UserStorage::BundleVersion(), manager_->bundleVersion);
    EXPECT_TRUE(UserStorage::HasStage(paris));
}

TEST_F(ManagerTest, WithTheLastLevelOpenNoLevelIsAttempted) {
    Start();
    // Levels count from 0 for beginner to 4 for ultimate, so 4 leaves none to open. Master stays
    // locked in the stage table, a mismatch made on purpose: an attempt to open levels could show
    // up as that lock being gone.
    UserStorage::OpenLevel(4);
    UserStorage::TotalStar(5000);
    ASSERT_TRUE(TableStage::instance().IsLocked(master, manager_->catalogue.GetStartStageId(master)));
    int ended = 0;
    // The callback has to run inside the call, as no frame passes before the count is checked.
    manager_->HandleLevelOpen([&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(TableStage::instance().IsLocked(master, manager_->catalogue.GetStartStageId(master)));
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);
}

TEST_F(ManagerTest, BelowTheFirstThresholdTheLevelStepGoesOnAtOnce) {
    Start();
    // One star short of the first threshold, the largest count that must still open nothing.
    UserStorage::TotalStar(manager_->GetNeededStarCountForLevelOpen(1) - 1);
    int ended = 0;
    manager_->HandleLevelOpen([&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(UserStorage::OpenLevel(), 0);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);
}

TEST_F(ManagerTest, PassingTwoThresholdsOpensBothLevelsAndOnePopupForTheHigher) {
    Start();
    // Exactly the second threshold, which shows that reaching the number is enough and that the
    // first level is opened on the way. Advanced is level 1 and master level 2, while super, level
    // 3, must stay locked.
    UserStorage::TotalStar(manager_->GetNeededStarCountForLevelOpen(2));
    int ended = 0;
    manager_->HandleLevelOpen([&] { ++ended; });
    EXPECT_EQ(UserStorage::OpenLevel(), 2);
    for (ModeType level : {advanced, master})
        EXPECT_FALSE(TableStage::instance().IsLocked(level, manager_->catalogue.GetStartStageId(level))) << level;
    EXPECT_TRUE(TableStage::instance().IsLocked(super, manager_->catalogue.GetStartStageId(super)));
    // Asserted rather than expected, because the next line dereferences the popup and would crash
    // without it.
    ASSERT_EQ(manager_->GetTopPopupType(), PopupType::levelUp);
    auto& popup = (*manager_->GetOpeningPopup<PanelLevelup>(PopupType::levelUp));
    EXPECT_EQ(popup.lblDesc->text, "QB_UI_0013");  // no texts in this world: the key shows
    // Of the five level pictures just the one at index 2, the higher of the two opened levels, may
    // be active.
    for (int level = 0; level < 5; ++level) EXPECT_EQ(popup.levelImages[level]->Object().ActiveSelf(), level == 2) << level;
    // With a popup open the chain waits: the callback is held until the popup closes, unlike the
    // two tests above, where it runs at once.
    EXPECT_EQ(ended, 0);
    manager_->ClosePopupWithoutTween(PopupType::levelUp);
    EXPECT_EQ(ended, 1);
}

// The stage controller's three steps, held until the test lets them go on.
class HeldController : public GameController {
public:
    // Has to be set before the chain starts, since the overrides write through it without a check.
    std::vector<std::string>* journal = nullptr;
    // Empty until their step has been reached; calling one earlier would throw
    // std::bad_function_call.
    std::function<void()> reward, clear;
    // Keeps onEnd instead of calling it, so the chain stands still here until the test runs the
    // stored function.
    void HandleRewardStageClearAct(std::function<void()> onEnd) override {
        journal->push_back("reward");
        reward = std::move(onEnd);
    }
    void OpenClearPopup(std::function<void()> onEnd) override {
        journal->push_back("clear popup");
        clear = std::move(onEnd);
    }
    // Has no callback to hold, so it is journalled the moment the chain gets to it.
    void SetResultUI() override { journal->push_back("result"); }
};

TEST_F(ManagerTest, TheClearChainRunsItsStepsInOrderEachAfterTheOneBefore) {
    Start();
    std::vector<std::string> journal;
    auto& held = world_->CreateObject("Held")->AddComponent<HeldController>();
    held.journal = &journal;
    // The real controller is put back at the end, because the journal is a local of this test
    // while the held controller stays in the world until TearDown; a later call to it would write
    // through a dangling pointer.
    GameController* real = manager_->gameController;
    manager_->gameController = &held;
    manager_->HandleClearStage(GameClearResult::perfect);
    EXPECT_EQ(journal, (std::vector<std::string>{"reward"}));
    held.reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"reward", "clear popup"}));
    // A full second of frames goes by to show that the chain waits for the callback and not for a
    // span of time.
    world_->Run(1);
    // The result and the bank wait for the clear popup's step.
    EXPECT_EQ(journal.size(), 2u);
    held.clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"reward", "clear popup", "result"}));
    manager_->gameController = real;
}

TEST_F(ManagerTest, ANewDayWhileRunningCountsADayAndStartingOnALaterDayDoesNot) {
    // Seeded before Start, so that a day counted by the start-up itself would show as 4 instead of
    // 3.
    UserStorage::FirstAttendance(false);
    UserStorage::Attendance(false);
    UserStorage::PlayDays(3);
    NtpDateTime::instance().DateSynchronized = true;
    // The run before was a day earlier.
    const DateTime yesterday = TimeUtil::Now() - std::chrono::hours(24);
    // Year and day of the year are stored separately and both are taken from yesterday, so the
    // case also holds on 1 January, when yesterday is day 365 or 366 of the year before.
    UserStorage::RunTimeYear(TimeUtil::Year(yesterday));
    UserStorage::RunTimeDay(TimeUtil::DayOfYear(yesterday));
    Start();
    EXPECT_TRUE(NextDayChecker::instance().init);
    EXPECT_EQ(UserStorage::PlayDays(), 3);
    EXPECT_FALSE(UserStorage::Attendance());
    // The start-up moves the stored run time to today even though it counts no day.
    EXPECT_TRUE(TimeUtil::IsToday(UserStorage::RunTimeYear(), UserStorage::RunTimeDay()));

    // Puts the stored run time back by a day, so that the event finds a date that is no longer
    // today and counts 3 up to 4.
    UserStorage::RunTimeDay(UserStorage::RunTimeDay() - 1);
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::NextDay);
    world_->Tick();
    EXPECT_EQ(UserStorage::PlayDays(), 4);
    EXPECT_TRUE(UserStorage::Attendance());
    EXPECT_TRUE(TimeUtil::IsToday(UserStorage::RunTimeYear(), UserStorage::RunTimeDay()));
}

TEST_F(ManagerTest, CloudSaveAndLoadRefuseWithTheirNotice) {
    Start();
    struct Case {
        bool reachable;
        std::function<void()> call;
        const char* notice;
    };
    // The network is looked at first: unreachable gives 0087 for saving and loading alike, and
    // with the network there the refusal is 0086.
    const std::vector<Case> cases = {
        {false, [this] { manager_->SaveData(); }, "QB_UI_0087"},
        {false, [this] { manager_->LoadData(); }, "QB_UI_0087"},
        {true, [this] { manager_->SaveData(); }, "QB_UI_0086"},
        {true, [this] { manager_->LoadData(); }, "QB_UI_0086"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        application_.SetNetworkReachable(c.reachable);
        c.call();
        world_->Run(0.5f);
        EXPECT_EQ(manager_->GetTopPopupType(), PopupType::notice);
        EXPECT_EQ(NoticeText(), c.notice);
        manager_->ClosePopupWithoutTween(PopupType::notice);
        // Gives the closed popup time to settle, so the next case starts from a screen without it.
        world_->Run(0.5f);
    }
    EXPECT_FALSE(manager_->CanUseCloud());
    EXPECT_FALSE(manager_->IsSocialLoggedIn());
    // Starts as true, so the false checked below can only have come from the callback, which must
    // run within the call.
    bool answered = true;
    manager_->LoginSocial([&](bool success) { answered = success; });
    EXPECT_FALSE(answered);
}

TEST_F(ManagerTest, AStoreThatStopsSavingIsToldOnceAndTheClearedStageKeepsItsRecord) {
    Start();
    // Read while the folder still exists, together with the coins, to have the values from before
    // the failure.
    const int first = TableStage::instance().GetPlayableStageIds(beginner).front();
    const int coins = UserStorage::Coin();
    EXPECT_FALSE(manager_->IsPopupOpening());
    fs::remove_all(dir_);  // the data folder is gone: no write can be kept
    // The failed write is reported three ways at once: a false return, a notice without a frame
    // passing, and a stage that does not count as cleared even in memory.
    EXPECT_FALSE(TableStage::instance().SetStageClear(beginner, first, 3, 9, GameClearResult::perfect));
    EXPECT_EQ(NoticeText(), "MJ_NOTICE_NOT_SAVED");
    EXPECT_FALSE(TableStage::instance().IsCleared(beginner, first));
    manager_->ClosePopupWithoutTween(PopupType::notice);
    // A second failing write: the coins stay at the old amount, and the second run below gives a
    // repeated notice time to appear if there were one.
    UserStorage::Coin(coins + 10);  // play goes on; the player is not told twice
    EXPECT_EQ(UserStorage::Coin(), coins);
    world_->Run(1);
    EXPECT_FALSE(manager_->IsPopupOpening());
}

TEST_F(ManagerTest, AStoreKeptInMemoryOnlyIsToldWhenTheFirstScreenOpens) {
    // The world and store from SetUp were opened over a good folder, so both are given up before a
    // failing store is opened in their place.
    world_.reset();
    store_.reset();
    // A regular file stands where a parent folder would be needed, so the data folder under it
    // cannot be created. The temporary stream closes at the end of the statement, which puts the
    // file on disk first.
    std::ofstream(dir_.parent_path() / (dir_.filename().string() + "-file")) << "x";
    engine::SetDataFolder(dir_.parent_path() / (dir_.filename().string() + "-file") / "data");
    store_ = engine::OpenPreferenceStore();
    ASSERT_TRUE(store_->Failing());
    world_ = std::make_unique<engine::World>();
    // Build receives a store that is already failing, so the notice has to come from the start and
    // not from a later write.
    manager_ = &GameManager::Build(*world_, {store_.get(), nullptr, nullptr, &application_});
    engine::SetDataFolder(dir_);  // the catalogue's working copy still has a folder
    Start();
    EXPECT_EQ(NoticeText(), "MJ_NOTICE_NOT_SAVED");
    // The file lies beside the test's folder, not in it, so TearDown would not remove it.
    fs::remove(dir_.parent_path() / (dir_.filename().string() + "-file"));
}

TEST_F(ManagerTest, AFreshStartOwnsTheStartingCharactersAndTheNextStartAddsNone) {
    Start();
    std::vector<int> starting;
    // The expected set is worked out from the player table and then pinned to 0, 1 and 2, so a
    // change in the table shows here too.
    for (const int id : manager_->GetAllPlayerID())
        if (manager_->GetPlayerGetType(id) == PlayerGetType::none) starting.push_back(id);
    EXPECT_EQ(starting, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(UserStorage::MyPlayers(), starting);
    EXPECT_EQ(UserStorage::CurPlayer(), 0);
    EXPECT_GE(manager_->GetPlayerIdListForSelectOrder().size(), 41u);
    // The selection list opens with -1, which is not a character id of the table's starting set.
    EXPECT_EQ(manager_->GetPlayerIdListForSelectOrder().front(), -1);
    // A pack's character names the plate of the pack it is gained in.
    for (const int id : manager_->GetAllPlayerID()) {
        if (manager_->GetPlayerGetType(id) != PlayerGetType::modeStageClear) continue;
        // rfind with position 0 tests for a prefix: the result is 0 only if the name begins with
        // "plate_".
        EXPECT_EQ(manager_->GetPlayerGetMarkName(id).rfind("plate_", 0), 0u) << id;
    }
    // Character 7 is gained by reward. After the restart it follows the starting three, which are
    // not added twice, and the reward count is 1 because the starting ones are not counted.
    UserStorage::AddRewardPlayer(7);
    Restart();
    Start();
    EXPECT_EQ(UserStorage::MyPlayers(), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(UserStorage::PlayerRewardTotalCount(), 1);
}

TEST_F(ManagerTest, TheLevelNameFollowsTheCurrentPack) {
    Start();
    // The key follows the level, as beginner gives 0011 and master, two levels up, 0013. Packs
    // outside the five levels give an empty text.
    const std::vector<std::pair<ModeType, std::string>> cases = {
        {beginner, "QB_UI_0011"}, {master, "QB_UI_0013"}, {ultimate, "QB_UI_0015"}, {paris, ""}, {hard_001, ""}};
    for (const auto& [pack, key] : cases) {
        GlobalData::CurStageType(pack);
        EXPECT_EQ(manager_->GetLevelString(0), key) << pack;
    }
}

TEST_F(ManagerTest, ADailyPuzzleRequestEntersItsScreenAndWithoutOneStaysWhereItIs) {
    Start();
    // Kept so that the entry can be put back for the second half, after the first half has run
    // without it.
    SceneBase* screen = manager_->sceneChanger->scenes[static_cast<int>(SceneType::DailyPuzzle)].Get();
    ASSERT_NE(screen, nullptr);
    // With no screen in the list, the request must leave the title in place and open no popup.
    manager_->sceneChanger->scenes[static_cast<int>(SceneType::DailyPuzzle)] = nullptr;
    manager_->ChangeToDailyPuzzle();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::title);
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);

    manager_->sceneChanger->scenes[static_cast<int>(SceneType::DailyPuzzle)] = screen;
    manager_->ChangeToDailyPuzzle();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::DailyPuzzle);
    EXPECT_EQ(GlobalData::CurStageType(), daily);
}

TEST_F(ManagerTest, RewardAmountsAreTheFirstCoinRewardThenTheWeightedTables) {
    Start();
    ASSERT_FALSE(UserStorage::AdCoinFirst());
    // A hint reward first leaves the first coin reward for later.
    const int hints = manager_->GetRewardNumRandomly(PuzzleRewardType::Hint);
    EXPECT_TRUE(hints >= 1 && hints <= 3) << hints;
    EXPECT_FALSE(UserStorage::AdCoinFirst());
    EXPECT_EQ(manager_->GetRewardNumRandomly(PuzzleRewardType::Coin), 25);
    EXPECT_TRUE(UserStorage::AdCoinFirst());

    // Each draw re-seeds the world's generator from the clock's milliseconds, so one draw a
    // millisecond for a second meets every seed once: the counts are the tables' weights
    // as the generator gives them, the same on every run.
    struct Table {
        PuzzleRewardType type;
        int first;
        std::vector<int> weights;  // percent
    } const tables[] = {{PuzzleRewardType::Hint, 1, {60, 30, 10}},
                        {PuzzleRewardType::Coin, 15, {3, 5, 9, 14, 19, 19, 14, 8, 4, 3, 2}}};
    constexpr int kDraws = 1000;
    for (const Table& t : tables) {
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            // Moves the clock on by one millisecond before each draw; without it, draws would
            // repeat the same seed and so the same amount.
            world_->Tick(0.001f);
            ++counts[manager_->GetRewardNumRandomly(t.type)];
        }
        // The map is sorted and so far holds just the amounts drawn, so its first and last keys
        // are the smallest and largest draw.
        EXPECT_GE(counts.begin()->first, t.first);
        EXPECT_LE(counts.rbegin()->first, t.first + static_cast<int>(t.weights.size()) - 1);
        for (std::size_t i = 0; i < t.weights.size(); ++i) {
            const double p = t.weights[i] / 100.0;
            // Four standard deviations of a share over this many draws.
            const double tolerance = 4 * std::sqrt(p * (1 - p) / kDraws);
            // The map's [] yields 0 for an amount that was never drawn, which then fails as a
            // share of zero.
            EXPECT_NEAR(static_cast<double>(counts[t.first + static_cast<int>(i)]) / kDraws, p, tolerance)
                << "amount " << t.first + static_cast<int>(i);
        }
    }
    EXPECT_EQ(UserStorage::Coin(), 0);  // drawing credits nothing
}

}  // namespace

namespace {

// What a catalogue holds, row by row: each level's and day's maps and minimum moves.
std::vector<std::string> Rows(const TablePuzzle& catalogue) {
    std::vector<std::string> rows;
    for (const auto& [level, list] : catalogue.puzzles)
        for (const auto& info : list)
            rows.push_back(std::to_string(level) + ":" + std::to_string(info.id) + ":" + std::to_string(info.minMove) + ":" +
                           std::to_string(info.blockInfos.size()) + ":" + (info.blockInfos.empty() ? "" : info.blockInfos[0]));
    for (const auto& [day, list] : catalogue.dailyPuzzles)
        for (const auto& info : list) rows.push_back("day " + std::to_string(day) + ":" + std::to_string(info.minMove));
    return rows;
}

}  // namespace

TEST_F(ManagerTest, TheCatalogueReadAheadIsTheOneReadInPlaceAndIsTakenOnlyWithItsArguments) {
    TablePuzzle direct;
    // The yardstick: the same file and arguments, read without the detour.
    ASSERT_TRUE(direct.Init(CatalogueAhead::kFile, false, 30));

    CatalogueAhead::Start(*world_, CatalogueAhead::kFile, false, 30);
    // Called straight after Start with no frame between, so Take has to hand over a finished
    // catalogue however far the reading has got.
    std::optional<TablePuzzle> ahead = CatalogueAhead::Take(*world_, CatalogueAhead::kFile, false, 30);
    ASSERT_TRUE(ahead);
    EXPECT_TRUE(ahead->init);
    EXPECT_EQ(Rows(*ahead), Rows(direct));
    EXPECT_GT(Rows(direct).size(), 3000u);
    // Taken once; another day window is another catalogue, which the caller reads itself.
    EXPECT_FALSE(CatalogueAhead::Take(*world_, CatalogueAhead::kFile, false, 30));
    // Started again because the Take above has used up the first one; otherwise the empty result
    // below would prove nothing about the 200.
    CatalogueAhead::Start(*world_, CatalogueAhead::kFile, false, 30);
    EXPECT_FALSE(CatalogueAhead::Take(*world_, CatalogueAhead::kFile, false, 200));
}

TEST_F(ManagerTest, ALobbyStartedAfterTheCatalogueWasReadAheadHasTheSameCatalogue) {
    Start();
    // Copied out as strings, since Restart destroys the world and the manager holding this
    // catalogue.
    const std::vector<std::string> readInPlace = Rows(manager_->catalogue);
    Restart();
    // Has to come between Restart and Start: the reading is tied to the new world, and the
    // start-up is what takes it.
    CatalogueAhead::StartForLobby(*world_);
    Start();
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::title);
    EXPECT_EQ(Rows(manager_->catalogue), readInPlace);
    // An empty result shows that the start-up took the catalogue instead of reading its own. This
    // rests on asking with the arguments the lobby used, as a different day window would come back
    // empty anyway.
    EXPECT_FALSE(CatalogueAhead::Take(*world_, CatalogueAhead::kFile, false, UserStorage::PlayDays())) << "taken by the lobby";
}
