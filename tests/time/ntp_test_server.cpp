// The loopback NTP server of the tests: real sockets, answers built by hand byte by byte.
#include "ntp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono;

// Returns a socket that the caller must close, or throws. boundPort may be null when the number is
// of no interest.
int BoundSocket(const std::string& address, std::uint16_t port, std::uint16_t* boundPort) {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        throw std::runtime_error("test server: cannot bind " + address + ":" + std::to_string(port) + ": " +
                                 std::strerror(errno));
    }
    // With port 0 the kernel picks the port at bind, so the real number has to be read back from
    // the socket.
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    if (boundPort) *boundPort = ntohs(a.sin_port);
    timeval tv{0, 20000};  // wake often enough to notice the stop flag
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return s;
}

// Writes v in network byte order; p must already hold offset + 8 bytes.
void PutStamp(std::vector<std::uint8_t>& p, std::size_t offset, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[offset + i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

// Turns a time from 1900 on into 32 bits of seconds and 32 bits of binary fraction. 500 ms becomes
// 500 * 2^32 / 1000 = 2^31; other values are rounded down.
std::uint64_t NtpStamp(sys_time<milliseconds> t) {
    const auto ms = (t - sys_time<milliseconds>(sys_days{year{1900} / January / 1})).count();
    const std::uint64_t seconds = static_cast<std::uint64_t>(ms / 1000);
    const std::uint64_t fraction = (static_cast<std::uint64_t>(ms % 1000) << 32) / 1000;
    // The shift drops whatever exceeds 32 bits of seconds, which is how the era wraps: 2037-06-01
    // is 4,336,416,000 s after 1900 and goes out as 41,448,704.
    return (seconds << 32) | fraction;
}

}  // namespace

TestNtpServer::TestNtpServer(Reply reply, std::string address, std::uint16_t port)
    : TestNtpServer(reply, std::move(address), port, floor<seconds>(system_clock::now()) + days(1)) {}

TestNtpServer::TestNtpServer(sys_time<milliseconds> answer) : TestNtpServer(Reply::Good, "127.0.0.1", 0, answer) {}

TestNtpServer::TestNtpServer(Reply reply, std::string address, std::uint16_t port, sys_time<milliseconds> answer)
    : answerTime(answer), reply_(reply), address_(std::move(address)) {
    // Binding comes before the thread starts, so a failure throws in the test that creates the
    // server, and a request sent right after construction waits in the socket until Serve reads
    // it.
    socket_ = BoundSocket(address_, port, &port_);
    if (reply_ == Reply::FromOtherPort) otherSocket_ = BoundSocket(address_, 0, nullptr);
    thread_ = std::thread([this] { Serve(); });
}

TestNtpServer::~TestNtpServer() {
    // The order matters: Serve uses both sockets until it returns, so they are closed only after
    // the join. An idle server sees the flag when its 20 ms receive time-out runs out.
    stop_ = true;
    thread_.join();
    close(socket_);
    if (otherSocket_ >= 0) close(otherSocket_);
}

void TestNtpServer::Serve() {
    while (!stop_) {
        std::uint8_t request[512];
        sockaddr_in client{};
        socklen_t size = sizeof client;
        const ssize_t got = recvfrom(socket_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&client), &size);
        // Covers the receive time-out, which gives -1, and datagrams too short to have a transmit
        // timestamp to copy. Neither is counted.
        if (got < 48) continue;
        // Counted before any reply goes out, so a test that has its answer sees the request, and a
        // silent server can still show that it was asked.
        ++requests_;
        if (reply_ == Reply::Silent) continue;

        std::vector<std::uint8_t> p(48, 0);
        const int version = (request[0] >> 3) & 7;
        // Leap indicator 0, the client's own version and mode 4 (server): a version 3 request gets
        // 0x1C.
        p[0] = static_cast<std::uint8_t>((0 << 6) | (version << 3) | 4);
        p[1] = 2;  // stratum
        p[2] = request[2];
        p[3] = 0xEC;  // precision
        std::memcpy(&p[12], "GPS\0", 4);
        sys_time<milliseconds> t = answerTime;
        if (reply_ == Reply::OldYear) t = sys_days{year{2001} / March / 3};
        PutStamp(p, 16, NtpStamp(t - seconds(30)));  // reference
        std::memcpy(&p[24], &request[40], 8);          // origin: the client's transmit
        PutStamp(p, 32, NtpStamp(t));                  // receive
        PutStamp(p, 40, NtpStamp(t));                  // transmit

        switch (reply_) {
            // Byte 31 is the last of the origin timestamp, so a single bit is wrong and all else
            // stays good.
            case Reply::WrongOrigin: p[31] ^= 1; break;
            case Reply::Short: p.resize(47); break;
            // The mode is the low three bits: 0x1C becomes 0x1B.
            case Reply::ClientMode: p[0] = static_cast<std::uint8_t>((p[0] & ~7) | 3); break;
            // 0x38 covers the three version bits: 0x1C becomes 0x14, with the mode kept.
            case Reply::Version2: p[0] = static_cast<std::uint8_t>((p[0] & ~0x38) | (2 << 3)); break;
            case Reply::Stratum0:
                p[0] |= 0xC0;  // kiss-o'-death packets carry leap indicator 3 too
                p[1] = 0;
                std::memcpy(&p[12], "RATE", 4);
                break;
            case Reply::Stratum16: p[1] = 16; break;
            // Sets both leap bits and leaves stratum 2, so the leap indicator is the only thing
            // wrong.
            case Reply::Leap3: p[0] |= 0xC0; break;
            case Reply::ZeroTransmit: PutStamp(p, 40, 0); break;
            case Reply::AllZero: std::fill(p.begin(), p.end(), 0); break;
            case Reply::Long:
                // An extension field (type, length, value) and a MAC (key id, digest) after the header.
                p.resize(600, 0xA5);
                // The length 0x0214 is 532, so the field ends at byte 580 and leaves 20 for the
                // MAC: 4 of key id and 16 of digest.
                p[48] = 0x01, p[49] = 0x04, p[50] = 0x02, p[51] = 0x14;  // 532 bytes of field
                break;
            default: break;
        }
        const auto send = [&](int s, const std::vector<std::uint8_t>& bytes) {
            sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&client), size);
        };
        // The forgery leaves from the same socket and arrives first, so only its origin gives it
        // away. A client that took it would show 2035.
        if (reply_ == Reply::ForgedThenGood) {
            std::vector<std::uint8_t> forged = p;
            forged[31] ^= 1;
            PutStamp(forged, 40, NtpStamp(sys_days{year{2035} / January / 1}));
            send(socket_, forged);
        }
        send(reply_ == Reply::FromOtherPort ? otherSocket_ : socket_, p);
    }
}

// The port number is copied out before the socket closes, so only the number outlives the call.
std::uint16_t FreeUdpPort() {
    std::uint16_t port = 0;
    close(BoundSocket("127.0.0.1", 0, &port));
    return port;
}
