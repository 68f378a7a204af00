// The preference file under SIGKILL: a writer killed at random moments loses nothing it acknowledged and leaves no value half written.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "storage/constants.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "support/killed_child.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 300;
constexpr int kStages = 30;

// What the writer reports once a write has returned.
struct Ack {
    std::int32_t kind;   // 0 the coin count, 1 a stage record
    std::int32_t n;      // the coin count, or the count written into the record
    std::int32_t stage;  // the record's stage index (kind 1)
};

std::string StageKey(int stage) { return "0_" + std::to_string(stage % kStages + 1); }
std::string StageRecord(int n) { return "1|0|3|" + std::to_string(n) + "|1"; }

// The moves field of a stage record, or -1.
int RecordCount(const std::string& record) {
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = record.find('|', at);
        if (at == std::string::npos) return -1;
        ++at;
    }
    return std::atoi(record.c_str() + at);
}

enum class Writer {
    Sound,       // through UserStorage: value and tag in one transaction
    SplitWrites  // value, then tag, as two commits
};

// The child: writes coins and stage records as fast as it can until it is killed, the
// records of stages firstStage, firstStage + 1 and so on. The parent chooses where each
// writer begins, so that every stage is written whatever the machine's speed; the counts
// go on rising from one writer to the next, so each stage's latest record is its largest.
[[noreturn]] void RunWriter(const fs::path& file, int ackFd, Writer writer, int firstStage) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});  // the bus's notes on unheard events
    std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(file);
    if (!store) _exit(3);
    engine::World world;
    EncryptedPrefs::SetStore(store.get());
    int n = std::max(0, store->GetInt(Marlo::Constants::KEY_COIN));
    for (int stage = firstStage;; ++stage) {
        ++n;
        if (writer == Writer::Sound) {
            UserStorage::Coin(n);
        } else {
            store->SetInt(Marlo::Constants::KEY_COIN, n);
            store->SetString(EncryptedPrefs::TagKey(Marlo::Constants::KEY_COIN),
                             EncryptedPrefs::Tag(Marlo::Constants::KEY_COIN, "int", std::to_string(n)));
        }
        const Ack coin{0, n, 0};
        if (write(ackFd, &coin, sizeof coin) != sizeof coin) _exit(4);

        const std::string key = StageKey(stage);
        if (writer == Writer::Sound) {
            UserStorage::SetString(key, StageRecord(n));
        } else {
            store->SetString(key, StageRecord(n));
            store->SetString(EncryptedPrefs::TagKey(key), EncryptedPrefs::Tag(key, "string", StageRecord(n)));
        }
        const Ack record{1, n, stage % kStages};
        if (write(ackFd, &record, sizeof record) != sizeof record) _exit(4);
    }
}

// The acknowledgements in what a writer sent.
std::vector<Ack> Acks(const std::string& received) {
    std::vector<Ack> acks(received.size() / sizeof(Ack));
    if (!acks.empty()) std::memcpy(acks.data(), received.data(), acks.size() * sizeof(Ack));
    return acks;
}

// Starts a writer and kills it delay after it starts, or, with afterFirstWrite, delay after
// it has acknowledged its first stage record; returns what it acknowledged.
std::vector<Ack> KillAfter(const fs::path& file, Writer writer, int firstStage, std::chrono::microseconds delay,
                           bool afterFirstWrite) {
    const auto recorded = [](const std::string& received) {
        const std::vector<Ack> acks = Acks(received);
        return std::any_of(acks.begin(), acks.end(), [](const Ack& a) { return a.kind == 1; });
    };
    return Acks(killed_child::KillAfter([&](int fd) { RunWriter(file, fd, writer, firstStage); }, delay,
                                        afterFirstWrite ? std::function<bool(const std::string&)>(recorded) : nullptr));
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// What a check after a kill found wrong; empty when nothing.
struct Findings {
    std::vector<std::string> problems;
    bool halfWritten = false;  // a value present but reading as its default
};

// The acknowledged values so far: the coin count, and per stage key the latest count.
struct Acknowledged {
    int coin = 0;
    std::map<std::string, int> stages;
    void Add(const std::vector<Ack>& acks) {
        for (const Ack& a : acks) {
            if (a.kind == 0) coin = std::max(coin, a.n);
            else stages[StageKey(a.stage)] = std::max(stages[StageKey(a.stage)], a.n);
        }
    }
};

Findings Check(const fs::path& file, const Acknowledged& acknowledged) {
    Findings f;
    const std::string integrity = IntegrityCheck(file);
    if (integrity != "ok") f.problems.push_back("integrity check: " + integrity);
    std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(file);
    if (!store) {
        f.problems.push_back("the store does not open");
        return f;
    }
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            f.problems.push_back("the file was moved aside as damaged");
    engine::World world;
    EncryptedPrefs::SetStore(store.get());

    const std::string coinKey = Marlo::Constants::KEY_COIN;
    if (store->HasKey(coinKey)) {
        const int raw = store->GetInt(coinKey);
        const int tagged = UserStorage::Coin();
        if (tagged != raw) {
            f.halfWritten = true;
            f.problems.push_back("coins " + std::to_string(raw) + " read as " + std::to_string(tagged));
        }
    }
    if (UserStorage::Coin() < acknowledged.coin)
        f.problems.push_back("acknowledged coins " + std::to_string(acknowledged.coin) + " lost: " +
                             std::to_string(UserStorage::Coin()));
    for (int stage = 0; stage < kStages; ++stage) {
        const std::string key = StageKey(stage);
        if (store->HasKey(key) && UserStorage::GetString(key) != store->GetString(key)) {
            f.halfWritten = true;
            f.problems.push_back("stage " + key + " \"" + store->GetString(key) + "\" read as its default");
        }
        const auto acked = acknowledged.stages.find(key);
        if (acked != acknowledged.stages.end() && RecordCount(UserStorage::GetString(key)) < acked->second)
            f.problems.push_back("acknowledged record " + key + " of count " + std::to_string(acked->second) +
                                 " lost: \"" + UserStorage::GetString(key) + "\"");
    }
    return f;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("makijam-crash-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Kills a writer round after round; stops early at the first half-written value when
    // asked (a broken writer may lose other things first, which is not what is looked for).
    int Run(Writer writer, bool stopAtHalfWritten, Findings& found, Acknowledged& acknowledged) {
        engine::RandomGenerator random(20250105);
        const fs::path file = folder_ / "prefs.db";
        int rounds = 0;
        while (rounds < kRounds) {
            ++rounds;
            // Every other kill may fall while the writer opens the store; the rest while it writes.
            // Those that wait for a first record begin at each stage in turn, five times over.
            const bool afterFirstWrite = rounds % 2 == 0;
            const auto delay = std::chrono::microseconds(random.Range(0, afterFirstWrite ? 5000 : 15000));
            acknowledged.Add(KillAfter(file, writer, rounds / 2 % kStages, delay, afterFirstWrite));
            Findings f = Check(file, acknowledged);
            if (!f.problems.empty()) {
                found.halfWritten |= f.halfWritten;
                found.problems.insert(found.problems.end(), f.problems.begin(), f.problems.end());
                if (stopAtHalfWritten && f.halfWritten) break;
            }
        }
        return rounds;
    }

    fs::path folder_;
};

TEST_F(CrashTest, AKilledWriterLosesNothingAcknowledgedAndLeavesNothingHalfWritten) {
    Findings found;
    Acknowledged acknowledged;
    const int rounds = Run(Writer::Sound, false, found, acknowledged);
    EXPECT_EQ(rounds, kRounds);
    EXPECT_TRUE(found.problems.empty()) << found.problems.size() << " problems, the first: " << found.problems.front();
    // Half the kills fell after a record was written, each adding at least one to the count
    // and each stage's record among them.
    EXPECT_GE(acknowledged.coin, kRounds / 2);
    EXPECT_EQ(acknowledged.stages.size(), static_cast<std::size_t>(kStages));
}

TEST_F(CrashTest, AWriterThatCommitsValueAndTagApartIsCaught) {
    Findings found;
    Acknowledged acknowledged;
    const int rounds = Run(Writer::SplitWrites, true, found, acknowledged);
    EXPECT_TRUE(found.halfWritten) << "no half-written value in " << rounds << " kills";
}

}  // namespace
