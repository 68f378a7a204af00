// The network clock against a real NTP server: chronyd serving its own clock at stratum 8 on loopback, when installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "time/ntp_clock_fixture.h"
#include "time/ntp_test_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string FindChronyd() {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/local/sbin";  // not on every user's PATH
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, end - start)) / "chronyd";
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// chronyd in the foreground (-d), never touching the system clock (-x), as whoever runs
// the test (-U skips its check for root, -u keeps it from switching to its own user),
// answering on 127.0.0.1 only, with every file in a folder of its own.
class Chronyd {
public:
    Chronyd(const std::string& binary, std::uint16_t port) {
        folder_ = fs::temp_directory_path() / ("makijam-chrony-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const fs::path conf = folder_ / "chrony.conf";
        std::ofstream(conf) << "port " << port << "\n"
                            << "bindaddress 127.0.0.1\n"
                            << "allow 127.0.0.1\n"
                            << "local stratum 8\n"
                            << "cmdport 0\n"
                            << "bindcmdaddress /\n"
                            << "pidfile " << (folder_ / "chronyd.pid").string() << "\n";
        const passwd* me = getpwuid(geteuid());
        const std::string user = me ? me->pw_name : "root";
        const std::string log = (folder_ / "chronyd.log").string();
        const std::vector<std::string> args = {binary, "-f", conf.string(), "-d", "-x", "-U", "-u", user, "-L", "0"};
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, binary.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Chronyd() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Whether it is still running; when not, what it said on its way out.
    bool Running(std::string* said) {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = -1;
        std::ifstream in(folder_ / "chronyd.log");
        *said = std::string(std::istreambuf_iterator<char>(in), {});
        return false;
    }

private:
    fs::path folder_;
    pid_t pid_ = -1;
};

}  // namespace

TEST_F(NtpClockTest, SynchronisesWithChronyOnLoopback) {
    const std::string binary = FindChronyd();
    if (binary.empty()) GTEST_SKIP() << "chronyd is not installed (Debian package chrony): no real NTP server to ask";
    const std::uint16_t port = FreeUdpPort();
    Chronyd chronyd(binary, port);

    // chronyd needs a moment before it answers: the clock's retry loop asks again every
    // 3 seconds of the (virtual) clock, so give it a few servers' worth of tries.
    clock().UseServer("127.0.0.1", port);
    clock().otherServers = std::vector<std::string>(20, "127.0.0.1");
    clock().receiveTimeoutMs = 250;
    clock().Init();
    std::string said;
    const bool synced = TickUntil(
        [&] { return clock().DateSynchronized || clock().curNtpIndex == -1 || !chronyd.Running(&said); }, 20.0);
    if (!clock().DateSynchronized && !said.empty()) GTEST_SKIP() << "chronyd would not run here: " << said;
    ASSERT_TRUE(synced && clock().DateSynchronized) << ::testing::PrintToString(warnings);

    // chronyd tells the machine's own time, which the virtual device clock (2024) is not.
    const auto machine = TimeUtil::ToLocal(floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
    EXPECT_LT(std::abs(TimeUtil::Diff(TimeUtil::Now(), machine)), 5.0f);
    EXPECT_EQ(clock().ReceivedNtpData()[1], 8) << "stratum";
    EXPECT_EQ(Count("NTP response received."), 1);
}
