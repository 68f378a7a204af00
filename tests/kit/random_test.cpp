// The engine's generator: one seed, one sequence; ranges hold their bounds; the current generator and the millisecond source can be swapped.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

using engine::RandomGenerator;

// Advances the caller's generator, so a second call continues the sequence instead of repeating
// it.
std::vector<std::uint32_t> Draws(RandomGenerator& generator, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(generator.Next());
    return out;
}

// Eight draws move `a` on, and reseeding with 42 has to bring back its first eight. Seeded
// outcomes depend on this: the seed alone must fix what follows, whatever was drawn before.
TEST(RandomGeneratorTest, TheSameSeedGivesTheSameSequenceAndReseedingRestartsIt) {
    RandomGenerator a(42), b(42), c(43);
    const auto first = Draws(a, 8);
    EXPECT_EQ(first, Draws(b, 8));
    EXPECT_NE(first, Draws(c, 8));
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 8));
}

// Pins the sequence, so that a change of algorithm (which would change every seeded
// outcome of the game) cannot pass unnoticed. The values are PCG32's published first
// outputs for its demonstration seed 42 on stream 54.
TEST(RandomGeneratorTest, TheSequenceIsPcg32) {
    // Naming the stream matters here, because PCG32 gives different sequences for one seed on
    // different streams.
    RandomGenerator generator(42, 54);
    EXPECT_EQ(Draws(generator, 6),
              (std::vector<std::uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));
}

// The upper bound is excluded, so {15, 18} has three possible values, and `seen` has one slot for
// each. The lower bound is subtracted to index it, which lets -5 land in slot 0. With 4000 draws,
// even the 256 values of {0, 255} or fewer are expected to all turn up.
TEST(RandomGeneratorTest, IntegerRangesStayWithinTheirBoundsAndReachEveryValue) {
    const struct {
        int min, max;
    } small[] = {{0, 1}, {0, 3}, {-5, 5}, {15, 18}, {0, 255}};
    for (const auto& c : small) {
        RandomGenerator generator(7);
        std::vector<bool> seen(c.max - c.min);
        for (int i = 0; i < 4000; ++i) {
            const int v = generator.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen[v - c.min] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << c.min << ".." << c.max;
    }
    RandomGenerator generator(8);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The distance between these bounds does not fit an int, so a width computed in signed
        // arithmetic would overflow. Seeing both signs shows that the draws are not confined to
        // one half.
        const int v = generator.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

// Reversed bounds are treated like equal ones: (4, 2) answers 4, without an exception or a swap.
TEST(RandomGeneratorTest, AnEmptyRangeAnswersItsMinimum) {
    RandomGenerator generator(1);
    EXPECT_EQ(generator.Range(4, 4), 4);
    EXPECT_EQ(generator.Range(4, 2), 4);
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
}

// Ten buckets share 10000 draws, so each should hold about 1000. The seed is fixed, so the
// tolerance of 150 cannot fail by chance from one run to the next.
TEST(RandomGeneratorTest, ValuesLieInTheUnitIntervalAndSpreadOverIt) {
    RandomGenerator generator(3);
    std::array<int, 10> buckets{};
    for (int i = 0; i < 10000; ++i) {
        const float v = generator.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ++buckets[static_cast<int>(v * 10)];
    }
    for (int count : buckets) EXPECT_NEAR(count, 1000, 150);
    for (int i = 0; i < 1000; ++i) {
        const float v = generator.Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 3.0f);
    }
}

// The setter answers null while the default is in use, and null is also what restores it. A caller
// can therefore hand back whatever it received, without knowing which case it was. The installed
// generator is not owned and must stay alive until it is replaced.
TEST(GameRandomTest, AnInstalledGeneratorIsTheOneDrawnFromUntilTheDefaultIsRestored) {
    RandomGenerator& processDefault = engine::GameRandom();
    RandomGenerator mine(9);
    EXPECT_EQ(engine::SetGameRandom(&mine), nullptr);
    EXPECT_EQ(&engine::GameRandom(), &mine);
    EXPECT_EQ(engine::SetGameRandom(nullptr), &mine);
    EXPECT_EQ(&engine::GameRandom(), &processDefault);
}

TEST(LocalMillisecondTest, TheSystemClockGivesAMillisecondPartAndAnInstalledSourceReplacesIt) {
    for (int i = 0; i < 100; ++i) {
        const int ms = engine::LocalMillisecond();
        ASSERT_GE(ms, 0);
        ASSERT_LE(ms, 999);
    }
    engine::SetMillisecondSource([] { return 417; });
    EXPECT_EQ(engine::LocalMillisecond(), 417);
    // An empty function brings the system clock back, and the call returns the source it replaced.
    // Without this step the constant 417 would stay installed for later tests.
    const auto replaced = engine::SetMillisecondSource({});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced(), 417);
    const int restored = engine::LocalMillisecond();
    EXPECT_TRUE(restored >= 0 && restored <= 999) << restored;
}

}  // namespace
