// Writing puzzles.db: the three tables the game reads, by column position.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

struct PuzzleRow {
    int level = 0;
    int minMoves = 0;
    std::string map;  // a map string, or a hard map in puzzles_hard
    int stageId = 0;
    int reward = 0;
};

struct DailyRow {
    int day = 0;
    int minMoves = 0;
    std::string map;
    int index = 0;  // within its day
    std::string rewardCode;
    int reward = 0;
};

// A catalogue being written: a new file next to path ("PATH.partial"), created with its
// schema at once so that a destination that cannot be written is found before any work.
// Write fills it and renames it over path, so a failed run leaves the old catalogue in
// place; a file never written is removed. Both throw std::runtime_error with SQLite's message.
class CatalogueFile {
public:
    explicit CatalogueFile(const std::string& path);
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;

    void Write(const std::vector<PuzzleRow>& puzzles, const std::vector<PuzzleRow>& hard,
               const std::vector<DailyRow>& daily);

private:
    std::string path_, partial_;
    sqlite3* db_ = nullptr;
};

// CatalogueFile(path).Write(...).
void WriteCatalogue(const std::string& path, const std::vector<PuzzleRow>& puzzles,
                    const std::vector<PuzzleRow>& hard, const std::vector<DailyRow>& daily);
