// makijam from a fresh data folder to a cleared stage and back, then again after a restart on the same folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first active node called name in a dumped tree.
const json* FindActive(const json& node, const std::string& name) {
    if (node.value("name", "") == name && node.value("active", false)) return &node;
    if (const auto it = node.find("children"); it != node.end())
        for (const json& child : *it)
            if (const json* found = FindActive(child, name)) return found;
    return nullptr;
}

// Whether the stage button of that number shows the part called part, in a dump's objects.
std::optional<bool> Shows(const json& dump, int stage, const std::string& part) {
    const json* button = nullptr;
    for (const json& root : dump.at("objects"))
        if ((button = FindActive(root, "btnStage_" + std::to_string(stage)))) break;
    if (!button) return std::nullopt;
    return FindActive(*button, part) != nullptr;
}

class StageRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-road-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs one script in the test's folder (its dumps land there) on the shared data folder.
    int Run(const std::string& script, std::string* err) {
        const fs::path errFile = dir_ / "err.txt";
        const std::string command = "cd '" + dir_.string() + "' && SDL_AUDIODRIVER=dummy " + MAKIJAM + " --headless --script '" +
                                    STAGE_ROAD_DIR + "/" + script + "' --data-dir '" + (dir_ / "data").string() +
                                    "' >/dev/null 2>'" + errFile.string() + "'";
        const int raw = std::system(command.c_str());
        std::ifstream in(errFile);
        *err = std::string(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    json Dump(const std::string& name) {
        std::ifstream in(dir_ / name);
        return json::parse(in);
    }
    fs::path dir_;
};

TEST_F(StageRoad, AClearedStageShowsOnItsListAndOutlastsARestart) {
    std::string err;
    ASSERT_EQ(Run("stage_road.txt", &err), 0) << err;

    const json before = Dump("before.json");
    EXPECT_EQ(Shows(before, 1, "imgLock"), false);
    EXPECT_EQ(Shows(before, 1, "imgStar0"), false);
    EXPECT_EQ(Shows(before, 2, "imgLock"), true);

    const json after = Dump("after.json");
    for (const char* star : {"imgStar0", "imgStar1", "imgStar2"}) EXPECT_EQ(Shows(after, 1, star), true) << star;
    EXPECT_EQ(Shows(after, 1, "imgPerfect"), true);
    EXPECT_EQ(Shows(after, 2, "imgLock"), false);
    EXPECT_EQ(Shows(after, 2, "imgStar0"), false);
    EXPECT_EQ(Shows(after, 3, "imgLock"), true);

    ASSERT_EQ(Run("stage_road_restart.txt", &err), 0) << err;
    const json restarted = Dump("restart.json");
    for (const char* star : {"imgStar0", "imgStar1", "imgStar2"}) EXPECT_EQ(Shows(restarted, 1, star), true) << star;
    EXPECT_EQ(Shows(restarted, 2, "imgLock"), false);
    EXPECT_EQ(Shows(restarted, 3, "imgLock"), true);
}

}  // namespace
