// makijam's date option: the forms it reads, and the texts it refuses rather than misread.
#include <gtest/gtest.h>

#include <chrono>

#include "app/options.h"

namespace {

using namespace std::chrono;

TEST(IsoDate, ReadsEachFormAsItsUtcInstant) {
    const sys_days day = 2026y / December / 23;
    EXPECT_EQ(ParseIsoDate("2026-12-23"), day);
    EXPECT_EQ(ParseIsoDate("2026-12-23T08:30"), day + 8h + 30min);
    EXPECT_EQ(ParseIsoDate("2026-12-23 08:30:15Z"), day + 8h + 30min + 15s);
    EXPECT_EQ(ParseIsoDate("2026-12-23T08:30:15+09:00"), day - 30min + 15s);
    EXPECT_EQ(ParseIsoDate("2026-12-23T08:30-23:59"), day + 32h + 29min);
}

// Signs inside a field, offsets of a day or more and years the clock cannot count in
// nanoseconds are refused, not read as some other instant.
TEST(IsoDate, RefusesFieldsOutOfRange) {
    for (const char* bad : {"2026-12-23T-1:30", "2026-12-23T08:-5", "2026-12-23T08:30:-1", "2026-12-23T08:30+99:99",
                            "2026-12-23T08:30+24:00", "2026-12-23T08:30-00:60", "6424-12-23T09:00:00+09:00",
                            "1969-12-31T23:59:59Z", "2200-01-01", "2026-02-30", "+026-12-23"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
}

}  // namespace
