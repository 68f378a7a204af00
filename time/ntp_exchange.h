// One NTP request over UDP on a worker thread: its shared state, the exchange itself and how to cut it short.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "time/ntp_packet.h"

namespace ntp {

// The state one request shares between the main thread and its worker. The main thread
// fills the settings before the worker starts and then only reads the flags; the worker
// writes the results first and raises a flag last (release), so a reader that sees a flag
// (acquire) also sees everything written before it. No lock is taken. Each request has its
// own state, held by both sides, so a worker left behind by a newer request writes only
// into a state nobody looks at any more.
struct Exchange {
    // Settings, fixed before the worker starts.
    std::string host;
    std::uint16_t port = 123;
    int timeoutMs = 3000;
    int minimumYear = 0;
    std::uint64_t nonce = 0;

    // Results, written by the worker before it raises responseReceived or failed.
    Packet answer{};
    std::string failure;               // why there is no answer
    std::vector<std::string> ignored;  // datagrams that were not an answer to this request

    std::atomic<bool> isRequesting{true};  // raised by the main thread before the start
    std::atomic<bool> responseReceived{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> cancelled{false};
    std::atomic<int> _socket{-1};

    Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange();

    // Asks the worker to stop; it leaves any wait at once (a name lookup in progress cannot
    // be interrupted and runs to its end first). The worker then fails with "cancelled".
    void Cancel();
    // Whether the worker has finished, one way or the other.
    bool Done() const { return responseReceived.load(std::memory_order_acquire) || failed.load(std::memory_order_acquire); }

    int wakeRead = -1;  // a pipe whose read end the worker watches with its socket
    int wakeWrite = -1;
};

// 64 bits from the system's cryptographic source: the request's nonce must not be
// guessable by someone who knows how the game seeds its own generator. Throws
// std::runtime_error when the source fails.
std::uint64_t RandomNonce();

// The exchange, run on the worker: resolve host (IPv4, the first address), connect a UDP
// socket to it and the port, send the request, then wait up to timeoutMs for an answer
// that comes from that address and port and passes CheckAnswer. Datagrams that are not an
// answer to this request are noted in ignored and the wait goes on; an answer that fails
// the checks ends the request at once. The socket is closed before the flags are raised.
void Request(Exchange& exchange);

// Starts a thread running Request on exchange, which it keeps alive until it returns.
std::thread StartRequest(std::shared_ptr<Exchange> exchange);

}  // namespace ntp
