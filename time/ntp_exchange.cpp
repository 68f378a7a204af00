// The worker's side of an NTP request: POSIX name lookup, a UDP socket, the wait for a genuine answer.
#include "time/ntp_exchange.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace ntp {
namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string AddressText(const sockaddr_in& a) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

// A flood of junk must not grow without bound: the first few are enough to tell.
void Note(Exchange& e, std::string what) {
    if (e.ignored.size() < 8) e.ignored.push_back(std::move(what));
}

// The outcome of the wait, or the reason there is none.
struct Outcome {
    bool answered = false;
    std::string failure;
};

Outcome RunExchange(Exchange& e, int sock) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(e.port);
    if (const int rc = getaddrinfo(e.host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found)
        return {false, "cannot resolve " + e.host + ": " + gai_strerror(rc)};
    sockaddr_in server{};
    std::memcpy(&server, found->ai_addr, sizeof server);
    freeaddrinfo(found);
    if (e.cancelled.load()) return {false, "cancelled"};

    if (connect(sock, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) return {false, Errno("connect")};
    const Packet request = BuildRequest(e.nonce);
    if (send(sock, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return {false, Errno("send")};

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(e.timeoutMs);
    // Only the header is read; MSG_TRUNC makes recvfrom report the datagram's whole length,
    // so a long answer (extension fields, a MAC) is told from a short one.
    Packet buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return {false, "no answer from " + e.host + " within " + std::to_string(e.timeoutMs) + " ms"};
        pollfd watch[2] = {{sock, POLLIN, 0}, {e.wakeRead, POLLIN, 0}};
        const int ready = poll(watch, e.wakeRead >= 0 ? 2 : 1, static_cast<int>(left));
        if (e.cancelled.load()) return {false, "cancelled"};
        if (ready < 0) {
            if (errno == EINTR) continue;
            return {false, Errno("poll")};
        }
        if (ready == 0 || !(watch[0].revents & (POLLIN | POLLERR))) continue;

        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got =
            recvfrom(sock, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return {false, Errno("receive")};  // e.g. ECONNREFUSED: nothing listens there
        }
        // A connected socket already drops other senders; this says so in the code too.
        if (from.sin_family != AF_INET || from.sin_addr.s_addr != server.sin_addr.s_addr ||
            from.sin_port != server.sin_port) {
            Note(e, "a datagram from " + AddressText(from) + ", not " + AddressText(server));
            continue;
        }
        const std::size_t held = std::min(static_cast<std::size_t>(got), buffer.size());
        const Check check = CheckAnswer(std::span<const std::uint8_t>(buffer.data(), held), e.nonce, e.minimumYear);
        if (check.verdict == Verdict::NotOurs) {
            Note(e, check.problem);
            continue;
        }
        if (check.verdict == Verdict::Rejected) return {false, e.host + " answered unusably: " + check.problem};
        e.answer = buffer;
        return {true, {}};
    }
}

}  // namespace

Exchange::Exchange() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
}

Exchange::~Exchange() {
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
}

void Exchange::Cancel() {
    cancelled.store(true);
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
    }
}

std::uint64_t RandomNonce() {
    std::uint64_t nonce = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&nonce), sizeof nonce) != 1)
        throw std::runtime_error("the system's random source gave no bytes for the NTP request");
    return nonce;
}

void Request(Exchange& e) {
    e.isRequesting.store(true);
    Outcome outcome;
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (sock < 0) {
        outcome.failure = Errno("socket");
    } else {
        e._socket.store(sock);
        outcome = RunExchange(e, sock);
        e._socket.store(-1);
        close(sock);
    }
    if (outcome.answered) {
        e.isRequesting.store(false, std::memory_order_release);
        e.responseReceived.store(true, std::memory_order_release);
    } else {
        e.failure = std::move(outcome.failure);
        e.isRequesting.store(false, std::memory_order_release);
        e.failed.store(true, std::memory_order_release);
    }
}

std::thread StartRequest(std::shared_ptr<Exchange> exchange) {
    return std::thread([exchange = std::move(exchange)] { Request(*exchange); });
}

}  // namespace ntp
