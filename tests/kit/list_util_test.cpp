// Ranges, mapping, filtering, leading runs, the all-test and the list difference.
#include "kit/list_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<int>;

// Both forms include the start and yield `count` values, so (4, 3) gives 4, 5, 6 upwards and 4, 3,
// 2 downwards. A zero or negative count gives an empty list, not an error.
TEST(ListUtilTest, RangesCountUpOrDown) {
    const struct {
        int start, count;
        V up, down;
    } cases[] = {
        {4, 3, {4, 5, 6}, {4, 3, 2}},
        {4, 0, {}, {}},
        {-1, 2, {-1, 0}, {-1, -2}},
        {7, -2, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListUtil::Range(c.start, c.count), c.up) << c.start << " " << c.count;
        EXPECT_EQ(ListUtil::ReverseRange(c.start, c.count), c.down) << c.start << " " << c.count;
    }
}

TEST(ListUtilTest, SelectWhereAndTakeWhileKeepTheOrder) {
    const V values{3, 8, 1, 6, 2};
    EXPECT_EQ(ListUtil::Select(values, [](int x) { return std::to_string(x * 2); }),
              (std::vector<std::string>{"6", "16", "2", "12", "4"}));
    EXPECT_EQ(ListUtil::Where(values, [](int x) { return x % 2 == 0; }), (V{8, 6, 2}));
    // The run ends at 1, the first value that fails, and the later 6 is left out although it would
    // pass. `Where` with the same test would keep it.
    EXPECT_EQ(ListUtil::TakeWhile(values, [](int x) { return x > 2; }), (V{3, 8}));
    EXPECT_EQ(ListUtil::TakeWhile(values, [](int x) { return x > 0; }), values);
    EXPECT_EQ(ListUtil::TakeWhile(values, [](int x) { return x > 5; }), V{});
    EXPECT_EQ(ListUtil::Select(V{}, [](int x) { return x; }), V{});
}

// The call counter makes the early stop visible: in {1, 9, 2, 3} the 1 passes and the 9 fails, so
// 2 and 3 are not tested and the count is 2.
TEST(ListUtilTest, AllHoldsForAnEmptyListAndStopsAtTheFirstFailure) {
    int calls = 0;
    const auto small = [&calls](int x) {
        ++calls;
        return x < 5;
    };
    EXPECT_TRUE(ListUtil::All(V{}, small));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ListUtil::All(V{1, 2, 4}, small));
    calls = 0;
    EXPECT_FALSE(ListUtil::All(V{1, 9, 2, 3}, small));
    EXPECT_EQ(calls, 2);
}

// This is a difference by value and not by count. Surplus or unmatched entries in the second list
// change nothing, and what remains keeps its order: {3, 1, 3, 2} without {3, 9} loses both 3s and
// gives {1, 2}.
TEST(ListUtilTest, ExceptDropsEveryElementThatTheSecondListHolds) {
    const struct {
        V a, b, result;
    } cases[] = {
        {{1, 2, 3, 4}, {2, 4}, {1, 3}},
        {{1, 1, 2}, {1}, {2}},  // each 1 of a removes one 1: both go
        {{1, 2}, {1, 1, 1}, {2}},
        {{5, 6}, {}, {5, 6}},
        {{}, {1}, {}},
        {{3, 1, 3, 2}, {3, 9}, {1, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListUtil::Except(c.a, c.b), c.result);
    EXPECT_EQ(ListUtil::Except(std::vector<std::string>{"a", "b"}, std::vector<std::string>{"b"}), std::vector<std::string>{"a"});
}

}  // namespace
