// makijam from a fresh install through one clear that passes two star thresholds at once: one level-up popup, two levels open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first node called name in a dumped tree, active or not.
const json* Find(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (const auto it = node.find("children"); it != node.end())
        for (const json& child : *it)
            if (const json* found = Find(child, name)) return found;
    return nullptr;
}

const json* FindIn(const json& dump, const std::string& name) {
    for (const json& root : dump.at("objects"))
        if (const json* found = Find(root, name)) return found;
    return nullptr;
}

// Whether the pack button of that pack shows its lock.
bool Locked(const json& dump, const std::string& pack) {
    const json* button = FindIn(dump, "btnPack_" + pack);
    if (!button) throw std::runtime_error("no pack button for " + pack);
    const json* lock = Find(*button, "imgLock");
    return lock && lock->value("active", false);
}

class LevelUpRoad : public ::testing::Test {
protected:
    // The real assets, but a levels table whose first two thresholds one perfect clear (3
    // stars) passes together: 2 stars open advanced, 3 open master.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-levelup-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        const fs::path assets = dir_ / "assets", real = MAKIJAM_ASSETS_DIR;
        fs::create_directories(assets / "content");
        for (const fs::directory_entry& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "content") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "content"))
            if (entry.path().filename() != "levels.json")
                fs::create_symlink(entry.path(), assets / "content" / entry.path().filename());
        std::ofstream(assets / "content" / "levels.json") << R"({"starCountForLevelup": [2, 3, 1200, 1800]})";
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const std::string& script, std::string* err) {
        const HeadlessOutcome run =
            RunHeadlessFile(MAKIJAM, dir_, std::string(STAGE_ROAD_DIR) + "/" + script, "--assets '" + (dir_ / "assets").string() + "'");
        *err = run.err;
        return run.status;
    }
    json Dump(const std::string& name) {
        std::ifstream in(dir_ / name);
        return json::parse(in);
    }
    fs::path dir_;
};

TEST_F(LevelUpRoad, OneClearPastTwoThresholdsShowsOnePopupForTheHigherLevelAndOpensBoth) {
    std::string err;
    ASSERT_EQ(Run("level_up.txt", &err), 0) << err;

    const json popup = Dump("levelup.json");
    EXPECT_EQ(popup.at("popup"), "levelUp");
    const json* desc = FindIn(popup, "PanelLevelup");
    ASSERT_NE(desc, nullptr);
    desc = Find(*desc, "lblDesc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->value("text", ""), "Master");
    // Only the higher level's emblem.
    for (int level = 0; level < 5; ++level) {
        const json* emblem = FindIn(popup, "imgLevel" + std::to_string(level));
        ASSERT_NE(emblem, nullptr) << level;
        EXPECT_EQ(emblem->value("active", false), level == 2) << level;
    }

    const json levels = Dump("levels.json");
    EXPECT_FALSE(Locked(levels, "beginner"));
    EXPECT_FALSE(Locked(levels, "advanced"));
    EXPECT_FALSE(Locked(levels, "master"));
    EXPECT_TRUE(Locked(levels, "super"));
    EXPECT_TRUE(Locked(levels, "ultimate"));
}

}  // namespace
