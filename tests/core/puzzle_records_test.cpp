// Map strings and hard maps: boards built from them, and clear errors for malformed ones.
#include <gtest/gtest.h>

#include "core/grid_notation.h"
#include "core/puzzle_records.h"

namespace {

using Info = PuzzleRecords::PuzzleInfoBase;

// Writes the blocks in board order with the fields in map order (column, row, orientation, type,
// length), so the result reads like a map string with a trailing space. Unlike Board::ID it shows
// the type and the array order.
std::string Placements(const Board& board) {
    std::string text;
    for (const Block& b : board.Blocks())
        text += std::to_string(b.Column()) + "," + std::to_string(b.Row()) + "," + std::to_string(b.Orientation()) +
                "," + std::to_string(b.BlockType()) + "," + std::to_string(b.Length()) + " ";
    return text;
}

std::string ErrorOf(const std::string& map) {
    try {
        // Parsing and building both run inside the try, so a MapError from either step is
        // reported. Other exceptions pass through and fail the test.
        Info(map, 0, 0).CreateBoard();
    } catch (const MapError& e) {
        return e.what();
    }
    // An empty result means the map was accepted. Searching it for an expected message finds
    // nothing, so a malformed map that slips through fails its case.
    return "";
}

TEST(MapString, BuildsBlocksWithThePlayerFirstAndOthersInOrder) {
    // The player is the third element here and must still become block 0, the index other code
    // reads the player from.
    const Board board = Info("4,0,0,0,3 0,4,1,0,2 1,2,1,1,2", 7, 2).CreateBoard();
    EXPECT_EQ(Placements(board), "1,2,1,1,2 4,0,0,0,3 0,4,1,0,2 ");
    // No block has been moved to reach a freshly built board, hence -1.
    EXPECT_EQ(board.HighlightIndex(), -1);
    EXPECT_EQ(board.ID, "153132225122");
    // Column comes before row in a map element.
    const Block player = board.Blocks()[0];
    EXPECT_EQ(player.Row(), 2);
    EXPECT_EQ(player.Column(), 1);
}

TEST(MapString, TrailingWhiteSpaceIsIgnored) {
    const std::string map = "1,2,1,1,2 4,0,0,0,3";
    for (const std::string tail : {" ", "\n", " \r\n", "\t "})
        EXPECT_EQ(Info(map + tail, 0, 0).CreateBoard().ID, Info(map, 0, 0).CreateBoard().ID) << tail;
    // The element count shows that the tail adds no empty element. Between elements, a second
    // space does make one, and the map is refused.
    EXPECT_EQ(Info(map + " \n", 0, 0).blockInfos.size(), 2u);
}

TEST(MapString, EveryCallBuildsFreshBlocks) {
    const Info info("1,2,1,1,2 4,0,0,0,3", 0, 0);
    Board a = info.CreateBoard();
    const Board b = info.CreateBoard();
    // Blocks() returns a reference, so different addresses mean separate storage. Copies of one
    // board would share it, and the edit below would show in both.
    EXPECT_NE(&a.Blocks(), &b.Blocks());
    a.AddNewValue(1, 3);
    EXPECT_EQ(b.Blocks()[1].Row(), 0);
}

TEST(MapString, RecordsKeepTheirFields) {
    const PuzzleRecords::PuzzleInfo stage(3, 42, "1,2,1,1,2", 9, -20);
    EXPECT_EQ(stage.GetID(), 42);
    EXPECT_EQ(stage.minMove, 9);
    // A negative reward is kept as given, neither clamped nor refused.
    EXPECT_EQ(stage.rewardNum, -20);
    const PuzzleRecords::DailyPuzzleInfo daily(5, "1,2,1,1,2", 4, 2, PuzzleRewardType::Coin);
    EXPECT_EQ(daily.GetRewardType(), PuzzleRewardType::Coin);
    EXPECT_EQ(daily.rewardNum, 2);
}

TEST(MapString, MalformedMapsAreRefusedWithTheElementAndTheReason) {
    struct Case {
        const char* map;
        const char* error;
    };
    // Elements are numbered from 1. The length range depends on the type: 2 to 3 for an obstacle,
    // exactly 2 for the player. For the grid case, row 4 with length 3 would need rows 4 to 6, one
    // past the last row, 5.
    const Case cases[] = {
        {"1,2,1,1,2 4,0,0,3", "map element 2 \"4,0,0,3\" has 4 fields"},
        {"1,2,1,1,2 4,0,0,0,3,1", "map element 2 \"4,0,0,0,3,1\" has 6 fields"},
        {"1,2,1,1,2 4,a,0,0,3", "map element 2 \"4,a,0,0,3\": row \"a\" is not a whole number"},
        {"1,2,1,1,2 4,,0,0,3", "row \"\" is not a whole number"},
        {"1,2,1,1,2  4,0,0,0,3", "map element 2 \"\" has 1 fields"},
        {"1,2,1,1,2 6,0,0,0,3", "column 6 is out of range (0 to 5)"},
        {"1,2,1,1,2 4,0,2,0,3", "orientation 2 is out of range (0 to 1)"},
        {"1,2,1,1,2 4,0,0,3,3", "type 3 is out of range (0 to 2)"},
        {"1,2,1,1,2 4,0,0,0,4", "length 4 is out of range (2 to 3)"},
        {"1,2,1,1,2 4,0,0,0,1", "length 1 is out of range (2 to 3)"},
        {"1,2,1,1,2 4,4,0,0,3", "map element 2 \"4,4,0,0,3\" leaves the 6 x 6 grid"},
        {"1,2,1,1,2 2,1,0,0,2", "map element 2 \"2,1,0,0,2\" overlaps map element 1 \"1,2,1,1,2\""},
        {"4,0,0,0,3 0,0,1,0,2", "the map has no player block"},
        {"1,2,1,1,2 0,4,1,1,2", "map element 2 \"0,4,1,1,2\": the player block must be horizontal on row 2"},
        {"1,2,1,1,3", "length 3 is out of range (2 to 2)"},
        {"", "map element 1 \"\" has 1 fields"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.map);
        // The expected text may be only part of the message, so some cases leave out the element
        // prefix.
        EXPECT_NE(error.find(c.error), std::string::npos) << "map \"" << c.map << "\" gave \"" << error << "\"";
    }
    // The two players cover columns 0 to 1 and 3 to 4, so they do not overlap and the count of
    // players is what gets reported.
    EXPECT_NE(ErrorOf("0,2,1,1,2 3,2,1,1,2").find("2 player blocks (map elements 1 and 2)"), std::string::npos);
}

TEST(HardMap, ConvertsRowByRowAtTopLeftCells) {
    std::string hard(36, '.');
    // The cell index is row * 6 + column, so this is row 2, column 0.
    hard[2 * 6 + 0] = 'X';
    hard[2 * 6 + 2] = 'B';
    EXPECT_EQ(PuzzleRecords::ConvertHardPuzzleFormat(hard), "0,2,1,1,2 2,2,0,0,2 ");
    // Covered cells are ignored whatever they hold; "#" is a fixed cell recorded as horizontal.
    const std::string all = "3zz.C#"
                            "B.X?..";
    // "3" is a horizontal run of three and covers both "z" cells, and "X" covers the "?". "B" and
    // "C" are vertical runs of two and three.
    const std::string map = PuzzleRecords::ConvertHardPuzzleFormat(all + std::string(24, '.'));
    // The player stands on row 1 here and is converted all the same; the row 2 rule is applied
    // only when a board is built.
    EXPECT_EQ(map, "0,0,1,0,3 4,0,0,0,3 5,0,1,2,1 0,1,0,0,2 2,1,1,1,2 ");
    EXPECT_EQ(PuzzleRecords::ConvertHardPuzzleFormat(std::string(36, '.')), "");
}

TEST(HardMap, InvalidCharactersAreLoggedAndYieldAnEmptyElement) {
    std::vector<std::string> lines;
    std::string hard(36, '.');
    hard[12] = 'X';
    hard[20] = 'q';
    const std::string map =
        PuzzleRecords::ConvertHardPuzzleFormat(hard, [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(lines, std::vector<std::string>{"q is invalid character"});
    // Conversion carries on after the bad cell at index 20 (row 3, column 2) and gives it length
    // 0, which CreateBoard() then refuses. A string of the wrong size throws at once instead.
    EXPECT_EQ(map, "0,2,1,1,2 2,3,0,0,0 ");
    EXPECT_NE(ErrorOf(map).find("length 0 is out of range"), std::string::npos);
    EXPECT_THROW(PuzzleRecords::ConvertHardPuzzleFormat("X."), MapError);
}

TEST(HardMap, FixedCellsBecomeImmovableBlocks) {
    std::string hard(36, '.');
    hard[12] = 'X';
    hard[4] = '#';
    const Board board = Info(PuzzleRecords::ConvertHardPuzzleFormat(hard), 0, 0).CreateBoard();
    // The fixed cell comes first in the map string, since row 0 is scanned before row 2, but the
    // player takes index 0 and pushes it to 1.
    const Block& fixed = board.Blocks()[1];
    EXPECT_EQ(fixed.BlockType(), obstacleFixed);
    EXPECT_EQ(fixed.Length(), 1);
    EXPECT_EQ(fixed.Orientation(), BlockOrientation::Horizontal);
}

// The match is on lower-case "c"; other text, the empty string included, falls back to Hint.
TEST(RewardType, OnlyCMeansCoins) {
    EXPECT_EQ(PuzzleRecords::ConvertToRewardType("h"), PuzzleRewardType::Hint);
    EXPECT_EQ(PuzzleRecords::ConvertToRewardType("c"), PuzzleRewardType::Coin);
    EXPECT_EQ(PuzzleRecords::ConvertToRewardType("x"), PuzzleRewardType::Hint);
    EXPECT_EQ(PuzzleRecords::ConvertToRewardType(""), PuzzleRewardType::Hint);
}

TEST(Grid, GivesTheSameBoardAsTheHardMapOfThePosition) {
    const std::string grid = "IBBxooIooLDDJAALooJoKEEMFFKooMGGHHHM";
    // Each piece is written once, at its top left cell, and its other cells become ".". The "I" in
    // rows 0 and 1 of column 0 gives one "B", "AA" gives "X" and "x" gives "#".
    const std::string hard = "B2.#..""...B2.""BX....""..B2.C""2.....""2.3...";
    EXPECT_EQ(GridToHardMap(grid), hard);
    EXPECT_EQ(GridToHardMap("IBBx..I..LDDJAAL..J.KEEMFFK..MGGHHHM"), hard);  // "." and "o" both empty
}

TEST(Grid, MalformedGridsAreRefused) {
    struct Case {
        const char* grid;
        const char* error;
    };
    // Cells are numbered from 1, so the "?" at index 18 is cell 19. A piece must be a run of two
    // or three cells within one row or column, and "AA" is refused on row 0 although its cells are
    // adjacent.
    const Case cases[] = {
        {"AA", "a grid has 36 characters, this one 2"},
        {"............BB......................", "the grid has no player piece"},
        {"BB.B........AA......................", "piece \"B\" is not a straight run"},
        {"B...........AA......................", "piece \"B\" is not a straight run"},
        {"BBBB........AA......................", "piece \"B\" is not a straight run"},
        {".....BB.....AA......................", "piece \"B\" is not a straight run"},  // wraps a row
        {"AA..................................", "the player piece \"A\" must be two cells side by side"},
        {"............AAA.....................", "the player piece \"A\" must be two cells side by side"},
        {"............AA....?.................", "grid cell 19 holds \"?\""},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            GridToHardMap(c.grid);
        } catch (const MapError& e) {
            error = e.what();
        }
        // If nothing was thrown, `error` is still empty and the search fails, so an accepted grid
        // is caught too.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.grid << " gave \"" << error << "\"";
    }
}

}  // namespace
