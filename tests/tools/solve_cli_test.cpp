// makijam-solve driven as a user would: notations, JSON, exit codes and errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/positions.h"
#include "support/reference_solver.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome Solve(const std::vector<std::string>& args) {
    static int calls = 0;
    const std::string errFile =
        ::testing::TempDir() + "makijam_solve_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".err";
    std::string command = MAKIJAM_SOLVE;
    for (const std::string& a : args) command += " " + Quote(a);
    command += " 2>" + Quote(errFile);
    Outcome run{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    std::remove(errFile.c_str());
    return run;
}

std::vector<std::string> ReferenceIds(const Board& board) {
    std::vector<std::string> ids;
    for (const Board& b : ReferenceFindSolutionBFS(board)->Sequence()) ids.push_back(b.ID);
    return ids;
}

TEST(SolveCli, JsonGivesTheReferenceSolutionInEveryNotation) {
    const std::string grid = RecordPositions()[0].grid;
    const std::vector<std::string> expected = ReferenceIds(BoardFromGrid(grid));
    const std::string hard = GridToHardMap(grid);
    std::string map = PuzzleRecords::ConvertHardPuzzleFormat(hard);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {grid, "--json"}, {"--json", hard}, {map, "--json"}, {"--hard", hard, "--json"}, {"--grid", grid, "--json"}}) {
        const Outcome run = Solve(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["solvable"], true);
        EXPECT_EQ(json["moves"], 51);
        EXPECT_EQ(json["ids"].get<std::vector<std::string>>(), expected) << args[0];
        EXPECT_FALSE(json.contains("expanded"));
    }
}

TEST(SolveCli, StatsReportTheSearchItself) {
    const Outcome run = Solve({RecordPositions()[2].grid, "--json", "--stats"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["moves"], 60);
    EXPECT_GT(json["expanded"].get<long>(), 1000);
    EXPECT_GE(json["search_us"].get<long>(), 0);
    EXPECT_GT(json["peak_bytes"].get<long>(), json["expanded"].get<long>() * 8);

    const Outcome text = Solve({"1,2,1,1,2 4,0,0,0,3", "--stats"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.err.find("expanded "), std::string::npos);
    EXPECT_NE(text.err.find("peak_bytes "), std::string::npos);
}

TEST(SolveCli, PicturesShowEveryPosition) {
    const Outcome run = Solve({"1,2,1,1,2 4,0,0,0,3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "moves 2\n"
              "\nstart\n....B.\n....B.\n.AA.B.\n......\n......\n......\n"
              "\nafter move 1\n......\n......\n.AA...\n....B.\n....B.\n....B.\n"
              "\nafter move 2\n......\n......\n.....AA\n....B.\n....B.\n....B.\n");
}

TEST(SolveCli, NoSolutionExitsOne) {
    const Outcome run = Solve({"0,2,1,1,2 3,2,1,0,2", "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"({"solvable": false})"));
    EXPECT_EQ(Solve({"0,2,1,1,2 3,2,1,0,2"}).out, "no solution: the player block can never leave\n");
}

TEST(SolveCli, BadInputExitsTwoWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"1,2,1,1,2 4,0,0,0"}, "map element 2 \"4,0,0,0\" has 4 fields"},
        {{"1,2,1,1,2 4,0,0,0,3", "--grid"}, "a grid has 36 characters"},
        {{std::string(36, '.')}, "neither \"A\" (grid) nor \"X\" (hard map)"},
        {{"............X.....q................."}, "hard map: q is invalid character"},
        {{"XX"}, "this one has 2 characters and no comma"},
        {{}, "give exactly one position"},
        {{"a", "b"}, "give exactly one position"},
        {{"--fast", "1,2,1,1,2"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        const Outcome run = Solve(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST(SolveCli, HelpExplainsTheNotations) {
    const Outcome run = Solve({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"map string", "hard map", "grid", "--json", "--stats", "Exit status"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
