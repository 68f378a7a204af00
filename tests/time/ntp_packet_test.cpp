// The request's bytes and the transmit timestamp's decoding.
#include <gtest/gtest.h>

#include "time/ntp_packet.h"

using namespace std::chrono;

TEST(NtpPacket, RequestIsClientModeVersion3WithTheNonceAsTransmitTimestamp) {
    // The nonce has eight different bytes, so one lost or out of place changes the value read
    // back.
    const ntp::Packet p = ntp::BuildRequest(0x0102030405060708ULL);
    // 0x1B is 00 011 011 in bits: leap indicator 0, version 3, mode 3 (client).
    EXPECT_EQ(p[0], 0x1B);
    for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(p[i], 0) << "byte " << i;
    EXPECT_EQ(ntp::ReadTimestamp(p, 40), 0x0102030405060708ULL);
}

TEST(NtpPacket, TransmitTimestampDecodesToMilliseconds) {
    ntp::Packet p{};
    const std::uint64_t seconds = 3'913'056'000ULL;  // 2024-01-01 00:00:00 UTC
    const std::uint64_t fraction = 2'147'483'648ULL;  // half a second
    const std::uint64_t stamp = (seconds << 32) | fraction;
    // Network byte order: i = 0 shifts by 56 and puts the top byte at 40, i = 7 shifts by 0 and
    // puts the lowest at 47.
    for (int i = 0; i < 8; ++i) p[40 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    EXPECT_EQ(ntp::DecodeTransmitTime(p), sys_days{year{2024} / January / 1} + milliseconds(500));

    // Zero is the exception to the era rule: its top bit is clear, yet it means 1900 and not 2036.
    // Zero seconds with a fraction does count as 2036.
    p.fill(0);  // an empty answer lands on the NTP epoch
    EXPECT_EQ(ntp::DecodeTransmitTime(p), sys_days{year{1900} / January / 1});
}

namespace {

ntp::Packet WithTransmit(std::uint64_t stamp) {
    ntp::Packet p{};
    for (int i = 0; i < 8; ++i) p[40 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    return p;
}

}  // namespace

TEST(NtpPacket, SecondsWithTheTopBitClearAreInTheEraAfter2036) {
    // The moment 2^32 seconds after 1900: 49,710 days and 23,296 s, which is 6:28:16.
    const sys_seconds wrap = sys_days{year{2036} / February / 7} + hours(6) + minutes(28) + seconds(16);
    struct Case {
        std::uint64_t stamp;
        sys_time<milliseconds> expected;
    };
    // The rows stand on both sides of each boundary. 0x80000000 is the earliest time that can be
    // told, in 1968, and 0x7FFFFFFF the latest second, in 2104.
    const Case cases[] = {
        {0x80000000ULL << 32, sys_days{year{1968} / January / 20} + hours(3) + minutes(14) + seconds(8)},
        {0xFFFFFFFFULL << 32, wrap - seconds(1)},
        {(0ULL << 32) | 0x80000000ULL, wrap + milliseconds(500)},
        {1ULL << 32, wrap + seconds(1)},
        {41'448'704ULL << 32, sys_days{year{2037} / June / 1}},  // 4,336,416,000 s after 1900, less 2^32
        {0x7FFFFFFFULL << 32, wrap + seconds(0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp >> 32);
        EXPECT_EQ(ntp::DecodeTransmitTime(WithTransmit(c.stamp)), c.expected);
    }
}
