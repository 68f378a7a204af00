// The network clock on a virtual clock: synchronising over loopback, forged answers, no network, no server.
#include <gtest/gtest.h>

#include <memory>

#include "time/ntp_clock_fixture.h"
#include "time/ntp_test_server.h"

using namespace std::chrono;
using Reply = TestNtpServer::Reply;

TEST_F(NtpClockTest, SynchronisesWithTheLoopbackServerAndThenFollowsRealTime) {
    TestNtpServer server(Reply::Good);
    clock().UseServer("127.0.0.1", server.Port());
    const DateTime device = TimeUtil::Now();
    EXPECT_EQ(device, DateTime(sys_days{year{2024} / January / 1}.time_since_epoch() + hours(9)));  // Seoul

    clock().Init();
    ASSERT_TRUE(TickUntil([&] { return clock().DateSynchronized; })) << "warnings: " << ::testing::PrintToString(warnings);
    const DateTime server_local = TimeUtil::ToLocal(server.answerTime);
    EXPECT_EQ(TimeUtil::Now(), server_local);  // taken over in this very frame
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "NTP request started.");
    EXPECT_EQ(lines[1], "NTP response received.");
    EXPECT_EQ(lines[2], "Date is synchronized : " + TimeUtil::ToText(server_local));

    // From here the engine's real time moves the date; the device's clock (a day and more
    // behind the server) plays no part.
    world.Run(10.0f);
    EXPECT_NEAR(TimeUtil::Diff(TimeUtil::Now(), server_local), 10.0f, 0.05f);
    EXPECT_EQ(server.Requests(), 1);
    world.Run(30.0f);
    EXPECT_EQ(server.Requests(), 1) << "it asked again after synchronising";
}

TEST_F(NtpClockTest, AnAnswerFromAfterTheEraWrapOf2036SetsTheDate) {
    TestNtpServer server(sys_days{year{2037} / June / 1} + hours(12));
    clock().UseServer("127.0.0.1", server.Port());
    clock().Init();
    ASSERT_TRUE(TickUntil([&] { return clock().DateSynchronized; }))
        << "warnings: " << ::testing::PrintToString(warnings);
    EXPECT_EQ(TimeUtil::Now(), TimeUtil::ToLocal(server.answerTime));
}

TEST_F(NtpClockTest, SkipsEveryBadServerAndSynchronisesWithTheFirstGoodOne) {
    // One server per loopback address, all on the same port, as the clock has one port.
    // (The exchange's own tests go through every bad answer; these are one of each kind.)
    const Reply bad[] = {Reply::WrongOrigin, Reply::Stratum0, Reply::Leap3, Reply::ClientMode, Reply::OldYear,
                         Reply::AllZero};
    std::vector<std::unique_ptr<TestNtpServer>> servers;
    servers.push_back(std::make_unique<TestNtpServer>(bad[0], "127.0.0.2"));
    const std::uint16_t port = servers[0]->Port();
    for (std::size_t i = 1; i < std::size(bad); ++i)
        servers.push_back(std::make_unique<TestNtpServer>(bad[i], "127.0.0." + std::to_string(i + 2), port));
    servers.push_back(std::make_unique<TestNtpServer>(Reply::Good, "127.0.0.20", port));

    clock().port = port;
    clock().otherServers.clear();
    for (const auto& s : servers) clock().otherServers.push_back(s->Address());
    clock().Init();
    ASSERT_TRUE(TickUntil([&] { return clock().DateSynchronized; }, 20.0));
    EXPECT_EQ(clock().GetCurNtpServer(), "127.0.0.20");
    EXPECT_EQ(Count("NTP request started."), 7);
    EXPECT_EQ(Count("NTP sync failed."), 6);
    EXPECT_EQ(Count("NTP response received."), 1);
    EXPECT_EQ(TimeUtil::Now(), TimeUtil::ToLocal(servers.back()->answerTime));
    for (const auto& s : servers) EXPECT_EQ(s->Requests(), 1) << s->Address();
}

TEST_F(NtpClockTest, NoServerAnsweringLeavesDeviceTimeAfterOneTryEach) {
    clock().UseServer("127.0.0.1", FreeUdpPort());
    clock().otherServers = {"127.0.0.1", "127.0.0.1", "127.0.0.1"};
    clock().Init();
    ASSERT_TRUE(TickUntil([&] { return clock().init && clock().curNtpIndex == -1 && !clock().RequestInFlight(); }));
    EXPECT_EQ(Count("NTP sync failed."), 3);
    EXPECT_FALSE(clock().DateSynchronized);
    EXPECT_EQ(TimeUtil::Now(), TimeUtil::DeviceNow());
    const std::size_t logged = lines.size();
    world.Run(30.0f);
    EXPECT_EQ(lines.size(), logged) << "the loop went on after the last server";
}

TEST_F(NtpClockTest, WaitsForTheNetworkAndAsksAtTheNextCheck) {
    TestNtpServer server(Reply::Good);
    clock().UseServer("127.0.0.1", server.Port());
    application.SetNetworkReachable(false);
    clock().Init();
    clock().Init();  // a second call starts nothing more
    world.Run(10.0f);
    EXPECT_EQ(Count("NTP request started."), 0);
    EXPECT_EQ(TimeUtil::Now(), TimeUtil::DeviceNow());

    application.SetNetworkReachable(true);
    world.Run(1.9f);  // the checks come at 0, 3, 6, 9, 12 s: the next is at 12
    EXPECT_EQ(Count("NTP request started."), 0);
    world.Run(0.2f);
    EXPECT_EQ(Count("NTP request started."), 1);
    ASSERT_TRUE(TickUntil([&] { return clock().DateSynchronized; }));
    EXPECT_EQ(Count("NTP request started."), 1);
    // The answer may already have come in during the last frames of that run.
    EXPECT_NEAR(TimeUtil::Diff(TimeUtil::Now(), TimeUtil::ToLocal(server.answerTime)), 0.0f, 0.25f);
}

TEST_F(NtpClockTest, TheCountryChoosesTheServerList) {
    struct Case {
        engine::Locale locale;
        std::size_t servers;
        const char* first;
    };
    const Case cases[] = {{{"zh", "CN"}, 9, "1.cn.pool.ntp.org"},
                          {{"zh", "TW"}, 8, "time.google.com"},
                          {{"en", "US"}, 8, "time.google.com"}};
    for (const Case& c : cases) {
        engine::World fresh;
        TimeUtil::SetTimeZone("UTC");
        application.SetDeviceLocale(c.locale);
        DeviceUtil::SetPlatform(&platform);  // forget the country read before
        NtpDateTime& fresh_clock = NtpDateTime::instance();
        fresh_clock.application = &application;
        application.SetNetworkReachable(false);  // the list only, no asking the world
        fresh_clock.Init();
        ASSERT_EQ(fresh_clock.ntpServerList.size(), c.servers) << c.locale.country;
        EXPECT_EQ(fresh_clock.ntpServerList.front(), c.first);
        EXPECT_EQ(fresh_clock.curNtpIndex, -1);
    }
}

TEST_F(NtpClockTest, UseServerRefusesAnEmptyHostOrPortZero) {
    EXPECT_THROW(clock().UseServer("", 123), std::invalid_argument);
    EXPECT_THROW(clock().UseServer("127.0.0.1", 0), std::invalid_argument);
    EXPECT_EQ(clock().port, 123);
    EXPECT_EQ(clock().otherServers.size(), 8u);
}
