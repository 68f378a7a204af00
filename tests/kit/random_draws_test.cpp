// Clock-seeded draws, weighted choices and how they share the engine's generator.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "engine/random.h"
#include "kit/math_util.h"
#include "kit/random_util.h"

namespace {

using Marlo::MathUtil;

// Each test draws from a generator of its own and a clock whose millisecond it sets.
class RandomDrawsTest : public ::testing::Test {
protected:
    // Keeps what was installed before, so that the swap can be undone for tests that follow in the
    // same process.
    void SetUp() override {
        previousGenerator_ = engine::SetGameRandom(&generator_);
        previousSource_ = engine::SetMillisecondSource([this] { return millisecond_; });
    }
    // The generator and the clock lambda both refer to this fixture, so they must be uninstalled
    // before it is destroyed.
    void TearDown() override {
        engine::SetGameRandom(previousGenerator_);
        engine::SetMillisecondSource(previousSource_);
    }

    // The fixed seed makes draws that do not reseed, such as those of `Choose`, repeat from run to
    // run.
    engine::RandomGenerator generator_{2024};
    int millisecond_ = 0;

private:
    engine::RandomGenerator* previousGenerator_ = nullptr;
    std::function<int()> previousSource_;
};

// The result depends on the millisecond alone: equal to the first draw of a generator seeded with
// 417, and the same when asked twice. The loop over all 1000 milliseconds must reach the six
// values -3 to 2, as the upper bound is excluded.
TEST_F(RandomDrawsTest, GetRandomReseedsFromTheMillisecondSoOneMillisecondGivesOneValue) {
    millisecond_ = 417;
    const int first = MathUtil::GetRandom(0, 1000);
    EXPECT_EQ(MathUtil::GetRandom(0, 1000), first);
    EXPECT_EQ(first, engine::RandomGenerator(417).Range(0, 1000));
    std::map<int, int> seen;
    for (millisecond_ = 0; millisecond_ < 1000; ++millisecond_) {
        const int v = MathUtil::GetRandom(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(MathUtil::GetRandom(5, 5), 5);
}

// The answer is the drawn index plus the offset, so three weights with offset 15 give 15 to 17.
// The weights add up to 17, and integer division puts the expected counts at 176, 294 and 529.
TEST_F(RandomDrawsTest, WeightedGetRandomAnswersTheOffsetValuesByWeight) {
    std::map<int, int> counts;
    for (millisecond_ = 0; millisecond_ < 1000; ++millisecond_) ++counts[MathUtil::GetRandom({3, 5, 9}, 15)];
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[15], 1000 * 3 / 17, 50);
    EXPECT_NEAR(counts[16], 1000 * 5 / 17, 50);
    EXPECT_NEAR(counts[17], 1000 * 9 / 17, 50);

    // Values of weight zero (or below) never come up.
    for (millisecond_ = 0; millisecond_ < 200; ++millisecond_) {
        ASSERT_EQ(MathUtil::GetRandom({0, 0, 4}, 7), 9);
        ASSERT_EQ(MathUtil::GetRandom({-2, 1, 0}, 0), 1);
    }
}

// Refused are an empty list, lists without a positive weight, and weights whose sum passes the
// largest int, as 2147483647 + 1 does.
TEST_F(RandomDrawsTest, WeightedGetRandomRefusesWeightsThatLeaveNothingToDraw) {
    for (const std::vector<int>& rates : {std::vector<int>{}, {0, 0}, {-1, 0}, {2147483647, 1}})
        EXPECT_THROW(MathUtil::GetRandom(rates, 0), std::out_of_range) << rates.size();
}

// Unlike the weighted `GetRandom`, `Choose` accepts an empty list and all-zero weights; callers
// get -1 or the last index instead of an exception.
TEST_F(RandomDrawsTest, ChooseAnswersIndicesByWeight) {
    const struct {
        std::vector<float> probs;
        int only;  // the one index every draw must give
    } certain[] = {
        {{0, 0, 1}, 2},
        {{0, 0, 0}, 2},  // nothing to walk into: the walk ends on the last index
        {{5}, 0},
        {{}, -1},
    };
    for (const auto& c : certain)
        for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomUtil::Choose(c.probs), c.only) << c.probs.size();

    int counts[3] = {};
    // The weights add up to 4, so 4000 draws should give about 1000 and 3000, and none for the
    // middle index.
    for (int i = 0; i < 4000; ++i) ++counts[RandomUtil::Choose({1, 0, 3})];
    EXPECT_NEAR(counts[0], 1000, 100);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2], 3000, 100);
}

// `MathUtil::GetRandom` leaves the shared generator reseeded, and `Choose` carries on from there.
// The mirror repeats the seed 33 and the same range draw to reach the same position.
TEST_F(RandomDrawsTest, ChooseDrawsOnFromWhereverTheLastReseedLeftTheGenerator) {
    millisecond_ = 33;
    MathUtil::GetRandom(0, 10);
    engine::RandomGenerator mirror(33);
    mirror.Range(0, 10);
    // Ten equal weights add up to 10, so a draw of 0.37 is scaled to 3.7 and selects index 3.
    const std::vector<float> probs(10, 1.0f);  // index = the whole part of 10 * the draw
    for (int i = 0; i < 20; ++i) ASSERT_EQ(RandomUtil::Choose(probs), static_cast<int>(10 * mirror.Value())) << i;
}

}  // namespace
