// The truncated sine table, the quadrant folding of Sin, Cos and Tan, and the reach of the fold.
#include "kit/sin_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

TEST(SinLookupTest, TheTableHoldsTruncatedSixDecimalSines) {
    const auto& table = SinLookup::SIN90();
    ASSERT_EQ(table.size(), 9001u);
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_EQ(table[3000], 0.499999f);
    EXPECT_EQ(table[4500], 0.707106f);  // sin 45 = 0.70710678...: truncated, not rounded up
    EXPECT_EQ(table[8999], 0.999999f);
    EXPECT_EQ(table[9000], 1.0f);
    // The sums of the six-decimal digits k(i) and of i * k(i), worked out independently to
    // 40 significant digits, pin every entry.
    std::int64_t sum = 0, weighted = 0;
    for (int i = 0; i < 9001; ++i) {
        const auto k = static_cast<std::int64_t>(std::llround(table[i] * 1e6));
        ASSERT_EQ(table[i], static_cast<float>(k / 1e6)) << "entry " << i << " is not a six-decimal value";
        if (i > 0) {
            ASSERT_LE(table[i - 1], table[i]) << "entry " << i;
        }
        sum += k;
        weighted += i * k;
    }
    EXPECT_EQ(sum, 5730073401);
    EXPECT_EQ(weighted, 32832543128496);
}

TEST(SinLookupTest, SinAndCosFoldEveryQuadrantOntoTheTable) {
    const struct {
        float deg, sin, cos;
    } cases[] = {
        {0, 0, 1},
        {30, 0.499999f, 0.866025f},
        {60, 0.866025f, 0.499999f},
        {90, 1, 0},
        {135, 0.707106f, -0.707106f},
        {180, 0, -1},
        {210, -0.499999f, -0.866025f},
        {270, -1, 0},
        {330, -0.499999f, 0.866025f},
        {-90, -1, 0},
        {450, 1, 0},
        {-1440, 0, 1},
        {30.004f, 0.499999f, 0.866025f},  // the nearest hundredth of a degree
        {30.006f, 0.500151f, 0.865938f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SinLookup::Sin(c.deg), c.sin) << c.deg;
        EXPECT_FLOAT_EQ(SinLookup::Cos(c.deg), c.cos) << c.deg;
    }
}

TEST(SinLookupTest, TanIsTheQuotientAndStaysOnThePolesSideJustPastIt) {
    EXPECT_FLOAT_EQ(SinLookup::Tan(45), 1.0f);
    EXPECT_FLOAT_EQ(SinLookup::Tan(135), -1.0f);
    EXPECT_FLOAT_EQ(SinLookup::Tan(-45), -1.0f);
    EXPECT_EQ(SinLookup::Tan(90), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SinLookup::Tan(90.004f), std::numeric_limits<float>::infinity());
    // At 270 the cosine is the table's zero negated, so that pole is +infinity as well, and
    // the hundredth past it keeps it so (read as it stands, 270.003 would be -infinity).
    EXPECT_EQ(SinLookup::Tan(270), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SinLookup::Tan(270.003f), std::numeric_limits<float>::infinity());
    EXPECT_LT(SinLookup::Tan(90.02f), -1000.0f);
}

TEST(SinLookupTest, RadianFormsConvertToDegreesFirst) {
    EXPECT_EQ(SinLookup::SinWithRadian(1.5707964f), 1.0f);
    EXPECT_EQ(SinLookup::CosWithRadian(0), 1.0f);
    EXPECT_FLOAT_EQ(SinLookup::SinWithRadian(-3.1415927f / 2), -1.0f);
    EXPECT_FLOAT_EQ(SinLookup::TanWithRadian(3.1415927f / 4), 1.0f);
    EXPECT_FLOAT_EQ(SinLookup::CosWithRadian(3.1415927f), -1.0f);
}

TEST(SinLookupTest, AnglesBeyondTheFoldsReachAreRefused) {
    for (float deg : {-1441.0f, -5000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(SinLookup::Sin(deg), std::out_of_range) << deg;
        EXPECT_THROW(SinLookup::Cos(deg), std::out_of_range) << deg;
    }
    EXPECT_NO_THROW(SinLookup::Sin(1e6f));
}

}  // namespace
