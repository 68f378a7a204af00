// makijam driven as a developer would: headless scripts, their exit codes, messages and screenshots.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "support/headless_run.h"


namespace {

namespace fs = std::filesystem;

class MakijamCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-cli-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    HeadlessOutcome Run(const std::string& script, const std::string& extra = "") {
        return RunHeadless(MAKIJAM, dir_, script, extra);
    }
    fs::path dir_;
};

TEST_F(MakijamCli, ExitsZeroWhenEveryExpectationHoldsAndWritesTheShot) {
    const fs::path shot = dir_ / "start.png";
    const HeadlessOutcome run = Run("wait 4\nexpect-scene title\nexpect-popup none\nexpect-text Play\n"
                            "tap-object btnStartPlay\nframes 10\nshot " + shot.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

// A time server that never answers leaves the run on device time and lets it end cleanly,
// with the request, the failure and the next attempt in the log.
TEST_F(MakijamCli, AnUnansweredTimeServerLeavesTheRunOnDeviceTime) {
    const HeadlessOutcome run = Run("wait 7\nexpect-scene title\n", "--ntp 127.0.0.1:9 --date 2026-12-23T09:00:00Z");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("NTP request started."), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Date is synchronized"), std::string::npos) << run.err;
}

// Without the network the daily schedule runs on device time: a set opens on the first day,
// not again the same day, and the next one the day after, across restarts.
TEST_F(MakijamCli, WithoutNetworkTheDailySetsOpenOnDeviceTime) {
    const struct {
        const char* date;
        const char* day;
    } runs[] = {{"2026-12-23T09:00:00Z", "1"}, {"2026-12-23T22:00:00Z", "1"}, {"2026-12-24T00:00:05Z", "2"}};
    for (const auto& r : runs) {
        const HeadlessOutcome run = Run(std::string("wait 4\nexpect-pref dpo 1\nexpect-pref cdd ") + r.day + "\nexpect-pref cdi 1\n",
                                std::string("--no-network --date ") + r.date);
        EXPECT_EQ(run.status, 0) << r.date << ": " << run.err;
    }
}

TEST_F(MakijamCli, NamesTheFailedLineAndWhatWasSeen) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 4\nexpect-scene Title\n", "line 2: expected scene Title, but the scene is title"},
        {"expect-text Game over\n", "line 1: no active label shows \"Game over\""},
        {"expect-popup pause\n", "line 1: expected popup pause on top, but it is none"},
        {"expect-pref Coin 10\n", "line 1: expected Coin = 10, but it is not set"},
    };
    for (const auto& [script, message] : cases) {
        const HeadlessOutcome run = Run(script);
        EXPECT_EQ(run.status, 1) << script;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(MakijamCli, RefusesBadScriptsAndOptionsWithStatusTwo) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"hop 3\n", ""}, "line 1: unknown command \"hop\""},
        {{"tap-object nothingHere\n", ""}, "line 1: no active object is called \"nothingHere\""},
        {{"release\n", ""}, "line 1: no finger is held down"},
        {{"hold 500 900 500 700 0.2\ndrag 1 1 2 2 0.1\n", ""}, "line 2: a finger is still held down; release it first"},
        {{"wait 1\n", "--lang xx"}, "--lang xx is not a language of the game"},
        {{"wait 1\n", "--date yesterday"}, "--date wants an ISO-8601 date"},
        {{"wait 1\n", "--ntp localhost:0"}, "--ntp wants HOST or HOST:PORT with a port from 1 to 65535"},
        // Numbers no frame count or coordinate can hold stop the run before its first frame.
        {{"wait 1e308\n", ""}, "line 1: a wait is at most 86400 seconds"},
        {{"wait 1\nwait 40000000\n", ""}, "line 2: a wait is at most 86400 seconds"},
        {{"frames 1e15\n", ""}, "line 1: frames are at most 5184000"},
        {{"frames 3000000000\n", ""}, "line 1: frames are at most 5184000"},
        {{"tap 1e308 5\n", ""}, "line 1: point (1e308, 5) lies outside the 1080 x 1920 screen"},
    };
    for (const auto& [input, message] : cases) {
        const HeadlessOutcome run = Run(input.first, input.second);
        EXPECT_EQ(run.status, 2) << input.first << input.second;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// The script must be a file that reads whole: a folder, a missing file or a line of megabytes
// is refused with status 2 and a message of one short line.
TEST_F(MakijamCli, RefusesAScriptThatIsNoReadableFileOrALineTooLong) {
    fs::create_directories(dir_ / "folder");
    const std::pair<fs::path, const char*> files[] = {
        {dir_ / "folder", "cannot read the script: it is a folder, not a file"},
        {dir_ / "missing.txt", "cannot read the script: there is no such file"},
    };
    for (const auto& [file, message] : files) {
        const HeadlessOutcome run = RunHeadlessFile(MAKIJAM, dir_, file);
        EXPECT_EQ(run.status, 2) << file;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    const HeadlessOutcome run = Run("wait 1\ntap-object " + std::string(100 << 20, 'x') + "\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 2: the line is longer than 4096 characters"), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 400u);
}

}  // namespace
