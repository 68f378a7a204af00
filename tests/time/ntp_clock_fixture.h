// A fresh world on a virtual clock with the network clock, the log captured and the device's locale fixed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/desktop_device_platform.h"
#include "platform/device_util.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

class NtpClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        application.SetDeviceLocale(engine::Locale{"en", "US"});
        DeviceUtil::SetPlatform(&platform);
        previousSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Debug) (level == engine::LogLevel::Info ? lines : warnings).emplace_back(line);
        });
        TimeUtil::SetTimeZone("Asia/Seoul");
        clock().application = &application;
        // Long enough for a loaded machine's loopback answer; only a silent server waits it out.
        clock().receiveTimeoutMs = 1000;
    }
    void TearDown() override {
        engine::SetLogSink(previousSink);
        DeviceUtil::SetPlatform(nullptr);
        TimeUtil::SetTimeZone("");
    }

    NtpDateTime& clock() { return NtpDateTime::instance(); }

    // Frames until done holds, sleeping a little between them so that the worker's real
    // time passes too; false when it still does not hold after wall seconds.
    template <class F>
    bool TickUntil(F done, double wall = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }

    engine::World world;  // virtual clock from 2024-01-01 00:00 UTC
    engine::Application application;
    DesktopDevicePlatform platform{&application};
    std::vector<std::string> lines;     // the log's information lines
    std::vector<std::string> warnings;  // and the rest
    engine::LogSink previousSink;
};
