// For file-facing tests: a folder of their own per test, its assets and data, and the log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/folders.h"
#include "engine/log.h"

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FolderTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() / ("makijam-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets");
        engine::SetAssetsFolder((root_ / "assets").string());
        engine::SetDataFolder(root_ / "data");
        previousSink_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Debug) (level == engine::LogLevel::Info ? infos : errors).emplace_back(line);
        });
    }
    void TearDown() override {
        engine::SetLogSink(previousSink_);
        engine::SetAssetsFolder("");
        engine::SetDataFolder("");
        std::filesystem::remove_all(root_);
    }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Assets() const { return root_ / "assets"; }
    std::filesystem::path Data() const { return root_ / "data"; }

    // The names in folder, sorted.
    static std::vector<std::string> Listing(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> errors;  // also warnings
    std::vector<std::string> infos;

private:
    std::filesystem::path root_;
    engine::LogSink previousSink_;
};
