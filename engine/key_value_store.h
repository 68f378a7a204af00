// The preference store: string keys with integer, float or string values, in a SQLite file or in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value keeps the type it was written with.
using StoredValue = std::variant<int, float, std::string>;

// The preference file's name in the data folder.
inline constexpr const char* kPreferenceFileName = "prefs.db";

// Every write is committed when it returns (a Transaction groups several into one commit),
// so Save() has nothing left to do. A read of a missing key, or of a key that holds another
// type (a string read with GetInt), gives the caller's default. Writes report failure with
// false and a logged error; a failed write changes nothing.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The stored value whatever its type, or nothing.
    std::optional<StoredValue> Get(const std::string& key) const { return Read(key); }

    bool SetInt(const std::string& key, int value) { return Set(key, value); }
    // NaN is refused: SQLite cannot hold it, and both stores must agree.
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value) { return Set(key, value); }
    // A value of whichever type it holds (a copy from another store).
    bool Set(const std::string& key, StoredValue value);

    bool HasKey(const std::string& key) const { return Read(key).has_value(); }
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    void Save() {}

    // True once a write or a commit has failed since the store was opened (a full disk, a
    // folder gone or made read-only), and from the start for a store that keeps nothing past
    // the run in place of a file. The player must be told: what they do is not being kept.
    bool Failing() const { return failing_; }
    // Called on the main thread when Failing turns true, so at most once per store: the
    // owner tells the player once per run.
    void SetFailureListener(std::function<void()> listener) { onFailure_ = std::move(listener); }

    // Writes made while a Transaction lives become visible at once to this store's reads and
    // are committed together by Commit(); without Commit they are undone when it goes. A
    // Transaction begun inside another joins it: its Commit hands the writes to the outer one,
    // and ending without Commit dooms the outer one, which then refuses further writes and
    // rolls everything back when it ends (its Commit returns false).
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the writes are committed (or, nested, handed to the outer transaction).
        bool Commit();

    private:
        KeyValueStore& store_;
        bool ended_ = false;
    };

protected:
    virtual std::optional<StoredValue> Read(const std::string& key) const = 0;
    virtual bool Write(const std::string& key, const StoredValue& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    virtual bool EraseAll() = 0;
    // The outermost transaction's start and end; a store that cannot begin says false.
    virtual bool BeginBatch() = 0;
    virtual bool EndBatch(bool commit) = 0;

private:
    // Runs one change, dooming the open transaction when it fails.
    template <typename Step>
    bool Apply(Step&& step);
    void Begin();
    bool End(bool commit);
    void Fail();

    int depth_ = 0;
    bool doomed_ = false;
    bool failing_ = false;
    std::function<void()> onFailure_;

protected:
    // For a store that is failing from its start.
    void MarkFailing() { failing_ = true; }
};

// For tests and for a run whose file cannot be opened; forgets everything when it goes.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;
    // In place of a file that could not be opened: Failing from the start, holding values,
    // the file's as far as they could be read, so the run goes on from where the player was.
    explicit MemoryKeyValueStore(std::map<std::string, StoredValue> standInValues);

protected:
    std::optional<StoredValue> Read(const std::string& key) const override;
    bool Write(const std::string& key, const StoredValue& value) override;
    bool Erase(const std::string& key) override;
    bool EraseAll() override;
    bool BeginBatch() override;
    bool EndBatch(bool commit) override;

private:
    std::map<std::string, StoredValue> values_;
    std::map<std::string, StoredValue> beforeBatch_;
};

// One SQLite file in WAL mode with synchronous=FULL, one row per key. The value column has
// no declared type, so SQLite keeps each value's storage class (integer, real, text), which
// is the value's type; a row of another class, or an integer past 32 bits (a hand edit),
// reads as missing, with a logged error.
class SQLiteKeyValueStore final : public KeyValueStore {
public:
    ~SQLiteKeyValueStore() override;

    // Opens file, creating it and its folder as needed. A file that is damaged - not a
    // database, truncated, failing SQLite's quick check, or holding other tables - is moved
    // aside to "<file>.damaged-<yyyymmdd-hhmmss>" (with its -wal and -shm, never deleted),
    // one error line is logged, and a fresh store starts in its place. A file that cannot be
    // opened for another reason (locked by another program, no permission, a folder that
    // cannot be made) is left alone. On failure *error says why and the result is null.
    static std::unique_ptr<SQLiteKeyValueStore> Open(const std::filesystem::path& file, std::string* error = nullptr);

    const std::filesystem::path& File() const { return file_; }

protected:
    std::optional<StoredValue> Read(const std::string& key) const override;
    bool Write(const std::string& key, const StoredValue& value) override;
    bool Erase(const std::string& key) override;
    bool EraseAll() override;
    bool BeginBatch() override;
    bool EndBatch(bool commit) override;

private:
    explicit SQLiteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {}
    bool Run(sqlite3_stmt* statement, const std::string& what) const;
    // False, with a logged error, when the file is no longer the one opened (its folder
    // deleted or replaced): SQLite would go on writing into a file nobody will read again.
    bool StillThere(const std::string& what) const;
    void Close();

    std::filesystem::path file_;
    unsigned long long device_ = 0, inode_ = 0;  // of the file opened
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

// The store of file: the SQLite store, or, when the file cannot be opened even after a
// damaged one is moved aside, a failing memory store for this run holding what could still
// be read from the file, with one logged error. The game always starts.
std::unique_ptr<KeyValueStore> OpenKeyValueStore(const std::filesystem::path& file);

// OpenKeyValueStore of kPreferenceFileName in the data folder.
std::unique_ptr<KeyValueStore> OpenPreferenceStore();

}  // namespace engine
