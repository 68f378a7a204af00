// Puzzle records and their map strings: parsing, checking and turning them into boards.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"

enum class PuzzleRewardType { Random = -1, Hint = 0, Coin = 1 };

// A map string that cannot become a board. The message names the element (1-based, with
// its text) and what is wrong with it.
class MapError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The record half of the puzzle catalogue: the catalogue class derives from it, so the
// game spells these TablePuzzle::PuzzleInfo, TablePuzzle::ConvertHardPuzzleFormat and so on.
struct PuzzleRecords {
    static constexpr int SIZE = 6;

    using ErrorLog = std::function<void(const std::string&)>;

    class PuzzleInfoBase {
    public:
        // Trailing white space is dropped; the rest is split at every space.
        PuzzleInfoBase(std::string_view map, int minMove, int rewardNum);
        virtual ~PuzzleInfoBase() = default;

        int minMove;
        int rewardNum;
        std::vector<std::string> blockInfos;

        // A fresh board in the start position, player block first; every call builds new
        // blocks. Throws MapError when the map is malformed.
        Board CreateBoard() const;

        // element is one map element already split at the commas. Throws MapError.
        static Block ConvertIntoBlock(const std::vector<std::string>& element);
        static ::BlockType GetBlockType(const std::vector<std::string>& element);
    };

    class PuzzleInfo : public PuzzleInfoBase {
    public:
        // The level is not kept: the catalogue files records by level.
        PuzzleInfo(int level, int id, std::string_view map, int minMove, int rewardNum);
        int id = -1;
        int GetID() const { return id; }
    };

    class DailyPuzzleInfo : public PuzzleInfoBase {
    public:
        // The day is not kept: the catalogue files records by day.
        DailyPuzzleInfo(int day, std::string_view map, int minMove, int rewardNum, PuzzleRewardType rewardType);
        PuzzleRewardType rewardType;
        PuzzleRewardType GetRewardType() const { return rewardType; }
    };

    // The 36-character hard map in the normal map format (elements row by row, each followed
    // by a space). A character outside the hard-map table is reported through logError as
    // "{0} is invalid character" and still yields an element of length 0, which CreateBoard
    // then refuses. A map that is not 36 characters long throws MapError.
    static std::string ConvertHardPuzzleFormat(std::string_view hardMap, const ErrorLog& logError = {});

    static PuzzleRewardType ConvertToRewardType(std::string_view reward);
};
