// Where the engine's log lines go.
#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

// Hands each line to the installed sink or, without one, prints it to standard error. The sink is
// a function-local static, created at first use, so lines logged during static initialisation find
// it ready.
LogSink& Sink() {
    static LogSink sink;
    return sink;
}

void Write(LogLevel level, std::string_view line) {
    if (const LogSink& sink = Sink()) {
        sink(level, line);
        return;
    }
    if (level == LogLevel::Debug) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

void LogDebug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log(std::string_view line) { Write(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace engine
