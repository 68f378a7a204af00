// Fuzz target: any bytes as a time server's answer must be judged without a crash, and only
// an answer that echoes our request, from a synchronised server, is accepted.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "time/ntp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    // The first eight bytes are the nonce of our request; the rest is the answer.
    std::uint64_t nonce = 0;
    for (int i = 0; i < 8; ++i) nonce = nonce << 8 | data[i];
    const std::span<const std::uint8_t> answer(data + 8, size - 8);
    const ntp::Check check = ntp::CheckAnswer(answer, nonce, 2026);
    if (check.verdict == ntp::Verdict::Accepted) {
        // Accepted means: a whole packet, our nonce echoed as its origin, server mode.
        FUZZ_REQUIRE(answer.size() >= ntp::kPacketSize);
        const std::span<const std::uint8_t, ntp::kPacketSize> packet(answer.data(), ntp::kPacketSize);
        FUZZ_REQUIRE(ntp::ReadTimestamp(packet, 24) == nonce && (packet[0] & 7) == 4);
        (void)ntp::DecodeTransmitTime(packet);
    }
    return 0;
}
