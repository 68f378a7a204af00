// The NTP client packet: the 48-byte request, the transmit timestamp's decoding and the checks an answer must pass.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ntp {

constexpr std::size_t kPacketSize = 48;
using Packet = std::array<std::uint8_t, kPacketSize>;
using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

// The year this program was built in: no honest server is behind it.
int BuildYear();

// 0x1B in byte 0 (leap indicator 0, version 3, mode 3: client) and nonce in the transmit
// timestamp (bytes 40-47), zeros elsewhere. The server copies our transmit timestamp into
// its origin timestamp, so an answer that does not echo the nonce did not come from the
// server we asked - a blind forger would have to guess 64 random bits.
Packet BuildRequest(std::uint64_t nonce);

// The big-endian 64-bit timestamp at offset (24: origin, 32: receive, 40: transmit).
std::uint64_t ReadTimestamp(std::span<const std::uint8_t, kPacketSize> packet, std::size_t offset);

// The transmit timestamp as UTC: seconds (bytes 40-43) plus the fraction (bytes 44-47) in
// whole milliseconds, (fraction * 1000) >> 32. The 32-bit seconds wrap on 2036-02-07
// 06:28:16 UTC; a client that cannot be older than 1968 reads them with the pivot of RFC
// 4330: with the top bit set they count from 1900-01-01 (era 0), with it clear from that
// wrap (era 1). An all-zero timestamp means "no time" and stays on 1900-01-01.
Milliseconds DecodeTransmitTime(std::span<const std::uint8_t, kPacketSize> packet);

enum class Verdict {
    Accepted,
    NotOurs,   // not an answer to our request (short, or wrong origin): keep listening
    Rejected,  // our server's answer, but unusable: give up on that server
};

struct Check {
    Verdict verdict = Verdict::Accepted;
    std::string problem;  // what is wrong, for the log; empty when accepted
};

// The client-side checks of an answer of size bytes (only the first 48 are looked at; a
// longer one carries extension fields or a MAC, which a client without keys passes over):
// the origin echoes nonce; mode 4 (server); version 3 or 4; stratum 1-15 (0 is a
// kiss-o'-death, a request to go away); leap indicator not 3 (server not synchronised);
// a transmit timestamp that is not zero and lies in minimumYear or later.
Check CheckAnswer(std::span<const std::uint8_t> answer, std::uint64_t nonce, int minimumYear);

}  // namespace ntp
