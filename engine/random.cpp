// The PCG32 generator, the current-generator slot and the millisecond source.
#include "engine/random.h"

#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

RandomGenerator& ProcessDefault() {
    static RandomGenerator generator([] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) | device();
    }());
    return generator;
}

RandomGenerator*& Current() {
    static RandomGenerator* current = nullptr;
    return current;
}

std::function<int()>& MillisecondSource() {
    static std::function<int()> source;
    return source;
}

// Time zones differ from UTC by whole seconds, so the local clock's millisecond part is
// the system clock's.
int SystemMillisecond() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    // The reference seeding: step once from zero, add the seed, step again, so that
    // neighbouring seeds do not start on neighbouring states.
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t RandomGenerator::Next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejecting the lowest (2^32 mod span) outputs leaves a whole number of copies of
    // every residue, so the modulo below is unbiased.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = Next();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float RandomGenerator::Range(float min, float max) {
    if (!(max > min)) return min;
    const float value = min + (max - min) * Value();
    // Rounding of the product can land on max for wide ranges; keep the bound exclusive.
    return value < max ? value : std::nextafter(max, min);
}

float RandomGenerator::Value() { return static_cast<float>(Next() >> 8) * 0x1p-24f; }

RandomGenerator& GameRandom() {
    RandomGenerator* current = Current();
    return current ? *current : ProcessDefault();
}

RandomGenerator* SetGameRandom(RandomGenerator* generator) { return std::exchange(Current(), generator); }

int LocalMillisecond() {
    const std::function<int()>& source = MillisecondSource();
    return source ? source() : SystemMillisecond();
}

std::function<int()> SetMillisecondSource(std::function<int()> source) {
    return std::exchange(MillisecondSource(), std::move(source));
}

}  // namespace engine
