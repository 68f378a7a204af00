// The puzzle catalogue read on a worker thread while the splash shows, for the game manager to take when the lobby loads.
#pragma once

#include <future>
#include <optional>
#include <string>

#include "catalogue/table_puzzle.h"

namespace engine {
class World;
}

// Reading puzzles.db (the working copy's check, its thousands of rows and their boards) is
// the largest step of the lobby's start-up; started here it is done before the lobby loads,
// off the frame that loads it. One per world. The worker touches only the catalogue's own
// file and its log lines; the preference store stays on the main thread, so the arguments
// are read there before it starts.
class CatalogueAhead {
public:
    static constexpr const char* kFile = "puzzles.db";

    CatalogueAhead() = default;
    CatalogueAhead(const CatalogueAhead&) = delete;
    CatalogueAhead& operator=(const CatalogueAhead&) = delete;
    ~CatalogueAhead();

    // Starts reading as TablePuzzle::Init(dbFileName, deleteOld, playDays) does; a reading
    // already started is left to run.
    static void Start(engine::World& world, const std::string& dbFileName, bool deleteOld, int playDays);
    // Starts reading kFile as this build's game manager will: afresh when the stored build
    // version is not this build's, its daily window around the stored days played.
    static void StartForLobby(engine::World& world);
    // The catalogue read ahead with the same arguments, once it is read (waiting for it), or
    // nothing when none was started or it was started with others: the caller reads it
    // itself then. Either way the reading is over when this returns.
    static std::optional<TablePuzzle> Take(engine::World& world, const std::string& dbFileName, bool deleteOld, int playDays);

private:
    struct Arguments {
        std::string dbFileName;
        bool deleteOld = false;
        int playDays = 0;
        bool operator==(const Arguments&) const = default;
    };
    Arguments arguments_;
    std::future<TablePuzzle> reading_;
};
