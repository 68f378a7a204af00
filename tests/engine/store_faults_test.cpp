// The preference file when the machine lets it down: a header that forbids writing, two first starts at once, a full disk, a folder gone or read-only, a second copy of the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "support/folder_test.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// Runs body in a child process and returns its exit status: 0 when it ended without a
// failed expectation, 1 after one, 77 when it could not set up what it needed (the reason
// on standard error).
int InChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int kCannotSetUp = 77;

// A store holding the values a player had before things went wrong.
void WriteProgress(const fs::path& file) {
    std::unique_ptr<engine::SQLiteKeyValueStore> store = engine::SQLiteKeyValueStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("User.Coin", 120);
    store->SetString("0_1", "1|0|3|9|1");
}

void ExpectProgress(const KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("User.Coin"), 120);
    EXPECT_EQ(store.GetString("0_1"), "1|0|3|9|1");
}

// Writes a clear's worth of values until the store fails (at most limit tries), and checks
// that the failure changes nothing, is told to the owner once, and that play goes on.
void ExpectFailureToldOnceAndNothingChanged(KeyValueStore& store, int limit = 200) {
    int told = 0;
    store.SetFailureListener([&] { ++told; });
    bool failed = false;
    int kept = store.GetInt("User.Coin");
    std::string lost;
    for (int i = 0; i < limit && !failed; ++i) {
        const std::string record = "0_" + std::to_string(i + 2);
        KeyValueStore::Transaction clear(store);
        failed =
            !(store.SetInt("User.Coin", kept + 1) && store.SetString(record, std::string(3000, 'x')) && clear.Commit());
        if (failed) lost = record;
        else ++kept;
    }
    ASSERT_TRUE(failed) << "no write failed";
    EXPECT_TRUE(store.Failing());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.GetInt("User.Coin"), kept);
    EXPECT_FALSE(store.HasKey(lost));
    // Play goes on; a later write may fit (a full disk can take a small one), the owner is
    // told no more either way.
    for (int i = 0; i < 3; ++i) store.SetString("0_" + std::to_string(i + 900), std::string(3000, 'y'));
    EXPECT_TRUE(store.Failing());
    EXPECT_EQ(told, 1);
}

}  // namespace

namespace {

class StoreFaultsTest : public FolderTest {
protected:
    fs::path File() const { return Data() / "prefs.db"; }
};

TEST_F(StoreFaultsTest, AHeaderThatForbidsWritingIsMovedAsideAndItsValuesCarriedOver) {
    // Byte 18 is SQLite's write version: 1 or 2 are known, anything above makes the file read-only.
    for (const unsigned char version : {3, 4, 255}) {
        SCOPED_TRACE(static_cast<int>(version));
        fs::remove_all(Data());
        errors.clear();
        WriteProgress(File());
        std::string bytes = ReadFileBytes(File());
        ASSERT_GT(bytes.size(), 100u);
        bytes[18] = static_cast<char>(version);
        WriteFileBytes(File(), bytes);

        std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
        ASSERT_TRUE(dynamic_cast<engine::SQLiteKeyValueStore*>(store.get()));
        EXPECT_FALSE(store->Failing());
        ExpectProgress(*store);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is damaged (it takes no writes: attempt to write a readonly database"),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("and carried its 2 values over"), std::string::npos) << errors[0];
        int aside = 0;
        for (const std::string& name : Listing(Data()))
            aside += name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm");
        EXPECT_EQ(aside, 1);

        EXPECT_TRUE(store->SetInt("User.Coin", 130));
        store.reset();
        store = engine::OpenKeyValueStore(File());
        EXPECT_EQ(store->GetInt("User.Coin"), 130);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(StoreFaultsTest, TwoFirstStartsAtOnceEachKeepTheirWritesInTheOneFile) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        fs::remove_all(Data());
        FILE* runs[2];
        for (int i = 0; i < 2; ++i) {
            const std::string command = std::string(KEY_VALUE_CHILD) + " '" + File().string() + "' int key" +
                                        std::to_string(i) + " " + std::to_string(i + 1) + " 2>&1";
            runs[i] = popen(command.c_str(), "r");
            ASSERT_TRUE(runs[i]);
        }
        for (FILE* run : runs) {
            std::string output;
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, run)) output += buffer;
            const int status = pclose(run);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
            EXPECT_EQ(output, "");  // no error at all, above all not "keeping preferences in memory"
        }
        std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
        EXPECT_EQ(store->GetInt("key0"), 1);
        EXPECT_EQ(store->GetInt("key1"), 2);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoreFaultsTest, AFullDiskFailsTheWriteKeepsTheOldValuesAndIsToldOnce) {
    WriteProgress(File());
    const int status = InChild([&] {
        std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
        ASSERT_TRUE(dynamic_cast<engine::SQLiteKeyValueStore*>(store.get()));
        // A file may grow to 64 KiB and no further; past it write() says EFBIG instead of
        // the process being killed.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        ExpectFailureToldOnceAndNothingChanged(*store);
    });
    EXPECT_EQ(status, 0);
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
    EXPECT_TRUE(dynamic_cast<engine::SQLiteKeyValueStore*>(store.get()));
    EXPECT_GE(store->GetInt("User.Coin"), 121);  // what was committed before the disk filled
    EXPECT_EQ(store->GetString("0_1"), "1|0|3|9|1");
    for (const std::string& name : Listing(Data())) EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

TEST_F(StoreFaultsTest, ATransactionRolledBackOnPurposeIsNoFailureOfTheStore) {
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
    int told = 0;
    store->SetFailureListener([&] { ++told; });
    {
        KeyValueStore::Transaction outer(*store);
        { KeyValueStore::Transaction inner(*store); }  // ends without Commit
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_FALSE(store->Failing());
    EXPECT_EQ(told, 0);
}

TEST_F(StoreFaultsTest, AVanishedDataFolderFailsEveryWriteAndIsToldOnce) {
    WriteProgress(File());
    std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(File());
    fs::remove_all(Data());
    ExpectFailureToldOnceAndNothingChanged(*store, 1);
    ExpectProgress(*store);  // what was read stays as it was for the rest of the run
    EXPECT_FALSE(fs::exists(Data())) << "a write went into a folder made anew";
}

// A small file system of its own, private to a child process: a tmpfs of 64 KiB, then the
// same read-only. Mounting needs root or a user namespace; without either the test says so.
TEST_F(StoreFaultsTest, ASmallFileSystemFillsAndThenAReadOnlyOneStillStartsWithTheValues) {
    const fs::path mountPoint = Root() / "small";
    fs::create_directories(mountPoint);
    std::string why;
    const int status = InChild([&] {
        const auto cannot = [&](const char* what) {
            std::fprintf(stderr, "%s: %s\n", what, std::strerror(errno));
            std::fflush(nullptr);
            _exit(kCannotSetUp);
        };
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) cannot("unshare");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) cannot("making / private");
        if (mount("makijam-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) cannot("mounting a tmpfs");
        const fs::path file = mountPoint / "data" / "prefs.db";
        WriteProgress(file);
        {
            std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
            ASSERT_TRUE(dynamic_cast<engine::SQLiteKeyValueStore*>(store.get()));
            ExpectFailureToldOnceAndNothingChanged(*store);
        }
        {
            std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
            EXPECT_GE(store->GetInt("User.Coin"), 120);
            store->SetInt("User.Coin", 120);  // a full disk still takes an overwrite of the same size
        }
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            cannot("remounting read-only");
        std::unique_ptr<KeyValueStore> store = engine::OpenKeyValueStore(file);
        EXPECT_TRUE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()));
        EXPECT_TRUE(store->Failing());  // told from the start
        EXPECT_EQ(store->GetString("0_1"), "1|0|3|9|1");
        EXPECT_TRUE(store->SetInt("User.Coin", 125));  // play goes on, in memory, as the player was told
        EXPECT_EQ(store->GetInt("User.Coin"), 125);
    });
    if (status == kCannotSetUp) GTEST_SKIP() << "no tmpfs can be mounted here (see the reason above)";
    EXPECT_EQ(status, 0);
}

TEST_F(StoreFaultsTest, ASecondCopyOfTheGameOnOneDataFolderIsRefusedWithItsHolder) {
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(release[1]);  // so that the parent's close is the end of the pipe
        const engine::DataFolderLock lock(Data());
        const char ok = lock.Refusal().empty() ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
        char byte;
        n = read(release[0], &byte, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    {
        const engine::DataFolderLock second(Data());
        EXPECT_EQ(second.Refusal(), "another copy of the game (process " + std::to_string(holder) +
                                        ") is running with the data folder " + Data().string() +
                                        "; close it first, or give this one a folder of its own with --data-dir");
    }
    close(release[1]);
    int status = 0;
    waitpid(holder, &status, 0);
    const engine::DataFolderLock afterwards(Data());
    EXPECT_EQ(afterwards.Refusal(), "");
    for (int fd : {ready[0], ready[1], release[0]}) close(fd);
}

}  // namespace
