// The preference store: typed values, transactions, the file across restarts and processes, damaged files.
#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>

#include "support/folder_test.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoredValue;

// The same behaviour is asked of both stores.
struct StoreKind {
    // Becomes the suffix of the test names through the generator below, so it must be unique and
    // hold only characters that GoogleTest allows there.
    const char* name;
    // True opens a real file in the test's data folder; false keeps the values in memory.
    bool sqlite;
};

// GoogleTest finds this by argument lookup. Without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class KeyValueStoreTest : public FolderTest, public testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {
        // The base goes first, because the lines below already use the data folder.
        FolderTest::SetUp();
        if (GetParam().sqlite) store = engine::SQLiteKeyValueStore::Open(Data() / "prefs.db");
        else store = std::make_unique<engine::MemoryKeyValueStore>();
        // Open can hand back null. A fatal failure in SetUp makes GoogleTest skip the test body,
        // so no test dereferences an empty store.
        ASSERT_TRUE(store);
    }
    std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::Values(StoreKind{"memory", false}, StoreKind{"sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyValueStoreTest, ValuesKeepTheirTypeAndOtherTypesReadAsTheDefault) {
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    const struct {
        std::string key;
        StoredValue value;
    } cases[] = {
        {"int", 5},
        {"negative", -2147483647 - 1},
        {"float", 0.1f},
        {"whole float", 2.0f},
        {"infinity", INFINITY},
        {"string", std::string("寿司 ไทย ё")},
        {"empty", std::string()},
        {"nul", withNul},
        {"", 7},  // the empty key is a key like any other
    };
    // All values are written before the first is read, so a write that disturbs another key shows
    // up in the second loop.
    for (const auto& c : cases) {
        if (const int* v = std::get_if<int>(&c.value)) EXPECT_TRUE(store->SetInt(c.key, *v));
        else if (const float* f = std::get_if<float>(&c.value)) EXPECT_TRUE(store->SetFloat(c.key, *f));
        else EXPECT_TRUE(store->SetString(c.key, std::get<std::string>(c.value)));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->HasKey(c.key));
        // Variants are equal only if they hold the same alternative, so the whole float 2.0 must
        // come back as a float and not as the integer 2.
        EXPECT_EQ(store->Get(c.key), c.value);
        const bool isInt = std::holds_alternative<int>(c.value);
        const bool isFloat = std::holds_alternative<float>(c.value);
        // A read of the wrong type gives the caller's default and converts nothing: GetInt on the
        // whole float 2.0 returns 99, not 2.
        EXPECT_EQ(store->GetInt(c.key, 99), isInt ? std::get<int>(c.value) : 99);
        EXPECT_EQ(store->GetFloat(c.key, 9.5f), isFloat ? std::get<float>(c.value) : 9.5f);
        // The string is taken out of the variant only in the last branch; std::get would throw for
        // a case that holds a number.
        EXPECT_EQ(store->GetString(c.key, "d"), isInt || isFloat ? "d" : std::get<std::string>(c.value));
    }
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
    // Neither an absent key nor a read of another type counts as an error worth logging.
    EXPECT_TRUE(errors.empty());
}

TEST_P(KeyValueStoreTest, AnOverwriteReplacesValueAndTypeAndDeletesRemove) {
    store->SetInt("k", 1);
    store->SetString("k", "one");
    // The key now holds a string, so the earlier 1 must be gone and the default comes back.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "one");
    store->SetInt("other", 2);
    EXPECT_TRUE(store->DeleteKey("k"));
    EXPECT_TRUE(store->DeleteKey("k"));  // deleting nothing is no failure
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("other"), 2);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("other"));
    // Save does not close the store; writes go on working after it.
    store->Save();
    store->SetInt("after", 3);
    EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_P(KeyValueStoreTest, NaNIsRefusedAndChangesNothing) {
    store->SetFloat("f", 1.5f);
    // SQLite turns a bound NaN into NULL, which could not be read back as a float. Both stores
    // therefore refuse it, keep the old 1.5 and log one line naming the key.
    EXPECT_FALSE(store->SetFloat("f", NAN));
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "KeyValueStore: refused to store NaN under f");
}

TEST_P(KeyValueStoreTest, ATransactionCommitsAllItsWritesOrNone) {
    store->SetInt("kept", 1);
    {
        KeyValueStore::Transaction t(*store);
        store->SetInt("a", 1);
        store->SetString("kept", "changed");
        // DeleteAll belongs to the transaction as well: kept disappears inside it and is back with
        // its first value, 1, after the rollback.
        store->DeleteAll();
        store->SetInt("b", 2);
        EXPECT_EQ(store->GetInt("b"), 2);  // visible inside at once
        EXPECT_FALSE(store->HasKey("kept"));
    }  // no commit
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    {
        KeyValueStore::Transaction t(*store);
        store->SetInt("a", 1);
        store->DeleteKey("kept");
        EXPECT_TRUE(t.Commit());
        // The second Commit only returns false; the check for empty errors at the end shows that
        // it logs nothing.
        EXPECT_FALSE(t.Commit());  // once only
    }
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_TRUE(errors.empty());
}

TEST_P(KeyValueStoreTest, ANestedTransactionJoinsTheOuterOne) {
    {
        KeyValueStore::Transaction outer(*store);
        {
            KeyValueStore::Transaction inner(*store);
            store->SetInt("inner", 1);
            // True here means only that the inner part agrees. What reaches the store is decided
            // by the outer transaction, which is then dropped along with both writes.
            EXPECT_TRUE(inner.Commit());
        }
        store->SetInt("outer", 2);
    }  // the outer one is not committed, so neither is the inner one
    EXPECT_FALSE(store->HasKey("inner"));
    EXPECT_FALSE(store->HasKey("outer"));

    {
        KeyValueStore::Transaction outer(*store);
        store->SetInt("outer", 2);
        { KeyValueStore::Transaction inner(*store); }  // abandoned: the whole transaction is lost
        // Once an inner transaction is abandoned, the outer one is doomed: writes are refused
        // until it ends, so that late cannot slip in as a write of its own.
        EXPECT_FALSE(store->SetInt("late", 3));
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_FALSE(store->HasKey("outer"));
    EXPECT_FALSE(store->HasKey("late"));
    EXPECT_EQ(errors.size(), 2u);  // the refused write and the refused commit

    // The doomed state must end with the outer transaction, otherwise this one would fail too.
    KeyValueStore::Transaction again(*store);  // the store is usable afterwards
    store->SetInt("again", 4);
    EXPECT_TRUE(again.Commit());
    EXPECT_EQ(store->GetInt("again"), 4);
}

using SQLiteKeyValueStoreTest = FolderTest;

TEST_F(SQLiteKeyValueStoreTest, TheFileIsWalWithOneTableAndKeepsValuesAcrossAReopen) {
    const fs::path file = engine::DataFile(engine::kPreferenceFileName);
    EXPECT_EQ(file, Data() / "prefs.db");
    {
        std::unique_ptr<KeyValueStore> store = engine::OpenPreferenceStore();
        store->SetInt("User.Hint", 3);
        store->SetFloat("volume", 0.25f);
        store->SetString("Language", "ja");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // A second object on the same file sees each write as soon as it returns.
        std::unique_ptr<KeyValueStore> reader = engine::OpenKeyValueStore(file);
        // The reader is a connection of its own, so it can see only what the first store has
        // already committed.
        EXPECT_EQ(reader->GetInt("User.Hint"), 3);
    }
    // Both stores above are closed by the end of their block, so these values come from the file
    // alone.
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
    EXPECT_EQ(store->GetInt("User.Hint"), 3);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("Language"), "ja");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(errors.empty());

    // The file is opened with plain SQLite, past the store's own code, to pin down the format on
    // disk.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::vector<std::string> rows;
    sqlite3_exec(
        db, "PRAGMA journal_mode; SELECT name FROM sqlite_schema; SELECT key || '=' || typeof(value) FROM preferences",
        [](void* out, int, char** values, char**) {
            // The callback runs once per row of each of the three statements, and out is the rows
            // vector passed as the fourth argument. Only the first column is kept.
            static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
            // Any other value would make sqlite3_exec stop early.
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    // The journal mode comes first, then a single schema name; an automatic index for the key
    // would appear as a second one. The query has no ORDER BY, yet the rows are expected by key in
    // byte order, capitals first, and not in the order written.
    EXPECT_EQ(rows, (std::vector<std::string>{"wal", "preferences", "Language=text", "User.Hint=integer",
                                              "volume=real"}));
}

// Runs the helper program over file with the given steps; its standard output.
std::string RunChild(const fs::path& file, const std::string& steps, int expectedStatus = 0) {
    // The steps go to the shell as they are, so a caller must quote a value with spaces, as in
    // 'maki roll'. The file path is quoted here.
    const std::string command = std::string(KEY_VALUE_CHILD) + " '" + file.string() + "' " + steps;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose gives a wait status, not the exit code itself: first check that the program ended by
    // itself, then unpack the code. The helper returns 0 on success and 3 for its crash step.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), expectedStatus) << command;
    return output;
}

TEST_F(SQLiteKeyValueStoreTest, OneProcessWritesAndTheNextReads) {
    const fs::path file = Data() / "prefs.db";
    RunChild(file, "int coins 120 float speed 1.5 string name 'maki roll' int gone 1 delete gone");
    // The first child has ended before this one starts, so the values can travel only through the
    // file.
    EXPECT_EQ(RunChild(file, "get coins get speed get name get gone"),
              "coins=int:120\nspeed=float:1.5\nname=string:maki roll\ngone=missing\n");
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SQLiteKeyValueStoreTest, AProcessKilledMidWayKeepsEveryCommittedWriteAndNoHalfTransaction) {
    const fs::path file = Data() / "prefs.db";
    // The first write stands outside the transaction and is kept. The two after begin are lost at
    // the crash, so before is still the integer 1 and not the string "changed".
    RunChild(file, "int before 1 begin int during 2 string before changed crash", 3);
    EXPECT_EQ(RunChild(file, "get before get during"), "before=int:1\nduring=missing\n");
    // Here the commit comes before the crash, and the single write after it must last too, without
    // an orderly close.
    RunChild(file, "begin int during 2 commit int after 3 crash", 3);
    EXPECT_EQ(RunChild(file, "get during get after"), "during=int:2\nafter=int:3\n");
    EXPECT_TRUE(errors.empty());
}

// Builds a sound store file with many values, closed properly; its bytes.
std::string SoundStoreBytes(const fs::path& file) {
    {
        // The block closes the store before the bytes are read. In WAL mode recent writes can sit
        // in a side file until the last connection closes and folds them into the main one.
        std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(file);
        KeyValueStore::Transaction t(*store);
        // 300 values of 100 characters make at least 30000 bytes, enough for the several pages
        // that the damage cases need.
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        t.Commit();
    }
    std::string bytes = ReadFileBytes(file);
    // Removing the file lets the next database be built under the same scratch name.
    fs::remove(file);
    return bytes;
}

// Builds a valid SQLite file that is not a preference store, which must be turned away for its
// tables and not for broken bytes.
std::string OtherDatabaseBytes(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadFileBytes(file);
    fs::remove(file);
    return bytes;
}

TEST_F(SQLiteKeyValueStoreTest, ADamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
    const fs::path scratch = Root() / "scratch.db";
    const std::string sound = SoundStoreBytes(scratch);
    // The cases below cut at 9192 bytes and overwrite from 8192, so the file has to be well past
    // two pages of 4096.
    ASSERT_GT(sound.size(), 4096u * 4);
    std::string garbage(6000, '\0');
    // A fixed formula keeps the bytes the same on each run. The first is 13, so the file cannot
    // begin with SQLite's signature text.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    std::string overwritten = sound;
    // Spoils 600 bytes at the start of the third page. The file header stays intact, so the damage
    // shows only when the pages themselves are examined.
    for (std::size_t i = 4096 * 2; i < 4096 * 2 + 600; ++i) overwritten[i] = static_cast<char>(i * 31);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // a pattern for the reason given in the log line
    } cases[] = {
        {"garbage bytes", garbage, "file is not a database"},
        {"a text file", "coins=120\nhints=3\n", "file is not a database"},
        {"cut inside the header", sound.substr(0, 60), "database disk image is malformed"},
        {"cut after two pages", sound.substr(0, 4096 * 2 + 1000), "database disk image is malformed|the quick check fails"},
        {"a page overwritten", overwritten, "database disk image is malformed|the quick check fails"},
        {"another program's database", OtherDatabaseBytes(scratch, "CREATE TABLE puzzles(id INTEGER, map TEXT)"),
         "it holds other tables \\(puzzles\\)"},
        {"our table's name with other columns",
         OtherDatabaseBytes(scratch, "CREATE TABLE preferences(key TEXT, value INTEGER, tag TEXT)"),
         "it holds other tables \\(preferences\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the search for moved files below cannot find
        // one of an earlier case.
        fs::remove_all(Data());
        errors.clear();
        const fs::path file = Data() / "prefs.db";
        WriteFileBytes(file, c.bytes);

        std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
        // A damaged file must still lead to a store on disk, not to the one in memory that serves
        // when a file cannot be opened.
        ASSERT_TRUE(dynamic_cast<engine::SQLiteKeyValueStore*>(store.get()));
        // The sound bytes did hold key1, so finding it would mean that damaged data was partly
        // taken over.
        EXPECT_FALSE(store->HasKey("key1"));
        ASSERT_EQ(errors.size(), 1u);
        // The reason stands in its own group so that a | inside it separates only the reasons. The
        // .* after it leaves room for further detail, and the time stamp is matched by its digits
        // alone.
        const std::regex line("Preference store " + file.string() + " is damaged \\((" + c.reason +
                              ").*\\); moved it to " + file.string() +
                              "\\.damaged-[0-9]{8}-[0-9]{6} and started from defaults");
        EXPECT_TRUE(std::regex_match(errors[0], line)) << errors[0];
        std::vector<std::string> moved;
        for (const std::string& name : Listing(Data()))
            if (name.starts_with("prefs.db.damaged-")) moved.push_back(name);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(ReadFileBytes(Data() / moved[0]) == c.bytes);  // not printed: it can be large

        EXPECT_TRUE(store->SetInt("coins", 5));
        store.reset();
        // Opening the file again shows that the replacement was really written, and the error
        // count staying at 1 that it is not taken for damaged itself.
        store = engine::OpenKeyValueStore(file);
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(errors.size(), 1u);  // the fresh file is sound
    }
}

TEST_F(SQLiteKeyValueStoreTest, EveryDamagedFileIsKeptEvenWithinOneSecond) {
    const fs::path file = Data() / "prefs.db";
    for (const char* bytes : {"first damage", "second damage"}) {
        WriteFileBytes(file, std::string(bytes) + std::string(200, '!'));
        // The returned store is destroyed at the end of this statement, so the file is closed
        // before the next round overwrites it. The stamp in the name counts whole seconds, so two
        // quick rounds need names that differ in some other way.
        engine::OpenKeyValueStore(file);
    }
    std::vector<std::string> contents;
    for (const std::string& name : Listing(Data()))
        if (name.find(".damaged-") != std::string::npos) contents.push_back(ReadFileBytes(Data() / name).substr(0, 6));
    // The listing follows the file names, which need not match the order of the damage.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST_F(SQLiteKeyValueStoreTest, AHandEditedRowOfAnotherKindReadsAsMissingWithAnError) {
    const fs::path file = Data() / "prefs.db";
    // Opened and closed at once, just to create the table for the raw insert below.
    engine::OpenKeyValueStore(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // 4294967296 is 2 to the power of 32, a valid SQLite integer that does not fit an int. The
    // blob matches none of the three stored types.
    sqlite3_exec(db, "INSERT INTO preferences VALUES('blob', x'00ff'), ('wide', 4294967296)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
    EXPECT_EQ(store->GetInt("wide", 7), 7);
    EXPECT_FALSE(store->HasKey("blob"));
    // One line per read, in the order of the two calls above: HasKey also looks at the value and
    // reports the blob.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Preference store " + file.string() + ": the key wide holds an integer past 32 bits",
                          "Preference store " + file.string() +
                              ": the key blob holds neither an integer, a float nor a string"}));
    EXPECT_TRUE(store->SetInt("wide", 1));  // repaired by the next write
    EXPECT_EQ(store->GetInt("wide"), 1);
}

TEST_F(SQLiteKeyValueStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndTheRunKeepsItsValuesInMemory) {
    // A folder that cannot be made, and a file that another program holds locked.
    WriteFileBytes(Root() / "not a folder", "x");
    const fs::path unreachable = Root() / "not a folder" / "prefs.db";
    // The parent of this path is a regular file, so no folder can be made there.
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(unreachable);
    ASSERT_TRUE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()));
    EXPECT_TRUE(store->SetInt("coins", 4));
    EXPECT_EQ(store->GetInt("coins"), 4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Preference store " + unreachable.string() + " cannot be opened: its folder"));
    EXPECT_TRUE(errors[0].ends_with("; keeping preferences in memory for this run"));

    const fs::path file = Data() / "prefs.db";
    engine::OpenKeyValueStore(file)->SetInt("coins", 9);
    sqlite3* locker = nullptr;
    sqlite3_open(file.c_str(), &locker);
    // The open transaction with a pending update keeps other connections out until the ROLLBACK
    // below.
    sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE preferences SET value = 10", nullptr,
                 nullptr, nullptr);
    errors.clear();
    store = engine::OpenKeyValueStore(file);
    // A lock says nothing about the contents, so the file must not be treated as damaged; only
    // this run falls back to memory.
    EXPECT_TRUE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()));
    EXPECT_EQ(errors.size(), 1u);
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    // No .damaged- copy appears, and the value is still 9: the update to 10 was rolled back and
    // the store in memory wrote nothing to the file.
    EXPECT_EQ(Listing(Data()), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(engine::OpenKeyValueStore(file)->GetInt("coins"), 9);
}

}  // namespace
