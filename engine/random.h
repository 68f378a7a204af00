// The engine's one seedable random generator, the current instance the game draws from, and the clock's milliseconds.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// PCG32 (XSH-RR): 64 bits of state and a stream selector. Its own range mapping, not the
// standard distributions, so that one seed gives one sequence on every standard library.
class RandomGenerator {
public:
    RandomGenerator() : RandomGenerator(kDefaultSeed) {}
    explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }
    // Generators on different streams give unrelated sequences even from the same seed.
    RandomGenerator(std::uint64_t seed, std::uint64_t stream) : increment_((stream << 1) | 1) { Seed(seed); }

    // Restarts the sequence: the same seed always gives the same draws.
    void Seed(std::uint64_t seed);

    // The next raw 32-bit output.
    std::uint32_t Next();

    // An integer in [min, max), every value equally likely; min itself when max <= min.
    int Range(int min, int max);

    // A float in [min, max); min itself when max <= min.
    float Range(float min, float max);

    // A float in [0, 1), on a grid of 2^-24.
    float Value();

private:
    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1442695040888963407ULL;  // odd, as every stream's must be
};

// The generator every draw of the game goes through. Whoever owns a world installs its own
// generator with SetGameRandom; nullptr puts back the process-wide default, which is seeded
// once from the system's entropy source. Both return the generator they replace (nullptr
// for the default). Main thread only.
RandomGenerator& GameRandom();
RandomGenerator* SetGameRandom(RandomGenerator* generator);

// The millisecond part (0 ... 999) of the current local clock time. By default the system
// clock; a world with a virtual clock installs a source reading that clock (an empty
// function restores the system clock). Returns the source it replaces.
int LocalMillisecond();
std::function<int()> SetMillisecondSource(std::function<int()> source);

}  // namespace engine
