// A small NTP server on loopback for the tests: answers each request well or in one chosen bad way.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

class TestNtpServer {
public:
    enum class Reply {
        Good,
        ForgedThenGood,  // a datagram with a wrong origin first, then the good answer
        WrongOrigin,
        Short,           // 47 bytes
        FromOtherPort,   // a good answer, but sent from another socket
        ClientMode,      // mode 3
        Version2,
        Stratum0,        // kiss-o'-death
        Stratum16,
        Leap3,           // not synchronised
        ZeroTransmit,
        AllZero,         // 48 zero bytes: decodes to 1900
        OldYear,         // a good-looking answer from 2001
        Silent,          // reads requests, answers nothing
        Long,            // a good answer followed by an extension field and a MAC, 600 bytes in all
    };

    // Binds a UDP socket to address (127.0.0.x) and port (0: any free one) and answers on
    // a thread of its own until destroyed. Throws std::runtime_error when it cannot bind.
    explicit TestNtpServer(Reply reply, std::string address = "127.0.0.1", std::uint16_t port = 0);
    // A good server telling the time answer.
    explicit TestNtpServer(std::chrono::sys_time<std::chrono::milliseconds> answer);
    ~TestNtpServer();
    TestNtpServer(const TestNtpServer&) = delete;
    TestNtpServer& operator=(const TestNtpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& Address() const { return address_; }
    int Requests() const { return requests_.load(); }

    // The time a good answer gives: unless given, a whole second a day ahead of the
    // machine, so that a clock that took it is told apart from the device's own.
    const std::chrono::sys_time<std::chrono::milliseconds> answerTime;

private:
    TestNtpServer(Reply reply, std::string address, std::uint16_t port, std::chrono::sys_time<std::chrono::milliseconds> answer);
    void Serve();

    Reply reply_;
    std::string address_;
    std::uint16_t port_ = 0;
    int socket_ = -1;
    int otherSocket_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound for a moment and let go).
std::uint16_t FreeUdpPort();
