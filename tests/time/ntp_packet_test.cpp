// The request's bytes and the transmit timestamp's decoding.
#include <gtest/gtest.h>

#include "time/ntp_packet.h"

using namespace std::chrono;

TEST(NtpPacket, RequestIsClientModeVersion3WithTheNonceAsTransmitTimestamp) {
    const ntp::Packet p = ntp::BuildRequest(0x0102030405060708ULL);
    EXPECT_EQ(p[0], 0x1B);
    for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(p[i], 0) << "byte " << i;
    EXPECT_EQ(ntp::ReadTimestamp(p, 40), 0x0102030405060708ULL);
}

TEST(NtpPacket, TransmitTimestampDecodesToMilliseconds) {
    ntp::Packet p{};
    const std::uint64_t seconds = 3'913'056'000ULL;  // 2024-01-01 00:00:00 UTC
    const std::uint64_t fraction = 2'147'483'648ULL;  // half a second
    const std::uint64_t stamp = (seconds << 32) | fraction;
    for (int i = 0; i < 8; ++i) p[40 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    EXPECT_EQ(ntp::DecodeTransmitTime(p), sys_days{year{2024} / January / 1} + milliseconds(500));

    p.fill(0);  // an empty answer lands on the NTP epoch
    EXPECT_EQ(ntp::DecodeTransmitTime(p), sys_days{year{1900} / January / 1});
}
