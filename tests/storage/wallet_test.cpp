// The wallet: credits and spends of every kind with their events and reasons, the int limit, refusals, and writes that land together or not at all.
#include "storage/wallet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "storage/constants.h"
#include "storage/encrypted_prefs.h"
#include "storage/storage_fixture.h"
#include "storage/user_storage.h"

namespace {

namespace fs = std::filesystem;
using Marlo::EventBusSystem::Bind;
using Marlo::EventBusSystem::EventBus;
using Kind = Wallet::Kind;
using Reason = Wallet::Reason;

constexpr int kMost = std::numeric_limits<int>::max();

struct Recorder {
    std::vector<GameEventType> events;
    std::vector<Wallet::Change> changes;
    void OnGameEvent_NoParam(GameEventType e) { events.push_back(e); }
};

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<storage_test::StorageWorld>();
        EventBus::Subscribe(Bind(&recorder_, &Recorder::OnGameEvent_NoParam));
        Wallet::SetListener([this](const Wallet::Change& c) { recorder_.changes.push_back(c); });
    }
    void Hold(int coins, int hints, int gauge) {
        UserStorage::Coin(coins);
        UserStorage::Hint(hints);
        UserStorage::StarForReward(gauge);
        recorder_ = {};
    }

    std::unique_ptr<storage_test::StorageWorld> world_;
    Recorder recorder_;
};

TEST_F(WalletTest, CreditsAndSpendsChangeTheirCounterTellItsEventAndPassTheReason) {
    struct Case {
        const char* name;
        bool credit;
        Kind kind;
        int held, amount;
        Reason reason;
        bool done;
        int after;
        std::vector<GameEventType> events;
    };
    const GameEventType coins = GameEventType::ChangeCoinCount, hints = GameEventType::ChangeHintCount;
    const Case cases[] = {
        {"a board coin", true, Kind::coin, 40, 5, Reason::boardCoin, true, 45, {coins}},
        {"a popup's hints", true, Kind::hint, 2, 3, Reason::rewardPopup, true, 5, {hints}},
        {"a clear's stars", true, Kind::starGauge, 7, 3, Reason::stageClear, true, 10, {}},
        {"a credit at the limit saturates", true, Kind::coin, 40, kMost, Reason::rewardPopup, true, kMost, {coins}},
        {"a full wallet stays full", true, Kind::hint, kMost, 1, Reason::rewardPopup, true, kMost, {}},
        {"nothing credited", true, Kind::coin, 40, 0, Reason::bank, true, 40, {}},
        {"a bought hint", false, Kind::coin, 50, 50, Reason::buyHint, true, 0, {coins}},
        {"a stored hint used", false, Kind::hint, 1, 1, Reason::useHint, true, 0, {hints}},
        {"a spin of the wheel", false, Kind::starGauge, 23, 20, Reason::starWheelSpin, true, 3, {}},
        {"one coin short", false, Kind::coin, 49, 50, Reason::buyHint, false, 49, {}},
        {"no hint left", false, Kind::hint, 0, 1, Reason::useHint, false, 0, {}},
        {"a gauge short of a spin", false, Kind::starGauge, 19, 20, Reason::starWheelSpin, false, 19, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.kind == Kind::coin ? c.held : 11, c.kind == Kind::hint ? c.held : 11, c.kind == Kind::starGauge ? c.held : 11);
        const bool done = c.credit ? Wallet::Credit(c.kind, c.amount, c.reason) : Wallet::Spend(c.kind, c.amount, c.reason);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(Wallet::Balance(c.kind), c.after);
        EXPECT_EQ(EncryptedPrefs::GetInt(c.kind == Kind::coin   ? Marlo::Constants::KEY_COIN
                                         : c.kind == Kind::hint ? Marlo::Constants::KEY_HINT
                                                                : Marlo::Constants::KEY_STAR_FOR_REWARD),
                  c.after);
        // The other counters are untouched.
        for (const Kind other : {Kind::coin, Kind::hint, Kind::starGauge}) {
            if (other == c.kind) continue;
            EXPECT_EQ(Wallet::Balance(other), 11);
        }
        EXPECT_EQ(recorder_.events, c.events);
        if (c.done) {
            ASSERT_EQ(recorder_.changes.size(), 1u);
            const Wallet::Change& heard = recorder_.changes[0];
            EXPECT_EQ(heard.kind, c.kind);
            EXPECT_EQ(heard.reason, c.reason);
            EXPECT_EQ(heard.amount, c.after - c.held);
            EXPECT_EQ(heard.balance, c.after);
        } else {
            EXPECT_TRUE(recorder_.changes.empty());
        }
    }
}

TEST_F(WalletTest, ANegativeAmountIsRefusedWithItsReasonAndWritesNothing) {
    Hold(40, 2, 5);
    EXPECT_THROW(Wallet::Credit(Kind::coin, -5, Reason::boardCoin), std::invalid_argument);
    try {
        Wallet::Spend(Kind::hint, -1, Reason::useHint);
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Wallet::Spend: the amount -1 is negative");
    }
    EXPECT_EQ(UserStorage::Coin(), 40);
    EXPECT_EQ(UserStorage::Hint(), 2);
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_TRUE(recorder_.changes.empty());
}

TEST_F(WalletTest, APriceAndWhatItPaysForLandTogetherOrNotAtAll) {
    Hold(120, 1, 0);
    const auto counted = [] { UserStorage::HintUseTimes(UserStorage::HintUseTimes() + 1); };
    EXPECT_TRUE(Wallet::Spend(Kind::hint, 1, Reason::useHint, counted));
    EXPECT_EQ(UserStorage::Hint(), 0);
    EXPECT_EQ(UserStorage::HintUseTimes(), 1);
    EXPECT_EQ(recorder_.events, (std::vector<GameEventType>{GameEventType::ChangeHintCount, GameEventType::UseHint}));

    // Refused: what it would pay for is not written either.
    EXPECT_FALSE(Wallet::Spend(Kind::hint, 1, Reason::useHint, counted));
    EXPECT_EQ(UserStorage::HintUseTimes(), 1);

    // What the price pays for fails to be kept: the price goes back and nobody hears of it.
    recorder_ = {};
    storage_test::LogCatcher log;
    EXPECT_FALSE(Wallet::Spend(Kind::coin, 50, Reason::buyCharacter, [] {
        UserStorage::MyPlayers({3});
        UserStorage::Batch failed;  // ends without its commit, as a failed write does
    }));
    EXPECT_EQ(UserStorage::Coin(), 120);
    EXPECT_TRUE(UserStorage::MyPlayers().empty());
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_TRUE(recorder_.changes.empty());

    // Inside a caller's batch the change waits for it, and goes with it.
    {
        UserStorage::Batch outer;
        EXPECT_TRUE(Wallet::Credit(Kind::coin, 5, Reason::boardCoin));
        EXPECT_EQ(UserStorage::Coin(), 125);
        EXPECT_TRUE(recorder_.changes.empty());
    }
    EXPECT_EQ(UserStorage::Coin(), 120);
    EXPECT_TRUE(recorder_.changes.empty());
}

// A real preference file whose folder is taken away under the running game: no write can
// be kept, and a purchase is refused whole.
TEST(WalletStoreTest, APurchaseOnAStoreThatCannotKeepItIsRefusedAndTheCoinsStay) {
    const fs::path folder = fs::temp_directory_path() / ("makijam-wallet-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(folder / "prefs.db");
    ASSERT_TRUE(store);
    {
        engine::World world;
        EncryptedPrefs::SetStore(store.get());
        UserStorage::Coin(120);
        int heard = 0;
        Wallet::SetListener([&heard](const Wallet::Change&) { ++heard; });
        storage_test::LogCatcher log;
        fs::remove_all(folder);
        EXPECT_FALSE(Wallet::Spend(Kind::coin, 50, Reason::buyHint));
        EXPECT_EQ(UserStorage::Coin(), 120);
        EXPECT_EQ(heard, 0);
        EXPECT_FALSE(log.lines.empty());
    }
    store.reset();
    fs::remove_all(folder);
}

}  // namespace
