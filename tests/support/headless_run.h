// Running makijam headless from a test: a script into a file of the test's folder, the exit status and standard error back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

struct HeadlessOutcome {
    int status;       // the exit status, -1 when the program did not exit normally
    std::string err;  // what it wrote on standard error
};

// Runs program --headless on script with its data folder in dir (and extra options), with
// SDL's dummy audio driver, so a test needs no sound device.
inline HeadlessOutcome RunHeadless(const std::string& program, const std::filesystem::path& dir,
                                   const std::string& script, const std::string& extra = "") {
    const std::filesystem::path file = dir / "script.txt", err = dir / "err.txt";
    std::ofstream(file) << script;
    const std::string command = "SDL_AUDIODRIVER=dummy " + program + " --headless --script '" + file.string() +
                                "' --data-dir '" + (dir / "data").string() + "' " + extra + " >/dev/null 2>'" +
                                err.string() + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}
