// A child process killed with SIGKILL at a chosen moment, and everything it wrote to its pipe before that.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace killed_child {

// Runs child(fd) in a new process, which writes what it has done to fd and never returns;
// reads all of it while waiting (so the child never blocks on a full pipe) and kills the
// child delay after ready(received) first holds (after its start without ready). A child
// that ends by itself is a failure of the test.
inline std::string KillAfter(const std::function<void(int fd)>& child, std::chrono::microseconds delay,
                             const std::function<bool(const std::string&)>& ready = {}) {
    using Clock = std::chrono::steady_clock;
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "no pipe";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(5);
    }
    close(fds[1]);
    std::string received;
    bool hungUp = false;
    const auto take = [&] {
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        return got > 0;
    };
    if (ready)
        while (!ready(received) && !hungUp) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0 || !(p.revents & POLLIN)) hungUp = true;
            else take();
        }
    const Clock::time_point deadline = Clock::now() + delay;
    for (Clock::time_point now = Clock::now(); now < deadline && !hungUp; now = Clock::now()) {
        pollfd p{fds[0], POLLIN, 0};
        const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        if (poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) take();
        hungUp = (p.revents & POLLHUP) != 0;
    }
    kill(pid, SIGKILL);
    while (take()) {
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ADD_FAILURE() << "the child ended by itself, status " << status;
    return received;
}

}  // namespace killed_child
