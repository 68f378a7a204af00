// The preference store's typed face, its transactions, and the memory and SQLite stores under it.
#include "engine/key_value_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

// ---- typed face and transactions ----

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const std::optional<StoredValue> value = Read(key);
    const int* stored = value ? std::get_if<int>(&*value) : nullptr;
    return stored ? *stored : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const std::optional<StoredValue> value = Read(key);
    const float* stored = value ? std::get_if<float>(&*value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::optional<StoredValue> value = Read(key);
    std::string* stored = value ? std::get_if<std::string>(&*value) : nullptr;
    return stored ? std::move(*stored) : defaultValue;
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        LogError("KeyValueStore: refused to store NaN under " + key);
        return false;
    }
    return Set(key, value);
}

template <typename Step>
bool KeyValueStore::Apply(Step&& step) {
    if (doomed_) {
        LogError("KeyValueStore: a write inside a transaction that is being rolled back was refused");
        return false;
    }
    const bool done = step();
    if (!done) {
        if (depth_ > 0) doomed_ = true;  // a transaction never commits part of its writes
        Fail();
    }
    return done;
}

void KeyValueStore::Fail() {
    if (std::exchange(failing_, true)) return;
    if (onFailure_) onFailure_();
}

bool KeyValueStore::Set(const std::string& key, StoredValue value) {
    return Apply([&] { return Write(key, value); });
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    return Apply([&] { return Erase(key); });
}

bool KeyValueStore::DeleteAll() {
    return Apply([&] { return EraseAll(); });
}

void KeyValueStore::Begin() {
    if (depth_++ == 0 && !BeginBatch()) {
        doomed_ = true;
        Fail();
    }
}

bool KeyValueStore::End(bool commit) {
    if (!commit && depth_ > 1) doomed_ = true;
    if (--depth_ > 0) return commit;
    const bool doomed = std::exchange(doomed_, false);
    if (commit && doomed) LogError("KeyValueStore: a transaction was rolled back because part of it failed");
    // A doomed transaction's failure was counted when its write failed (or it was rolled
    // back on purpose, which is no failure of the store); only the commit itself is new.
    const bool attempted = commit && !doomed;
    const bool committed = EndBatch(attempted) && attempted;
    if (attempted && !committed) Fail();
    return committed;
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) { store_.Begin(); }

KeyValueStore::Transaction::~Transaction() {
    if (!ended_) store_.End(false);
}

bool KeyValueStore::Transaction::Commit() {
    if (ended_) return false;
    ended_ = true;
    return store_.End(true);
}

// ---- memory ----

MemoryKeyValueStore::MemoryKeyValueStore(std::map<std::string, StoredValue> standInValues)
    : values_(std::move(standInValues)) {
    MarkFailing();
}

std::optional<StoredValue> MemoryKeyValueStore::Read(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemoryKeyValueStore::Write(const std::string& key, const StoredValue& value) {
    values_[key] = value;
    return true;
}

bool MemoryKeyValueStore::Erase(const std::string& key) {
    values_.erase(key);
    return true;
}

bool MemoryKeyValueStore::EraseAll() {
    values_.clear();
    return true;
}

bool MemoryKeyValueStore::BeginBatch() {
    beforeBatch_ = values_;
    return true;
}

bool MemoryKeyValueStore::EndBatch(bool commit) {
    if (!commit) values_ = std::move(beforeBatch_);
    beforeBatch_.clear();
    return true;
}

// ---- SQLite ----

namespace {

// The one table. Its text is also how an existing file is recognised as ours: SQLite keeps
// the CREATE statement as it was given, less any "IF NOT EXISTS".
constexpr const char* kSchema =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kCreate =
    "BEGIN IMMEDIATE; "
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
    "COMMIT";
// A write that is never kept: a file SQLite opened read-only (a header that claims a newer
// write format, say) passes every read check and would refuse every write of the run.
constexpr const char* kProbe =
    "BEGIN IMMEDIATE; "
    "INSERT INTO preferences (key, value) VALUES ('', 0) ON CONFLICT (key) DO UPDATE SET value = value; "
    "ROLLBACK";

// How long to wait for another process's lock: the first start of two at once creates the
// table while the other waits.
constexpr int kBusyTimeoutMs = 3000;

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What went wrong while opening; damaged says whether the file itself is at fault.
struct OpenProblem {
    std::string why;
    bool damaged = false;
    int code = SQLITE_ERROR;  // SQLite's primary result code
    bool readable = false;    // damaged only for writing: its values can still be carried over
};

// Runs sql, calling row for each result row; "" or the problem.
template <typename Row>
std::optional<OpenProblem> Query(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) row(statement);
    }
    sqlite3_finalize(statement);
    if (code == SQLITE_DONE) return std::nullopt;
    return OpenProblem{Message(db), IsDamage(code), code & 0xFF};
}

std::optional<OpenProblem> Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

// Runs several statements; on a failure an open transaction is rolled back.
std::optional<OpenProblem> ExecAll(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return std::nullopt;
    OpenProblem problem{message ? message : Message(db), IsDamage(code), code & 0xFF};
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
}

// Whether this process may write file and make files beside it, as far as the file system says.
bool MayWrite(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : "";
}

// Checks that db is sound and ours, then sets it up, creating the table in an empty database,
// and proves that it takes writes. The checks only read, so that a damaged file is moved
// aside exactly as it was found. Two processes may do this at once on a new file: the
// creation is one transaction that does nothing when the table is already there.
std::optional<OpenProblem> Prepare(sqlite3* db, const fs::path& file) {
    std::string check;
    if (auto problem = Query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = Column(s, 0); }))
        return problem;
    if (check != "ok") {
        for (char& c : check)
            if (c == '\n') c = ' ';
        return OpenProblem{"the quick check fails: " + check, true};
    }
    std::vector<std::string> tables;
    bool ours = false;
    if (auto problem = Query(db, "SELECT name, sql FROM sqlite_schema", [&](sqlite3_stmt* s) {
            tables.push_back(Column(s, 0));
            ours = ours || Column(s, 1) == kSchema;
        }))
        return problem;
    if (!tables.empty() && (tables.size() > 1 || !ours)) {
        std::string names;
        for (const std::string& name : tables) names += (names.empty() ? "" : ", ") + name;
        return OpenProblem{"it holds other tables (" + names + ")", true};
    }
    std::string mode;
    if (auto problem = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = Column(s, 0); }))
        return problem;
    if (mode != "wal") return OpenProblem{"the journal cannot be switched to WAL (it is " + mode + ")", false};
    if (auto problem = Exec(db, "PRAGMA synchronous=FULL")) return problem;
    if (tables.empty())
        if (auto problem = ExecAll(db, kCreate)) return problem;
    if (auto problem = ExecAll(db, kProbe)) {
        // Refused by SQLite though the file system allows writing: the file itself is at fault.
        if (problem->code == SQLITE_READONLY && MayWrite(file))
            return OpenProblem{"it takes no writes: " + problem->why, true, SQLITE_READONLY, true};
        return problem;
    }
    return std::nullopt;
}

// "<file>.damaged-<local time>", with "-2", "-3"... when that name is taken.
fs::path AsidePath(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error) || fs::exists(aside.string() + "-wal", error); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves file and its WAL companions aside; "" or what went wrong.
std::string MoveAside(const fs::path& file, fs::path& aside) {
    aside = AsidePath(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) return "it cannot be moved aside to " + aside.string() + ": " + error.message();
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path from = file.string() + companion;
        if (fs::exists(from, error)) fs::rename(from, aside.string() + companion, error);
    }
    return "";
}

// The value in column of a row, by its storage class; nothing, with problem set, for a value
// of no type of ours.
std::optional<StoredValue> ValueAt(sqlite3_stmt* statement, int column, std::string& problem) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(statement, column);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return static_cast<int>(number);
            problem = "holds an integer past 32 bits";
            return std::nullopt;
        }
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(statement, column));
        case SQLITE_TEXT: return Column(statement, column);
        default: problem = "holds neither an integer, a float nor a string"; return std::nullopt;
    }
}

// Every value that can still be read from file without writing anything, beside it or in
// it; empty when none can. First as SQLite would normally read it, WAL included; then, for
// a folder where not even the shared-memory file can be made, the main file alone.
std::map<std::string, StoredValue> ReadWhatIsLeft(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else uri += c;
    }
    std::map<std::string, StoredValue> values;
    for (const std::string& name : {uri, uri + "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            std::map<std::string, StoredValue> found;
            const std::optional<OpenProblem> problem =
                Query(db, "SELECT key, value FROM preferences", [&](sqlite3_stmt* s) {
                    std::string ignored;
                    if (std::optional<StoredValue> value = ValueAt(s, 1, ignored))
                        found.emplace(Column(s, 0), std::move(*value));
                });
            if (!problem) values = std::move(found);
        }
        sqlite3_close(db);
        if (!values.empty()) break;
    }
    return values;
}

}  // namespace

std::unique_ptr<SQLiteKeyValueStore> SQLiteKeyValueStore::Open(const fs::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SQLiteKeyValueStore> {
        const std::string line = "Preference store " + file.string() + " cannot be opened: " + why;
        if (error) *error = line;
        else LogError(line);
        return nullptr;
    };
    std::error_code folderError;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), folderError);
    if (folderError) return fail("its folder cannot be made: " + folderError.message());

    std::unique_ptr<SQLiteKeyValueStore> store(new SQLiteKeyValueStore(file));
    std::string damage;
    fs::path aside;
    bool carryOver = false;
    // Another process opening the same new file may hold a lock in a way SQLite does not
    // wait for (switching the journal to WAL, say): that is tried again until the timeout.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int attempt = 0;;) {
        const int code = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::optional<OpenProblem> problem;
        if (code != SQLITE_OK) problem = OpenProblem{Message(store->db_), IsDamage(code), code & 0xFF};
        else {
            sqlite3_extended_result_codes(store->db_, 1);
            sqlite3_busy_timeout(store->db_, kBusyTimeoutMs);
            problem = Prepare(store->db_, file);
        }
        if (!problem) break;
        store->Close();
        if ((problem->code == SQLITE_BUSY || problem->code == SQLITE_LOCKED) &&
            std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (!problem->damaged || attempt++ > 0) return fail(problem->why);
        damage = problem->why;
        carryOver = problem->readable;
        if (const std::string moved = MoveAside(file, aside); !moved.empty()) return fail(damage + ", and " + moved);
    }

    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(store->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT value FROM preferences WHERE key = ?1", &store->select_) ||
        !prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 &store->upsert_) ||
        !prepare("DELETE FROM preferences WHERE key = ?1", &store->delete_) ||
        !prepare("DELETE FROM preferences", &store->deleteAll_) || !prepare("BEGIN IMMEDIATE", &store->begin_) ||
        !prepare("COMMIT", &store->commit_) || !prepare("ROLLBACK", &store->rollback_)) {
        const std::string why = Message(store->db_);
        store->Close();
        return fail(why);
    }
    struct stat opened {};
    if (stat(file.c_str(), &opened) == 0) {
        store->device_ = opened.st_dev;
        store->inode_ = opened.st_ino;
    }
    if (damage.empty()) return store;
    std::string outcome = "started from defaults";
    if (carryOver) {
        const std::map<std::string, StoredValue> values = ReadWhatIsLeft(aside);
        Transaction carry(*store);
        for (const auto& [key, value] : values) store->Set(key, value);
        if (carry.Commit()) outcome = "carried its " + std::to_string(values.size()) + " values over";
    }
    LogError("Preference store " + file.string() + " is damaged (" + damage + "); moved it to " + aside.string() +
             " and " + outcome);
    return store;
}

SQLiteKeyValueStore::~SQLiteKeyValueStore() { Close(); }

void SQLiteKeyValueStore::Close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SQLiteKeyValueStore::Run(sqlite3_stmt* statement, const std::string& what) const {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    LogError("Preference store " + file_.string() + ": " + what + " failed: " + Message(db_));
    return false;
}

std::optional<StoredValue> SQLiteKeyValueStore::Read(const std::string& key) const {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(select_);
    std::optional<StoredValue> value;
    std::string problem;
    if (code == SQLITE_ROW) {
        value = ValueAt(select_, 0, problem);
    } else if (code != SQLITE_DONE) {
        problem = "cannot be read: " + Message(db_);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (!problem.empty()) LogError("Preference store " + file_.string() + ": the key " + key + " " + problem);
    return value;
}

bool SQLiteKeyValueStore::StillThere(const std::string& what) const {
    struct stat now {};
    if (stat(file_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_) return true;
    LogError("Preference store " + file_.string() + ": " + what + " failed: the file is no longer in its folder");
    return false;
}

bool SQLiteKeyValueStore::Write(const std::string& key, const StoredValue& value) {
    if (!StillThere("writing " + key)) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(upsert_, 2, *number);
    else if (const float* real = std::get_if<float>(&value)) sqlite3_bind_double(upsert_, 2, *real);
    else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Run(upsert_, "writing " + key);
}

bool SQLiteKeyValueStore::Erase(const std::string& key) {
    if (!StillThere("deleting " + key)) return false;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(delete_, "deleting " + key);
}

bool SQLiteKeyValueStore::EraseAll() {
    return StillThere("deleting every key") && Run(deleteAll_, "deleting every key");
}

bool SQLiteKeyValueStore::BeginBatch() {
    return StillThere("beginning a transaction") && Run(begin_, "beginning a transaction");
}

bool SQLiteKeyValueStore::EndBatch(bool commit) {
    if (commit) {
        if (Run(commit_, "committing")) return true;
    }
    // After some failures SQLite has already rolled back by itself.
    if (!sqlite3_get_autocommit(db_)) Run(rollback_, "rolling back");
    return false;
}

// ---- opening ----

std::unique_ptr<KeyValueStore> OpenKeyValueStore(const fs::path& file) {
    std::string error;
    if (std::unique_ptr<SQLiteKeyValueStore> store = SQLiteKeyValueStore::Open(file, &error)) return store;
    std::map<std::string, StoredValue> values = ReadWhatIsLeft(file);
    LogError(error + "; keeping preferences in memory for this run" +
             (values.empty() ? "" : " (" + std::to_string(values.size()) + " values read from the file)"));
    return std::make_unique<MemoryKeyValueStore>(std::move(values));
}

std::unique_ptr<KeyValueStore> OpenPreferenceStore() { return OpenKeyValueStore(DataFile(kPreferenceFileName)); }

}  // namespace engine
