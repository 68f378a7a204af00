// One request over real UDP on loopback: the good answer, each forged or malformed one, no server, a cancel.
#include <gtest/gtest.h>

#include <chrono>

#include "time/ntp_test_server.h"
#include "time/ntp_exchange.h"

using Reply = TestNtpServer::Reply;

namespace {

// Builds an exchange without sending anything, so a test can either run it on its own thread with
// ntp::Request or hand it to ntp::StartRequest. The pointer is shared so that the test can still
// cancel and read an exchange a worker is using. The 150 ms default keeps tests short that must
// sit out a silence.
std::shared_ptr<ntp::Exchange> Ask(const std::string& host, std::uint16_t port, int timeoutMs = 150) {
    auto e = std::make_shared<ntp::Exchange>();
    e->host = host;
    e->port = port;
    e->timeoutMs = timeoutMs;
    e->minimumYear = ntp::BuildYear();
    e->nonce = ntp::RandomNonce();
    return e;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(NtpExchange, TakesAGoodAnswerAfterIgnoringAForgedOne) {
    for (const Reply reply : {Reply::Good, Reply::ForgedThenGood, Reply::Long}) {
        TestNtpServer server(reply);
        // The limit is generous because an acceptable answer ends the wait early. The host is a
        // name here, so resolving it is covered too.
        auto e = Ask("localhost", server.Port(), 5000);
        ntp::Request(*e);
        ASSERT_TRUE(e->responseReceived) << e->failure;
        EXPECT_FALSE(e->failed);
        EXPECT_FALSE(e->isRequesting);
        EXPECT_EQ(ntp::DecodeTransmitTime(e->answer), server.answerTime);
        // The server copies the request's bytes 40 to 47 into 24 to 31, so equality shows that the
        // nonce went out and that the matching answer was kept, not the forged one.
        EXPECT_EQ(ntp::ReadTimestamp(e->answer, 24), e->nonce);
        // Comparing two booleans checks both directions: the forged datagram must be noted as
        // ignored, and the other two replies must leave no such note.
        EXPECT_EQ(reply == Reply::ForgedThenGood, Mentions(e->ignored, "origin timestamp"));
    }
}

TEST(NtpExchange, TakesAnAnswerFromAfterTheEraWrapOf2036) {
    using namespace std::chrono;
    // The second time is 31 min 44 s past the wrap at 06:28:16, so its seconds field is just 1904.
    // 250 ms is exactly 2^30 as a fraction, so nothing is lost to rounding.
    for (const sys_time<milliseconds> when :
         {sys_time<milliseconds>(sys_days{year{2037} / June / 1} + milliseconds(250)),
          sys_time<milliseconds>(sys_days{year{2036} / February / 7} + hours(7))}) {
        TestNtpServer server(when);
        auto e = Ask("127.0.0.1", server.Port(), 5000);
        ntp::Request(*e);
        ASSERT_TRUE(e->responseReceived) << e->failure;
        EXPECT_LT(ntp::ReadTimestamp(e->answer, 40) >> 32, 0x80000000u) << "not an era-1 timestamp on the wire";
        EXPECT_EQ(ntp::DecodeTransmitTime(e->answer), when);
    }
}

TEST(NtpExchange, RefusesEveryBadAnswer) {
    struct Case {
        Reply reply;
        const char* failure;  // why the request ends without a date
        const char* ignored;  // what was skipped on the way, or ""
    };
    // The first five replies are skipped or never arrive, so the request ends by time-out. The
    // others match the nonce and end it with their own reason. Stratum0 also carries leap
    // indicator 3, so its row pins which of the two is reported.
    const Case cases[] = {
        {Reply::WrongOrigin, "no answer", "origin timestamp"},
        {Reply::AllZero, "no answer", "origin timestamp"},
        {Reply::Short, "no answer", "47 bytes"},
        {Reply::FromOtherPort, "no answer", ""},  // the connected socket never delivers it
        {Reply::Silent, "no answer", ""},
        {Reply::ClientMode, "mode 3", ""},
        {Reply::Version2, "version 2", ""},
        {Reply::Stratum0, "kiss-o'-death", ""},
        {Reply::Stratum16, "stratum 16", ""},
        {Reply::Leap3, "leap indicator 3", ""},
        {Reply::ZeroTransmit, "transmit timestamp is zero", ""},
        {Reply::OldYear, "2001", ""},
    };
    for (const Case& c : cases) {
        TestNtpServer server(c.reply);
        // Waiting out the time-out is the point only where nothing acceptable comes back;
        // elsewhere the answer ends the wait, however slow the machine.
        const bool waitsOut = std::string(c.failure) == "no answer";
        auto e = Ask("127.0.0.1", server.Port(), waitsOut ? 150 : 5000);
        ntp::Request(*e);
        SCOPED_TRACE(c.failure);
        EXPECT_FALSE(e->responseReceived);
        EXPECT_TRUE(e->failed);
        EXPECT_NE(e->failure.find(c.failure), std::string::npos) << e->failure;
        if (*c.ignored) {
            EXPECT_TRUE(Mentions(e->ignored, c.ignored));
        }
        // A bad answer does not make the exchange send its request again.
        EXPECT_EQ(server.Requests(), 1);
    }
}

TEST(NtpExchange, NothingListeningFailsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    // The time-out lies above the 4 s bound checked below, so passing means that the refusal
    // reported on the socket ended the wait.
    auto e = Ask("127.0.0.1", FreeUdpPort(), 5000);
    ntp::Request(*e);
    EXPECT_TRUE(e->failed);
    EXPECT_NE(e->failure.find("refused"), std::string::npos) << e->failure;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "it waited for the time-out";
}

TEST(NtpExchange, CancelEndsTheWaitAtOnce) {
    TestNtpServer server(Reply::Silent);
    auto e = Ask("127.0.0.1", server.Port(), 60'000);
    std::thread worker = ntp::StartRequest(e);
    while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    e->Cancel();
    worker.join();  // would hang for a minute if the cancel did not wake the worker
    // The fields are read only after the join, when the worker has finished writing them.
    EXPECT_TRUE(e->failed);
    EXPECT_EQ(e->failure, "cancelled");
}
