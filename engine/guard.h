// Callbacks the engine makes on the game's behalf: a failure is reported and the caller goes on.
#pragma once

namespace engine::detail {

// Logs the exception being handled as an error naming where it came from. Call only from
// inside a catch block.
void ReportCallbackError(const char* where) noexcept;

template <class F>
void Guarded(const char* where, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        ReportCallbackError(where);
    }
}

}  // namespace engine::detail
