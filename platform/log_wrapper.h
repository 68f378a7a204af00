// The game's trace and error facade. In this version it writes nothing: its lines are for a debug build to route.
#pragma once

#include <chrono>
#include <string_view>

class LogWrapper {
public:
    LogWrapper() = delete;

    static void Log(std::string_view text);
    static void Log(std::chrono::system_clock::time_point date);
    static void LogError(std::string_view text);
};
