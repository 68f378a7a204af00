// Catalogue files for tests: real SQLite files built row by row, in a folder of their own per test.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/folders.h"
#include "engine/log.h"
#include "support/folder_test.h"

inline const std::string kMapA = "1,2,1,1,2 4,0,0,0,3";
inline const std::string kMapB = "0,2,1,1,2 3,1,0,0,2 4,4,1,0,2";
// The player at row 2, column 0 and vertical twos at row 2, column 2 and row 4, column 1.
inline const std::string kHardMap = "............X.B..........B..........";

// The content's own column names and column 0 are not read; they differ from the reader's
// vocabulary on purpose.
inline const char* kCatalogueSchema = R"(
    CREATE TABLE puzzles(uid INTEGER PRIMARY KEY, lvl INTEGER, moves INTEGER, layout TEXT, stage INTEGER,
                         prize INTEGER);
    CREATE TABLE puzzles_daily(uid INTEGER PRIMARY KEY, d INTEGER, moves INTEGER, layout TEXT, note TEXT,
                               prize_kind TEXT, prize INTEGER);
    CREATE TABLE puzzles_hard(uid INTEGER PRIMARY KEY, lvl INTEGER, moves INTEGER, grid TEXT, stage INTEGER,
                              prize INTEGER);
)";

// A catalogue file, written as rows are added and closed when the object goes.
class CatalogueFile {
public:
    explicit CatalogueFile(const std::filesystem::path& path, const char* schema = kCatalogueSchema) {
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::remove(path);
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        // Test files need not survive a power cut: no waiting for the disk on every row.
        Sql("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY");
        Sql(schema);
    }
    ~CatalogueFile() { sqlite3_close(db_); }
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;

    CatalogueFile& Sql(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + " in: " + sql);
        }
        return *this;
    }
    // Changes an existing file in place, as a player with a SQLite shell would.
    static void Edit(const std::filesystem::path& path, const std::string& sql) {
        sqlite3* db = nullptr;
        const bool done = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string why = sqlite3_errmsg(db);
        sqlite3_close(db);
        if (!done) throw std::runtime_error(why + " in: " + sql);
    }
    CatalogueFile& Stage(int level, int id, const std::string& map, int minMove = 5, int reward = 0) {
        return Insert("INSERT INTO puzzles VALUES(NULL, ?, ?, ?, ?, ?)", {level, minMove}, map, {id, reward});
    }
    CatalogueFile& Hard(int level, int id, const std::string& hardMap, int minMove = 5, int reward = 0) {
        return Insert("INSERT INTO puzzles_hard VALUES(NULL, ?, ?, ?, ?, ?)", {level, minMove}, hardMap, {id, reward});
    }
    CatalogueFile& Daily(int day, const std::string& map, int minMove = 5, const std::string& rewardType = "h",
                         int reward = 1) {
        return Insert("INSERT INTO puzzles_daily VALUES(NULL, ?, ?, ?, 'not read', '" + rewardType + "', ?)",
                      {day, minMove}, map, {reward});
    }

private:
    // Binds integers, one text, then more integers, in the order of the placeholders.
    CatalogueFile& Insert(const std::string& sql, std::vector<int> before, const std::string& text,
                          std::vector<int> after) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        int slot = 0;
        for (const int value : before) sqlite3_bind_int(statement, ++slot, value);
        sqlite3_bind_text(statement, ++slot, text.c_str(), -1, SQLITE_TRANSIENT);
        for (const int value : after) sqlite3_bind_int(statement, ++slot, value);
        const int code = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        return *this;
    }

    sqlite3* db_ = nullptr;
};

inline std::string ReadBytes(const std::filesystem::path& path) { return ReadFileBytes(path); }
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) { WriteFileBytes(path, bytes); }

// Each test gets empty assets and data folders of its own and the engine's log lines.
class CatalogueTest : public FolderTest {
protected:
    std::filesystem::path Package() const { return Root() / "assets" / "puzzles.db"; }
    std::filesystem::path WorkingCopy() const { return Root() / "data" / "puzzles.db"; }
};
