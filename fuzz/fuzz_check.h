// What a fuzz target asserts: a property that fails names itself and stops the run, so that
// libFuzzer keeps the input as a finding and the replay in the suite fails on it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void PropertyFailed(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, property);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_REQUIRE(property) ((property) ? void() : ::fuzz::PropertyFailed(#property, __FILE__, __LINE__))
