// A fresh world per test, with the engine log captured, and a component that records its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace enginetest {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        previousSink_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Error ? errors : lines).emplace_back(line);
        });
    }
    ~WorldTest() override { engine::SetLogSink(previousSink_); }

    // Before the world: objects may still write to it while the world goes.
    std::vector<std::string> journal;
    engine::World world;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    engine::LogSink previousSink_;
};

// Writes "<name>:<callback>" into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    int updates = 0;

protected:
    void OnCreated() override { journal_.push_back(name_ + ":created"); }
    void OnEnabled() override { journal_.push_back(name_ + ":enabled"); }
    void OnDisabled() override { journal_.push_back(name_ + ":disabled"); }
    void OnDestroyed() override { journal_.push_back(name_ + ":destroyed"); }
    void OnUpdate() override { ++updates; }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace enginetest
