// The catalogue's schema and its rows, written in one transaction.
#include "tools/gen/catalogue_db.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Column order is what the game reads: keep every column where it is.
constexpr const char* kSchema = R"(
CREATE TABLE puzzles (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL,
  min_moves INTEGER NOT NULL,
  map TEXT NOT NULL,
  stage_id INTEGER NOT NULL,
  reward INTEGER NOT NULL
);
CREATE TABLE puzzles_daily (
  id INTEGER PRIMARY KEY,
  day INTEGER NOT NULL,
  min_moves INTEGER NOT NULL,
  map TEXT NOT NULL,
  day_index INTEGER NOT NULL,
  reward_type TEXT NOT NULL,
  reward INTEGER NOT NULL
);
CREATE TABLE puzzles_hard (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL,
  min_moves INTEGER NOT NULL,
  hard_map TEXT NOT NULL,
  stage_id INTEGER NOT NULL,
  reward INTEGER NOT NULL
);
)";

struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr), sql);
    return Statement(s);
}

void Step(sqlite3* db, sqlite3_stmt* s) {
    Check(db, sqlite3_step(s), "insert");
    sqlite3_reset(s);
}

void InsertPuzzles(sqlite3* db, const char* table, const std::vector<PuzzleRow>& rows) {
    const std::string sql = std::string("INSERT INTO ") + table + " VALUES (NULL, ?, ?, ?, ?, ?)";
    Statement s = Prepare(db, sql.c_str());
    for (const PuzzleRow& r : rows) {
        sqlite3_bind_int(s.get(), 1, r.level);
        sqlite3_bind_int(s.get(), 2, r.minMoves);
        sqlite3_bind_text(s.get(), 3, r.map.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s.get(), 4, r.stageId);
        sqlite3_bind_int(s.get(), 5, r.reward);
        Step(db, s.get());
    }
}

}  // namespace

CatalogueFile::CatalogueFile(const std::string& path) : path_(path), partial_(path + ".partial") {
    std::remove(partial_.c_str());
    const int opened = sqlite3_open_v2(partial_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        Check(db_, opened, partial_.c_str());
        Check(db_, sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr), partial_.c_str());
    } catch (...) {
        sqlite3_close(db_);
        std::remove(partial_.c_str());
        throw;
    }
}

CatalogueFile::~CatalogueFile() {
    if (!db_) return;
    sqlite3_close(db_);
    std::remove(partial_.c_str());
}

void CatalogueFile::Write(const std::vector<PuzzleRow>& puzzles, const std::vector<PuzzleRow>& hard,
                          const std::vector<DailyRow>& daily) {
    sqlite3* raw = db_;
    Check(raw, sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), "begin");
    InsertPuzzles(raw, "puzzles", puzzles);
    InsertPuzzles(raw, "puzzles_hard", hard);
    Statement s = Prepare(raw, "INSERT INTO puzzles_daily VALUES (NULL, ?, ?, ?, ?, ?, ?)");
    for (const DailyRow& r : daily) {
        sqlite3_bind_int(s.get(), 1, r.day);
        sqlite3_bind_int(s.get(), 2, r.minMoves);
        sqlite3_bind_text(s.get(), 3, r.map.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s.get(), 4, r.index);
        sqlite3_bind_text(s.get(), 5, r.rewardCode.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s.get(), 6, r.reward);
        Step(raw, s.get());
    }
    s.reset();
    Check(raw, sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), "commit");
    sqlite3_close(raw);
    db_ = nullptr;
    if (std::rename(partial_.c_str(), path_.c_str()) != 0) {
        std::remove(partial_.c_str());
        throw std::runtime_error("cannot move " + partial_ + " to " + path_);
    }
}

void WriteCatalogue(const std::string& path, const std::vector<PuzzleRow>& puzzles,
                    const std::vector<PuzzleRow>& hard, const std::vector<DailyRow>& daily) {
    CatalogueFile(path).Write(puzzles, hard, daily);
}
