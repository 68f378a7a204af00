// Stage clears under SIGKILL: whenever the game is killed, the star gauge holds exactly the stars of the clears the store kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/table_puzzle.h"
#include "catalogue/table_stage.h"
#include "catalogue_files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "kit/mode_type.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"
#include "support/killed_child.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStages = 40;
constexpr int kRounds = 200;

enum class Gauge {
    InTheClear,  // credited in the clear's own batch, as the game does
    Afterwards   // credited in a batch of its own once the clear has committed
};

GameClearResult ResultOf(int stars) { return stars >= 3 ? GameClearResult::perfect : static_cast<GameClearResult>(stars); }

// The child: clears stages as fast as it can until it is killed, each time the first stage
// short of three stars with one star more, and reports the stars each clear added.
[[noreturn]] void RunClears(int fd, Gauge gauge) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(engine::DataFolder() / "prefs.db");
    if (!store) _exit(3);
    engine::World world;
    EncryptedPrefs::SetStore(store.get());
    TablePuzzle catalogue;
    if (!catalogue.Init("puzzles.db", false, 1)) _exit(3);
    TableStage& table = TableStage::instance();
    table.Set(catalogue);
    for (;;) {
        int id = 1;
        while (id < kStages && table.GetStarNum(beginner, id) >= 3) ++id;
        const int stars = std::min(3, table.GetStarNum(beginner, id) + 1);
        const int before = UserStorage::TotalStar();
        const auto credit = [before] {
            Wallet::Credit(Wallet::Kind::starGauge, UserStorage::TotalStar() - before, Wallet::Reason::stageClear);
        };
        if (gauge == Gauge::InTheClear) {
            if (!table.SetStageClear(beginner, id, stars, 9, ResultOf(stars), credit)) _exit(4);
        } else {
            if (!table.SetStageClear(beginner, id, stars, 9, ResultOf(stars))) _exit(4);
            credit();
        }
        const int added = UserStorage::TotalStar() - before;
        if (write(fd, &added, sizeof added) != sizeof added) _exit(4);
    }
}

// The stars in the stage records as the store holds them.
int RecordedStars() {
    int sum = 0;
    for (int id = 1; id <= kStages; ++id) {
        const std::string record = UserStorage::GetString("0_" + std::to_string(id));
        int field = 0;
        std::size_t at = 0;
        while (field < 2 && (at = record.find('|', at)) != std::string::npos) ++at, ++field;
        if (field == 2) sum += std::atoi(record.c_str() + at);
    }
    return sum;
}

class ClearCrashTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        CatalogueFile file(Package());
        for (int id = 1; id <= kStages; ++id) file.Stage(beginner, id, id % 2 ? kMapA : kMapB, 9);
        file.Daily(1, kMapA);
    }

    struct Outcome {
        int rounds = 0;
        int acknowledged = 0;  // stars the killed clears reported as added
        int gauge = 0;
        std::vector<std::string> problems;
    };

    // Kills a clearing child round after round and checks the store after each kill.
    Outcome Run(Gauge gauge, bool stopAtFirst) {
        engine::RandomGenerator random(20250106);
        Outcome out;
        while (out.rounds < kRounds && !(stopAtFirst && !out.problems.empty())) {
            ++out.rounds;
            // Half the kills wait for a first clear, so that most fall among the writes.
            const bool afterFirstClear = out.rounds % 2 == 0;
            const auto delay = std::chrono::microseconds(random.Range(0, afterFirstClear ? 5000 : 15000));
            const auto cleared = [](const std::string& received) { return received.size() >= sizeof(int); };
            const std::string received = killed_child::KillAfter(
                [gauge](int fd) { RunClears(fd, gauge); }, delay,
                afterFirstClear ? std::function<bool(const std::string&)>(cleared) : nullptr);
            std::vector<int> added(received.size() / sizeof(int));
            if (!added.empty()) std::memcpy(added.data(), received.data(), added.size() * sizeof(int));
            for (const int a : added) out.acknowledged += a;

            std::unique_ptr<engine::SQLiteKeyValueStore> store =
                engine::SQLiteKeyValueStore::Open(engine::DataFolder() / "prefs.db");
            if (!store) {
                out.problems.push_back("the store does not open");
                break;
            }
            engine::World world;
            EncryptedPrefs::SetStore(store.get());
            const int recorded = RecordedStars();
            out.gauge = UserStorage::StarForReward();
            const std::string round = "round " + std::to_string(out.rounds) + ": ";
            if (UserStorage::TotalStar() != recorded)
                out.problems.push_back(round + "total " + std::to_string(UserStorage::TotalStar()) + " against " +
                                       std::to_string(recorded) + " stars in the records");
            if (out.gauge != recorded)
                out.problems.push_back(round + "gauge " + std::to_string(out.gauge) + " against " +
                                       std::to_string(recorded) + " stars in the records");
            if (recorded < out.acknowledged)
                out.problems.push_back(round + "acknowledged stars " + std::to_string(out.acknowledged) + " lost: " +
                                       std::to_string(recorded));
        }
        return out;
    }
};

TEST_F(ClearCrashTest, AKilledGameNeverKeepsAClearsStarsWithoutTheirGaugeCredit) {
    const Outcome out = Run(Gauge::InTheClear, false);
    for (const std::string& problem : out.problems) ADD_FAILURE() << problem;
    EXPECT_EQ(out.rounds, kRounds);
    // The kills fell among real clears, and past the first pass over the stages.
    EXPECT_GT(out.gauge, kStages) << "too few clears happened before the kills";
    RecordProperty("stars", out.gauge);
    std::printf("%d kills; %d stars acknowledged, %d in the gauge and the records\n", out.rounds, out.acknowledged,
                out.gauge);
}

// The check itself: a gauge credited in a batch of its own is caught lagging behind.
TEST_F(ClearCrashTest, AGaugeCreditedAfterTheClearIsCaughtLagging) {
    const Outcome out = Run(Gauge::Afterwards, true);
    ASSERT_FALSE(out.problems.empty()) << "no kill in " << out.rounds << " rounds fell between the two commits";
    EXPECT_NE(out.problems.front().find("gauge"), std::string::npos) << out.problems.front();
    std::printf("caught after %d kills: %s\n", out.rounds, out.problems.front().c_str());
}

}  // namespace
