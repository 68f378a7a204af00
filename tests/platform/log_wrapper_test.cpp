// The log facade writes nothing: not to the engine's log, not to the standard streams.
#include "platform/log_wrapper.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/log.h"

namespace {

TEST(LogWrapperTest, EveryLineGoesNowhere) {
    int engineLines = 0;
    const engine::LogSink previous = engine::SetLogSink([&engineLines](engine::LogLevel, std::string_view) { ++engineLines; });
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    LogWrapper::Log("[CloudControl] Init");
    LogWrapper::Log(std::chrono::system_clock::now());
    LogWrapper::LogError("[GameService] not available");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::SetLogSink(previous);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_EQ(engineLines, 0);
}

}  // namespace
