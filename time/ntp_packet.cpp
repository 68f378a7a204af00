// Building the request and judging answers, with no sockets: everything here is a pure function of bytes.
#include "time/ntp_packet.h"

namespace ntp {
namespace {

using namespace std::chrono;

constexpr sys_days kNtpEpoch = sys_days{year{1900} / January / 1};

constexpr int YearOf(const char* date) {  // __DATE__ is "Mmm dd yyyy"
    return (date[7] - '0') * 1000 + (date[8] - '0') * 100 + (date[9] - '0') * 10 + (date[10] - '0');
}

}  // namespace

int BuildYear() {
    static constexpr int year = YearOf(__DATE__);
    return year;
}

Packet BuildRequest(std::uint64_t nonce) {
    Packet p{};
    p[0] = 0x1B;
    for (int i = 0; i < 8; ++i) p[40 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    return p;
}

std::uint64_t ReadTimestamp(std::span<const std::uint8_t, kPacketSize> packet, std::size_t offset) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | packet[offset + i];
    return v;
}

Milliseconds DecodeTransmitTime(std::span<const std::uint8_t, kPacketSize> packet) {
    const std::uint64_t stamp = ReadTimestamp(packet, 40);
    std::uint64_t seconds = stamp >> 32;
    if (stamp != 0 && !(seconds & 0x80000000u)) seconds += std::uint64_t{1} << 32;  // era 1
    const std::uint64_t fraction = stamp & 0xFFFFFFFFu;
    const std::uint64_t ms = seconds * 1000 + ((fraction * 1000) >> 32);
    return Milliseconds(kNtpEpoch) + milliseconds(static_cast<std::int64_t>(ms));
}

Check CheckAnswer(std::span<const std::uint8_t> answer, std::uint64_t nonce, int minimumYear) {
    if (answer.size() < kPacketSize)
        return {Verdict::NotOurs, "the answer has " + std::to_string(answer.size()) + " bytes, fewer than 48"};
    const std::span<const std::uint8_t, kPacketSize> p(answer.data(), kPacketSize);
    if (ReadTimestamp(p, 24) != nonce) return {Verdict::NotOurs, "the origin timestamp is not the one we sent"};

    const int leap = p[0] >> 6;
    const int version = (p[0] >> 3) & 7;
    const int mode = p[0] & 7;
    const int stratum = p[1];
    if (mode != 4) return {Verdict::Rejected, "mode " + std::to_string(mode) + " is not a server's (4)"};
    if (version != 3 && version != 4) return {Verdict::Rejected, "version " + std::to_string(version) + " is not 3 or 4"};
    if (stratum == 0) return {Verdict::Rejected, "stratum 0: the server sent a kiss-o'-death"};
    if (stratum > 15) return {Verdict::Rejected, "stratum " + std::to_string(stratum) + " is above 15"};
    if (leap == 3) return {Verdict::Rejected, "leap indicator 3: the server is not synchronised"};
    if (ReadTimestamp(p, 40) == 0) return {Verdict::Rejected, "the transmit timestamp is zero"};
    const int year = int(year_month_day(floor<days>(DecodeTransmitTime(p))).year());
    if (year < minimumYear)
        return {Verdict::Rejected, "the time is in " + std::to_string(year) + ", before " + std::to_string(minimumYear)};
    return {};
}

}  // namespace ntp
