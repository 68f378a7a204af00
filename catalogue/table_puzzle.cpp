// Reading puzzles.db: a read-only, untrusted open, the three tables by column position, and the lookups.
#include "catalogue/table_puzzle.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "catalogue/sqlite_util.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// The file as a whole cannot be used; the text completes "the catalogue <path> ...".
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One row cannot be used; the text says which column and why.
struct RowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// SQLite's URI form lets us say immutable=1: the working copy is ours and nothing writes it,
// so SQLite takes no locks and creates no journal or -shm/-wal files beside it (a package
// left in WAL mode would otherwise get them), and no stale journal is ever replayed into it.
std::string ReadOnlyUri(const std::string& path) {
    std::string uri = fs::path(path).is_absolute() ? "file://" : "file:";
    static const char* hex = "0123456789ABCDEF";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::string Reason(sqlite3* db, int code) {
    const int primary = code & 0xff;
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (primary == SQLITE_NOTADB) return "is not a SQLite database (" + detail + ")";
    if (primary == SQLITE_CORRUPT) return "is damaged (" + detail + ")";
    return "cannot be read (" + detail + ")";
}

class Database {
public:
    // Opens the file read-only, as content that may have been tampered with: no schema code
    // (triggers, views, functions the schema names) runs, damaged pages are caught when
    // they are read, and a structural check runs before any row is trusted.
    explicit Database(const std::string& path) {
        std::error_code error;
        if (!fs::exists(path, error)) throw CatalogueError("does not exist");
        if (fs::file_size(path, error) == 0 && !error) throw CatalogueError("is empty (0 bytes)");
        sqlite3* db = nullptr;
        const int opened =
            sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db_.reset(db);  // closed on every way out, also when opening failed
        if (opened != SQLITE_OK) throw CatalogueError(Reason(db_.get(), opened));
        for (const int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_TRUSTED_SCHEMA,
                                 SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW}) {
            const int on = option == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0;
            int now = -1;
            if (sqlite3_db_config(db_.get(), option, on, &now) != SQLITE_OK || now != on)
                throw CatalogueError("cannot be opened safely (SQLite refused a safety setting)");
        }
        if (const int set = sqlite3_exec(db_.get(), "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
            set != SQLITE_OK)
            throw CatalogueError(Reason(db_.get(), set));
        QuickCheck();
    }
    sqlite3* Handle() const { return db_.get(); }

private:
    void QuickCheck() {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &statement, nullptr);
        std::string problems;
        int reported = 0;
        if (code == SQLITE_OK)
            while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                const std::string line = text ? text : "";
                if (line == "ok") continue;
                if (++reported <= 3) problems += (problems.empty() ? "" : "; ") + line;
            }
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE) throw CatalogueError(Reason(db_.get(), code));
        if (reported > 0)
            throw CatalogueError("is damaged (integrity check: " + problems + (reported > 3 ? "; ..." : "") + ")");
    }

    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// One of the three queries, stepped row by row; columns are read by position with their
// SQLite type checked, because a value of another type would otherwise be converted silently.
class Query {
public:
    Query(const Database& db, const char* table, const char* sql, int columnsRead) : table_(table) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(db.Handle(), sql, -1, &statement, nullptr);
        // Finalized on every way out: a statement left open would keep the database open too.
        statement_.reset(statement);
        if (code != SQLITE_OK)
            throw CatalogueError(std::string("has no readable table ") + table_ + " (" + sqlite3_errmsg(db.Handle()) +
                                 ")");
        if (const int columns = sqlite3_column_count(statement_.get()); columns < columnsRead)
            throw CatalogueError(std::string("has a table ") + table_ + " of " + std::to_string(columns) + " columns; " +
                                 std::to_string(columnsRead) + " are needed");
    }
    bool Next() {
        const int code = sqlite3_step(statement_.get());
        if (code == SQLITE_ROW) return ++row_, true;
        if (code == SQLITE_DONE) return false;
        sqlite3* db = sqlite3_db_handle(statement_.get());
        throw CatalogueError(Reason(db, code) + " in table " + table_);
    }

    int Int(int column, const char* name) const {
        if (const int type = sqlite3_column_type(statement_.get(), column); type != SQLITE_INTEGER)
            throw RowError(Column(column, name) + " is " + TypeName(type) + ", not an integer");
        const sqlite3_int64 value = sqlite3_column_int64(statement_.get(), column);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            throw RowError(Column(column, name) + " " + std::to_string(value) + " does not fit 32 bits");
        return static_cast<int>(value);
    }

    // An absent value (NULL) reads as empty text where the content allows one.
    std::string Text(int column, const char* name, bool absentIsEmpty = false) const {
        const int type = sqlite3_column_type(statement_.get(), column);
        if (type == SQLITE_NULL && absentIsEmpty) return "";
        if (type != SQLITE_TEXT) throw RowError(Column(column, name) + " is " + TypeName(type) + ", not text");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
    }

    // A row read from here starts with its place, kept for messages about it.
    struct Place {
        const char* table;
        int row;
        std::optional<sqlite3_int64> key;  // column 0, the content's own key, when it is a number
    };
    Place Here() const {
        std::optional<sqlite3_int64> key;
        if (sqlite3_column_type(statement_.get(), 0) == SQLITE_INTEGER) key = sqlite3_column_int64(statement_.get(), 0);
        return {table_, row_, key};
    }

private:
    static std::string Column(int column, const char* name) {
        return "column " + std::to_string(column) + " (" + name + ")";
    }
    static const char* TypeName(int type) {
        switch (type) {
            case SQLITE_INTEGER: return "an integer";
            case SQLITE_FLOAT: return "a real number";
            case SQLITE_TEXT: return "text";
            case SQLITE_BLOB: return "a blob";
            default: return "absent (NULL)";
        }
    }

    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    const char* table_;
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
    int row_ = 0;
};

// One row's values as read, or why they could not be read.
struct RowRead {
    explicit RowRead(Query::Place place) : place(place) {}
    Query::Place place;
    std::string problem;  // set: the row is reported and skipped
    int group = 0;        // level or day
    int id = 0;
    int minMove = 0;
    int rewardNum = 0;
    PuzzleRewardType rewardType = PuzzleRewardType::Hint;
    std::string map;
    bool hardMap = false;
};

// Everything one load found; it replaces the catalogue's tables only when the whole file
// could be read, so a file that breaks half way leaves nothing half loaded.
struct Contents {
    std::map<int, std::vector<PuzzleRecords::PuzzleInfo>> puzzles;
    std::map<int, std::vector<PuzzleRecords::DailyPuzzleInfo>> dailyPuzzles;
    int dailyMaxDay = 0;
    std::vector<std::string> skippedRows;
};

std::string Range(const char* what, int value, int lowest, int highest) {
    if (value >= lowest && value <= highest) return "";
    return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + " to " +
           std::to_string(highest);
}

// Why a row's values cannot be played, or "".
std::string OutOfRange(const RowRead& row, bool daily) {
    std::string problem =
        Range("column 2 (minimum moves)", row.minMove, TablePuzzle::MIN_MOVE_LOWEST, TablePuzzle::MIN_MOVE_HIGHEST);
    if (!problem.empty()) return problem;
    if (daily) {
        if (row.group < 1) return "column 1 (day) " + std::to_string(row.group) + " is before day 1";
        const bool coins = row.rewardType == PuzzleRewardType::Coin;
        return Range(coins ? "column 6 (reward amount) of coins" : "column 6 (reward amount) of hints", row.rewardNum,
                     1, coins ? TablePuzzle::REWARD_COINS_MOST : TablePuzzle::REWARD_HINTS_MOST);
    }
    return Range("column 5 (reward amount)", row.rewardNum, -TablePuzzle::REWARD_COINS_MOST,
                 TablePuzzle::REWARD_HINTS_MOST);
}

// Turns the rows read into records, in row order, each built where it stays: the records
// declare a destructor and so cannot be moved, only copied, and every list is sized before
// it is filled. A record is kept only if its values are in range and its map becomes a
// board, so that no later GetPuzzle can fail; with stageIds, only if its id is the one after
// its level's last record too, so that the stage first id + k is the k-th record.
template <class Info, class Make>
void Build(std::vector<RowRead>& rows, std::map<int, std::vector<Info>>& lists, const std::string& path,
           std::vector<std::string>& skippedRows, bool stageIds, Make make) {
    for (RowRead& row : rows)
        if (row.problem.empty()) row.problem = OutOfRange(row, !stageIds);
    std::map<int, std::size_t> sizes;
    for (const RowRead& row : rows)
        if (row.problem.empty()) ++sizes[row.group];
    for (const auto& [group, size] : sizes) lists[group].reserve(lists[group].size() + size);

    std::map<int, int> lastId;  // by level, of the records kept so far
    for (RowRead& row : rows) {
        if (const auto last = lastId.find(row.group);
            stageIds && row.problem.empty() && last != lastId.end() && row.id != last->second + 1)
            row.problem = "column 4 (stage id) " + std::to_string(row.id) +
                          (row.id <= last->second ? " repeats or goes back after " : " leaves a gap after ") +
                          std::to_string(last->second) + " in level " + std::to_string(row.group);
        if (row.problem.empty()) {
            std::vector<Info>& list = lists[row.group];
            const char* column = row.hardMap ? "column 3 (hard map): " : "column 3 (map): ";
            try {
                if (row.hardMap)
                    row.map = PuzzleRecords::ConvertHardPuzzleFormat(
                        row.map, [](const std::string& line) { engine::LogError(line); });
                make(list, row);
                try {
                    list.back().CreateBoard();
                } catch (const MapError&) {
                    list.pop_back();
                    throw;
                }
            } catch (const MapError& e) {
                row.problem = column + std::string(e.what());
            }
        }
        if (row.problem.empty()) {
            lastId[row.group] = row.id;
            continue;
        }
        std::string line = "Puzzle catalogue " + path + ": table " + row.place.table + ", row " +
                           std::to_string(row.place.row) +
                           (row.place.key ? " (column 0 = " + std::to_string(*row.place.key) + ")" : "") + ": " +
                           row.problem + "; row skipped";
        engine::LogError(line);
        skippedRows.push_back(std::move(line));
    }
    // Every row of a group may have been refused; a list is never left empty.
    std::erase_if(lists, [](const auto& entry) { return entry.second.empty(); });
}

// Reads one stage row of puzzles or puzzles_hard; false for a row the content keeps out.
bool ReadStage(const Query& query, RowRead& row, bool hard) {
    row.hardMap = hard;
    try {
        row.id = query.Int(4, "stage id");
        // In puzzles, id 0 marks a row the content keeps out of the game.
        if (row.id == 0 && !hard) return false;
        row.group = query.Int(1, "level");
        row.minMove = query.Int(2, "minimum moves");
        row.map = query.Text(3, hard ? "hard map" : "map");
        row.rewardNum = query.Int(5, "reward amount");
    } catch (const RowError& e) {
        row.problem = e.what();
    }
    return true;
}

Contents Load(const std::string& path, int playDays) {
    const Database db(path);
    Query normal(db, "puzzles", "SELECT *FROM puzzles", 6);
    Query daily(db, "puzzles_daily", "SELECT *FROM puzzles_daily", 7);
    Query hard(db, "puzzles_hard", "SELECT *FROM puzzles_hard", 6);

    Contents contents;
    std::vector<RowRead> stages;
    while (normal.Next()) {
        RowRead row(normal.Here());
        if (ReadStage(normal, row, false)) stages.push_back(std::move(row));
    }

    std::vector<RowRead> days;
    const int firstDay = std::max(playDays, 1);
    while (daily.Next()) {
        RowRead row(daily.Here());
        try {
            row.group = daily.Int(1, "day");
            contents.dailyMaxDay = std::max(contents.dailyMaxDay, row.group);
            // Only the days that can come up in this run are kept.
            if (!(row.group <= 10 || (firstDay <= row.group && row.group <= firstDay + 10))) continue;
            row.minMove = daily.Int(2, "minimum moves");
            row.map = daily.Text(3, "map");
            row.rewardType = PuzzleRecords::ConvertToRewardType(daily.Text(5, "reward type", true));
            row.rewardNum = daily.Int(6, "reward amount");
        } catch (const RowError& e) {
            row.problem = e.what();
        }
        days.push_back(std::move(row));
    }

    while (hard.Next()) {
        RowRead row(hard.Here());
        ReadStage(hard, row, true);
        stages.push_back(std::move(row));
    }

    Build(stages, contents.puzzles, path, contents.skippedRows, true, [](auto& list, const RowRead& row) {
        list.emplace_back(row.group, row.id, row.map, row.minMove, row.rewardNum);
    });
    Build(days, contents.dailyPuzzles, path, contents.skippedRows, false, [](auto& list, const RowRead& row) {
        list.emplace_back(row.group, row.map, row.minMove, row.rewardNum, row.rewardType);
    });
    return contents;
}

// Runs one load; a file that cannot be used gives its reason instead.
std::string TryLoad(const std::string& path, int playDays, Contents& contents) {
    try {
        contents = Load(path, playDays);
        return "";
    } catch (const CatalogueError& e) {
        return e.what();
    }
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

bool TablePuzzle::Init(const std::string& dbFileName, bool deleteOld, int playDays) {
    if (init) return true;
    error_.clear();
    if (deleteOld) SQLiteUtil::DeleteDataFile(dbFileName);

    // At most two attempts. A working copy left by an earlier run that cannot be used (an
    // older build's crash, a disk error, a hand edit) is replaced from the package once; a copy made just
    // now holds the package's own bytes, so trying it again would change nothing. A working
    // copy that cannot be used is never kept.
    const std::string package = SQLiteUtil::GetPackagedLocation(dbFileName);
    std::error_code ignored;
    bool fresh = !fs::exists(SQLiteUtil::GetDataFilePath(dbFileName), ignored);
    std::string earlierProblem;
    Contents contents;
    for (;;) {
        std::string noCopy;
        const std::string path = SQLiteUtil::CheckDataFile(dbFileName, &noCopy);
        std::string problem = noCopy.empty() ? TryLoad(path, playDays, contents) : noCopy;
        // A copy kept from an earlier run must still be the package's bytes: a hand edit can
        // make every row look right. Without a package there is nothing better to read.
        if (problem.empty() && !fresh && SQLiteUtil::HasPackage(dbFileName))
            problem = SQLiteUtil::CheckDigest(dbFileName);
        if (problem.empty()) break;
        if (noCopy.empty()) {
            RemoveQuietly(path);
            problem = (fresh ? "the packaged file " + package : "the working copy " + path) + " " + problem;
        }
        if (fresh) {
            error_ = "Puzzle catalogue " + dbFileName + " not loaded: " +
                     (earlierProblem.empty() ? "" : earlierProblem + ", and ") + problem;
            engine::LogError(error_);
            return false;
        }
        engine::Log("TablePuzzle.Init - " + problem + "; copying the package afresh");
        earlierProblem = std::move(problem);
        fresh = true;
    }

    puzzles = std::move(contents.puzzles);
    dailyPuzzles = std::move(contents.dailyPuzzles);
    dailyMaxDay = contents.dailyMaxDay;
    skippedRows_ = std::move(contents.skippedRows);
    init = true;
    return true;
}

const std::vector<TablePuzzle::PuzzleInfo>& TablePuzzle::Level(int level) const {
    const auto found = puzzles.find(level);
    if (found == puzzles.end()) throw std::out_of_range("TablePuzzle: no puzzles for level " + std::to_string(level));
    return found->second;
}

const TablePuzzle::PuzzleInfo& TablePuzzle::GetPuzzleInfo(int level, int id) const {
    const std::vector<PuzzleInfo>& list = Level(level);
    const long k = static_cast<long>(id) - list.front().id;
    if (k < 0)
        throw std::out_of_range("TablePuzzle: stage " + std::to_string(id) + " lies before the first stage " +
                                std::to_string(list.front().id) + " of level " + std::to_string(level));
    return list[std::min(static_cast<std::size_t>(k), list.size() - 1)];
}

Board TablePuzzle::GetPuzzle(int level, int id) const { return GetPuzzleInfo(level, id).CreateBoard(); }
int TablePuzzle::GetMinMove(int level, int id) const { return GetPuzzleInfo(level, id).minMove; }
int TablePuzzle::GetRewardNum(int level, int id) const { return GetPuzzleInfo(level, id).rewardNum; }
int TablePuzzle::GetPuzzelCount(int level) const { return static_cast<int>(Level(level).size()); }
int TablePuzzle::GetStartStageId(int level) const { return Level(level).front().id; }
int TablePuzzle::GetEndStageID(int level) const { return GetStartStageId(level) + GetPuzzelCount(level) - 1; }
int TablePuzzle::GetStageNumber(int level, int id) const { return id - GetStartStageId(level) + 1; }

int TablePuzzle::ConvertDailyPuzzleDay(int day) const {
    if (dailyPuzzles.contains(day)) return day;
    if (dailyMaxDay > 0 && dailyPuzzles.contains(day % dailyMaxDay)) return day % dailyMaxDay;
    return 1;
}

int TablePuzzle::ConvertDailyPuzzleIndex(int day, int index) const {
    return index >= 0 && index < static_cast<int>(Day(day).size()) ? index : 0;
}

const std::vector<TablePuzzle::DailyPuzzleInfo>& TablePuzzle::Day(int day) const {
    const int converted = ConvertDailyPuzzleDay(day);
    const auto found = dailyPuzzles.find(converted);
    if (found == dailyPuzzles.end())
        throw std::out_of_range("TablePuzzle: no daily puzzles for day " + std::to_string(day) +
                                (converted == day ? "" : ", nor for day " + std::to_string(converted) + " in its place"));
    return found->second;
}

const TablePuzzle::DailyPuzzleInfo& TablePuzzle::GetDailyPuzzleInfo(int day, int index) const {
    const std::vector<DailyPuzzleInfo>& list = Day(day);
    return list[static_cast<std::size_t>(ConvertDailyPuzzleIndex(ConvertDailyPuzzleDay(day), index))];
}

Board TablePuzzle::GetDailyPuzzle(int day, int index) const { return GetDailyPuzzleInfo(day, index).CreateBoard(); }
PuzzleRewardType TablePuzzle::GetDailyPuzzleRewardType(int day, int index) const {
    return GetDailyPuzzleInfo(day, index).GetRewardType();
}
int TablePuzzle::GetDailyPuzzleRewardNum(int day, int index) const { return GetDailyPuzzleInfo(day, index).rewardNum; }
int TablePuzzle::GetDailyPuzzleCount(int day) const { return static_cast<int>(Day(day).size()); }
