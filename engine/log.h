// The engine's log: developer lines, to standard error unless a sink (a test, a console) takes them.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Debug lines are the engine's running commentary on normal operation: a sink (a test, a
// console) gets them, standard error does not.
enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogDebug(std::string_view line);
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Sends every later line to sink (an empty sink restores standard error) and returns the
// sink it replaces, so that a caller can put it back.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
