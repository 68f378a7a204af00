// The test scene's script run as a program: its exit status, and the screenshot read back for text drawn in four scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "e2e/e2e_layout.h"
#include "engine/render/image.h"
#include "kit/style.h"

namespace {

namespace fs = std::filesystem;

class SceneScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("e2e-scene-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs the scene on script inside the test's folder (screenshots land there); the exit status.
    int Run(const fs::path& script) {
        const std::string command = "cd '" + dir_.string() + "' && SDL_AUDIODRIVER=dummy MAKIJAM_ASSETS='" +
                                    MAKIJAM_ASSETS_DIR + "' " + E2E_SCENE + " '" + script.string() + "' 2>err.txt";
        const int raw = std::system(command.c_str());
        std::ifstream in(dir_ / "err.txt");
        err_ = std::string(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    // Pixels of the box in the dark text colour (anti-aliased edges left out).
    static int TextPixels(const engine::Image& shot, e2e::ScreenBox box) {
        const float scale = shot.width / UiStyle::kScreenWidth;
        const engine::Color ink = UiStyle::kTextDark;
        int count = 0;
        for (int y = static_cast<int>(box.y * scale); y < static_cast<int>((box.y + box.h) * scale); ++y)
            for (int x = static_cast<int>(box.x * scale); x < static_cast<int>((box.x + box.w) * scale); ++x) {
                const engine::Color c = shot.At(x, y);
                if (std::abs(c.r - ink.r) + std::abs(c.g - ink.g) + std::abs(c.b - ink.b) <= 60) ++count;
            }
        return count;
    }

    fs::path dir_;
    std::string err_;
};

TEST_F(SceneScript, RunsToTheEndAndDrawsTheTextOfEveryScript) {
    ASSERT_EQ(Run(E2E_SCRIPT), 0) << err_;
    std::string error;
    const std::optional<engine::Image> shot = engine::LoadImageFile((dir_ / "scenes_and_popups.png").string(), 1, &error);
    ASSERT_TRUE(shot) << error;
    for (const e2e::ScriptLabel& label : e2e::kScriptLabels)
        EXPECT_GT(TextPixels(*shot, e2e::LabelBox(label.y)), 150) << label.name << " shows no text";
    EXPECT_EQ(TextPixels(*shot, e2e::EmptyBox()), 0) << "text-coloured pixels where nothing is drawn";
    EXPECT_TRUE(fs::exists(dir_ / "stacked_popups.png"));
}

TEST_F(SceneScript, AFailedExpectationExitsOneAndABadScriptTwo) {
    EXPECT_EQ(Run(Write("wrong.txt", "wait 1\nexpect-scene Game\n")), 1);
    EXPECT_NE(err_.find("expected scene Game, but the scene is title"), std::string::npos) << err_;
    EXPECT_EQ(Run(Write("popup.txt", "wait 1\nkey back\nwait 0.4\nexpect-popup notice\n")), 1);
    EXPECT_NE(err_.find("expected popup notice on top, but it is exitGame"), std::string::npos) << err_;
    EXPECT_EQ(Run(Write("bad.txt", "fly 1 2\n")), 2);
    EXPECT_EQ(Run(dir_ / "missing.txt"), 2);
}

}  // namespace
