// The stage table over a real catalogue and the tagged store: defaults, record strings, clears, unlocks and damaged records.
#include "catalogue/table_stage.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "progress_fixture.h"
#include "storage/user_storage.h"

namespace {

// The table is one shared singleton, so a test must first put its records into the store and then
// call Table(), which builds the stages from the catalogue and the records found at that moment.
class TableStageTest : public ProgressTest {
protected:
    TableStage& Table() {
        TableStage& table = TableStage::instance();
        table.Set(catalogue);
        return table;
    }
    std::string Stored(const std::string& key) { return UserStorage::GetString(key); }
};

// The fixture's catalogue is small: three beginner stages, two advanced, one master, two in paris
// and two in hard_001. The counts and last-stage checks in the tests below rest on those sizes.
TEST_F(TableStageTest, FreshInstallOpensStageOneOfBeginnerThemesAndHardPacksOnly) {
    TableStage& table = Table();
    EXPECT_FALSE(table.IsLocked(beginner, 1));
    EXPECT_TRUE(table.IsLocked(beginner, 2));
    EXPECT_TRUE(table.IsLocked(advanced, 1));
    EXPECT_TRUE(table.IsLocked(master, 1));
    EXPECT_FALSE(table.IsLocked(paris, 1));
    EXPECT_TRUE(table.IsLocked(paris, 2));
    EXPECT_FALSE(table.IsLocked(hard_001, 1));
    EXPECT_TRUE(table.IsLocked(hard_001, 2));
    // The packs themselves: beginner is the only open level, and no pack is bought.
    EXPECT_EQ(UserStorage::OpenLevel(), beginner);
    EXPECT_TRUE(UserStorage::PurchasedStage().empty());

    const TableStage::StageData* first = table.GetStageData(hard_001, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key, "1001_1");
    EXPECT_EQ(first->ToRecordString(), "0|0|0|0|0");
    // Keys come in numeric order of pack, then stage id. Sorted as text, 1001_1 would stand before
    // 101_1, as it does in the list of unlocked stages further down.
    EXPECT_EQ(table.GetAllStageDataKey(), (std::vector<std::string>{"0_1", "0_2", "0_3", "1_1", "1_2", "2_1", "101_1",
                                                                    "101_2", "1001_1", "1001_2"}));
    EXPECT_EQ(table.GetPlayableStageIds(beginner), std::vector<int>{1});
    EXPECT_EQ(table.GetTotalStarNum(beginner), 9);
    // Packs the catalogue lacks have no stages, and the totals over them are 0.
    EXPECT_EQ(table.GetTotalStarNum(seoul), 0);
    EXPECT_EQ(table.GetTotalMyStarNum(seoul), 0);
    EXPECT_EQ(table.GetStageData(seoul, 1), nullptr);
    // Building the table writes nothing.
    for (const std::string& key : table.GetAllStageDataKey()) EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST_F(TableStageTest, ClearsKeepTheBestAndOpenTheNextStage) {
    TableStage& table = Table();
    EventRecorder events;
    events.Listen();

    // A record reads cleared, locked, stars, moves, perfect. One star in 20 moves without a
    // perfect gives 1|0|1|20|0, and the same call writes a second record that opens stage 2.
    EXPECT_TRUE(table.SetStageClear(beginner, 1, 1, 20, GameClearResult::good));
    EXPECT_EQ(Stored("0_1"), "1|0|1|20|0");
    EXPECT_EQ(Stored("0_2"), "0|0|0|0|0");
    EXPECT_FALSE(table.IsLocked(beginner, 2));
    EXPECT_EQ(UserStorage::TotalStar(), 1);
    EXPECT_EQ(events.Count(GameEventType::GetStars), 1);

    // Each field improves on its own: stars rise from 1 to 3, moves fall from 20 to 9, perfect
    // turns on. The star total becomes 3, not 1 + 3, because only a stage's best counts.
    table.SetStageClear(beginner, 1, 3, 9, GameClearResult::perfect);
    EXPECT_EQ(Stored("0_1"), "1|0|3|9|1");
    EXPECT_EQ(UserStorage::TotalPerfect(), 1);
    EXPECT_EQ(events.Count(GameEventType::GetPerfect), 1);

    // Fewer stars, more moves and no perfect later take nothing away.
    table.SetStageClear(beginner, 1, 2, 15, GameClearResult::great);
    EXPECT_EQ(Stored("0_1"), "1|0|3|9|1");
    EXPECT_EQ(table.GetStarNum(beginner, 1), 3);
    EXPECT_EQ(table.GetBestMoves(beginner, 1), 9);
    EXPECT_TRUE(table.IsPerfect(beginner, 1));
    EXPECT_EQ(UserStorage::TotalStar(), 3);
    EXPECT_EQ(events.Count(GameEventType::GetStars), 2);  // unchanged totals dispatch nothing

    // The last stage of a pack opens nothing and raises nothing.
    table.Unlock(beginner, 3);
    // Stage 2 has not been cleared, so stage 3 had to be unlocked by hand first. 0_4 is not a
    // stage, and finishing a level does not open the next level.
    EXPECT_TRUE(table.SetStageClear(beginner, 3, 2, 7, GameClearResult::wonderful));
    EXPECT_FALSE(UserStorage::HasKey("0_4"));
    EXPECT_TRUE(table.IsLocked(advanced, 1));
    EXPECT_EQ(table.GetClearedStageNum(beginner), 2);
    EXPECT_EQ(table.GetClearStageNum(beginner), 2);
    EXPECT_EQ(table.GetTotalMyStarNum(beginner), 5);
    // Playable means open and not yet cleared: 1 and 3 are done, and stage 2 was opened by the
    // first clear.
    EXPECT_EQ(table.GetPlayableStageIds(beginner), std::vector<int>{2});
}

TEST_F(TableStageTest, AClearIsStoredWholeOrNotAtAll) {
    TableStage& table = Table();
    EventRecorder events;
    events.Listen();
    // Without the totals the clear fails half-way: after its own record and the unlock.
    UserStorage::SetStageTotals(nullptr);

    // Both layers must roll back: the store keeps neither the stage's own record nor the unlock,
    // and the table in memory shows both stages as they were before the call. No event may go out
    // for a clear that was undone.
    EXPECT_THROW(table.SetStageClear(beginner, 1, 3, 9, GameClearResult::perfect), std::logic_error);
    EXPECT_FALSE(UserStorage::HasKey("0_1"));
    EXPECT_FALSE(UserStorage::HasKey("0_2"));
    EXPECT_FALSE(table.IsCleared(beginner, 1));
    EXPECT_EQ(table.GetStarNum(beginner, 1), 0);
    EXPECT_TRUE(table.IsLocked(beginner, 2));
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(TableStageTest, StoredRecordsAreRead) {
    struct Case {
        std::string record;
        // Matters only for records of four fields; with a fifth field the stored perfect flag
        // stands, even for 12 moves against a minimum of 9.
        int minMove;
        std::optional<std::string> reads;  // as written back; nothing when not well formed
    };
    // With four fields, 9 moves against a minimum of 9 is perfect and against 8 is not. A sixth
    // field is ignored. Stars must be 0 to 3, and a leading blank or a number too large for an int
    // is refused. A trailing bar makes an empty fifth field, which is malformed rather than the
    // four-field form.
    const Case cases[] = {
        {"1|0|3|12|1", 9, "1|0|3|12|1"},
        {"1|0|2|12|0", 12, "1|0|2|12|0"},
        {"1|0|3|9", 9, "1|0|3|9|1"},  // four fields: perfect when within the minimum
        {"1|0|3|9", 8, "1|0|3|9|0"},
        {"0|1|0|0", 5, "0|1|0|0|0"},  // no clear is never perfect
        {"1|0|3|12|1|7", 9, "1|0|3|12|1"},
        {"2|3|1|5|2", 9, "0|0|1|5|0"},  // only 1 sets a flag
        {"", 9, std::nullopt},
        {"1|0|3", 9, std::nullopt},
        {"1|0|x|9|0", 9, std::nullopt},
        {"1|0|-1|9|0", 9, std::nullopt},
        {"1|0|4|9|0", 9, std::nullopt},
        {"1|0|3| 9|0", 9, std::nullopt},
        {"1|0|3|9|", 9, std::nullopt},
        {"1|0|3|99999999999|0", 9, std::nullopt},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the message of one bad record cannot stand in for the
        // next one's.
        std::string problem;
        const auto data = TableStage::ParseStageData(c.record, c.minMove, &problem);
        ASSERT_EQ(data.has_value(), c.reads.has_value()) << c.record;
        if (data) EXPECT_EQ(data->ToRecordString(), *c.reads) << c.record;
        else EXPECT_FALSE(problem.empty()) << c.record;
    }
}

TEST_F(TableStageTest, DamagedRecordsReadAsAbsentAndTheStartGoesOn) {
    UserStorage::SetString("0_1", "1|0|3|9");        // four fields, beginner 1's minimum is 9
    UserStorage::SetString("0_2", "1|0|lots|8|0");   // not well formed under a valid tag
    UserStorage::SetString("101_2", "1|0|2|4|1");
    // This write goes round UserStorage, so no tag is added. The text itself is well formed and
    // says cleared and locked, the reverse of the default for a first stage, so any use of it
    // would show below.
    store->SetString("101_1", "1|1|3|4|1");          // no tag: a hand edit
    UserStorage::SetString("1001_1", "1|1|3|4|1");
    // Must follow the record's own write, which stores a valid tag that this one replaces.
    store->SetString(EncryptedPrefs::TagKey("1001_1"), "0123456789abcdef0123456789abcdef");  // a tag that fails

    TableStage& table = Table();
    EXPECT_TRUE(table.IsPerfect(beginner, 1));
    EXPECT_EQ(table.GetStarNum(beginner, 1), 3);
    EXPECT_FALSE(table.IsCleared(beginner, 2));
    // Stage 1's record says cleared, yet stage 2 stays locked: the next stage opens when a clear
    // is played, not when records are loaded.
    EXPECT_TRUE(table.IsLocked(beginner, 2));
    EXPECT_FALSE(table.IsLocked(paris, 1));  // stage 1 of a pack stays open
    EXPECT_FALSE(table.IsCleared(paris, 1));
    EXPECT_TRUE(table.IsCleared(paris, 2));
    EXPECT_FALSE(table.IsLocked(hard_001, 1));
    EXPECT_FALSE(table.IsCleared(hard_001, 1));
    // Only the record that passed its tag check and then failed to parse is reported here; the two
    // with missing or failing tags just read as absent.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("0_2"), std::string::npos) << errors[0];
    EXPECT_EQ(UserStorage::GetString("0_2"), "1|0|lots|8|0");  // reading leaves the record alone
}

TEST_F(TableStageTest, AllStageOpenUnlocksTheViewNotTheRecords) {
    TableStage& table = Table();
    UserStorage::AllStageOpen(true);
    for (const int pack : {int(beginner), int(advanced), int(master), int(paris), int(hard_001)})
        for (int id = 1; table.GetStageData(pack, id); ++id) EXPECT_FALSE(table.IsLocked(pack, id)) << pack << "_" << id;
    std::vector<std::string> open;
    for (const auto& [key, record] : table.GetUnlockedStageDatas()) open.push_back(key + "=" + record);
    // Only the three stages open by default are listed, although IsLocked now says open for all
    // ten.
    EXPECT_EQ(open, (std::vector<std::string>{"0_1=0|0|0|0|0", "1001_1=0|0|0|0|0", "101_1=0|0|0|0|0"}));
    // Playable stages follow the records too.
    EXPECT_EQ(table.GetPlayableStageIds(advanced), std::vector<int>{});
}

TEST_F(TableStageTest, StarsCountOnlyOnClearedStages) {
    TableStage& table = Table();
    table.SetStarNum(beginner, 2, 3);  // in memory, not a clear
    table.SetBestMove(beginner, 2, 4);
    // The three stars set on stage 2 are left out, and stay out after stage 1 is cleared: the
    // total is then 2, not 5.
    EXPECT_EQ(table.GetTotalMyStarNum(beginner), 0);
    EXPECT_FALSE(UserStorage::HasKey("0_2"));
    table.SetStageClear(beginner, 1, 2, 11, GameClearResult::great);
    EXPECT_EQ(table.GetTotalMyStarNum(beginner), 2);
}

TEST_F(TableStageTest, UnlockLevelOpensItsFirstStageAndTheLevel) {
    TableStage& table = Table();
    EventRecorder events;
    events.Listen();
    table.UnlockLevel(master);
    EXPECT_FALSE(table.IsLocked(master, 1));
    EXPECT_EQ(Stored("2_1"), "0|0|0|0|0");
    EXPECT_EQ(UserStorage::OpenLevel(), 2);
    ASSERT_EQ(events.Count(GameEventType::OpenLevel), 1);
    // Numbers that are not levels are turned away without an exception, a change of the open level
    // or an event. NoCanUnlockLevel returns true for these.
    for (const int notALevel : {-1, int(daily), int(paris), int(hard_001)}) {
        table.UnlockLevel(notALevel);
        EXPECT_TRUE(TableStage::NoCanUnlockLevel(notALevel)) << notALevel;
    }
    EXPECT_FALSE(TableStage::NoCanUnlockLevel(ultimate));
    EXPECT_EQ(UserStorage::OpenLevel(), 2);
    EXPECT_EQ(events.Count(GameEventType::OpenLevel), 1);

    table.Unlock(master, 2);  // past the level's last stage: nothing
    EXPECT_FALSE(UserStorage::HasKey("2_2"));
    EXPECT_EQ(table.ConvertStageIdToIndex(beginner, 3), 2);
}

TEST_F(TableStageTest, StagesTheTableDoesNotHoldAreNamedWhenAskedFor) {
    TableStage& table = Table();
    // GetStageData can be used to ask whether a stage exists, and returns null if not; the calls
    // below that need the stage throw instead.
    EXPECT_EQ(table.GetStageData(beginner, 4), nullptr);
    EXPECT_EQ(table.GetStageData(beginner, 0), nullptr);
    EXPECT_THROW(table.IsCleared(beginner, 4), std::out_of_range);
    EXPECT_THROW(table.SetStageClear(seoul, 1, 3, 5, GameClearResult::perfect), std::out_of_range);
    EXPECT_FALSE(UserStorage::HasKey("102_1"));
    EXPECT_THROW(TableStage().Set(), std::logic_error);  // nothing to build from yet
}

TEST_F(TableStageTest, ProgressSurvivesARestartInTheRealPreferenceFile) {
    const std::filesystem::path file = Root() / "data" / "prefs.db";
    Start(engine::OpenKeyValueStore(file));
    Table().SetStageClear(beginner, 1, 3, 9, GameClearResult::perfect);
    Table().SetStageClear(beginner, 2, 2, 10, GameClearResult::great);

    // Opening the same file again plays the restart. Table() has to be called after it, since the
    // singleton in memory would otherwise still hold the old progress.
    Start(engine::OpenKeyValueStore(file));
    TableStage& table = Table();
    EXPECT_EQ(table.GetStageData(beginner, 1)->ToRecordString(), "1|0|3|9|1");
    EXPECT_EQ(table.GetStageData(beginner, 2)->ToRecordString(), "1|0|2|10|0");
    EXPECT_FALSE(table.IsLocked(beginner, 3));
    EXPECT_EQ(UserStorage::TotalStar(), 5);
    EXPECT_EQ(table.GetTotalMyPerfectCount(), 1);
}

}  // namespace
