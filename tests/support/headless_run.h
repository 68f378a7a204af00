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

// Runs program --headless on the script file in the folder dir (where its relative shots and
// dumps land), with its data folder in dir (and extra options) and SDL's dummy audio driver,
// so a test needs no sound device.
inline HeadlessOutcome RunHeadlessFile(const std::string& program, const std::filesystem::path& dir,
                                       const std::filesystem::path& scriptFile, const std::string& extra = "") {
    const std::filesystem::path err = dir / "err.txt";
    const std::string command = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy " + program + " --headless --script '" +
                                scriptFile.string() + "' --data-dir '" + (dir / "data").string() + "' " + extra +
                                " >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

// The same with the script's text, written to a file of dir first.
inline HeadlessOutcome RunHeadless(const std::string& program, const std::filesystem::path& dir,
                                   const std::string& script, const std::string& extra = "") {
    const std::filesystem::path file = dir / "script.txt";
    std::ofstream(file) << script;
    return RunHeadlessFile(program, dir, file, extra);
}
