// Default locations of the assets and data folders, and the owner's overrides.
#include "engine/folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// A function-local static is built on first use, so the override can be set or read even during
// static initialisation.
std::string& AssetsOverride() {
    static std::string folder;
    return folder;
}

std::filesystem::path& DataOverride() {
    static std::filesystem::path folder;
    return folder;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A string cannot be built from null, so an unset variable reads the same as an empty one and
    // callers test only for empty.
    return value ? value : "";
}

}  // namespace

std::string AssetsFolder() {
    if (!AssetsOverride().empty()) return AssetsOverride();
    if (std::string fromEnvironment = Environment("MAKIJAM_ASSETS"); !fromEnvironment.empty()) return fromEnvironment;
    std::error_code error;
    // The link names the running executable, so the assets are found whatever the working
    // directory; if it cannot be read, the working directory stands in.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return ((error ? std::filesystem::current_path(error) : program.parent_path()) / "assets").string();
}

std::filesystem::path DataFolder() {
    if (!DataOverride().empty()) return DataOverride();
    // A relative XDG_DATA_HOME is invalid by the convention and is ignored.
    if (const std::filesystem::path xdg = Environment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "makijam";
    if (const std::string home = Environment("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "makijam";
    return "makijam";
}

std::filesystem::path DataFile(std::string_view name) { return DataFolder() / name; }

void SetAssetsFolder(std::string folder) { AssetsOverride() = std::move(folder); }
void SetDataFolder(std::filesystem::path folder) { DataOverride() = std::move(folder); }

// Ends in one of three states: lock held with fd_ open, refusal_ set because another holder has
// it, or neither when the file cannot be opened or locked for another reason.
DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / "makijam.lock";
    // There is no O_TRUNC, since the file may hold the id of a running holder. O_CLOEXEC keeps an
    // executed program from inheriting the descriptor and holding the lock on.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder still shares its lock
    if (fd_ < 0) return;
    int locked;
    while ((locked = flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        // Emptied first because a shorter id would leave old digits behind: "99" written over
        // "12345" would leave a stray "45" line. On a read-only descriptor this fails and the lock
        // is kept without an id.
        if (ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t n = pwrite(fd_, pid.data(), pid.size(), 0);
        }
        return;
    }
    // errno still comes from flock here, so no call may be put between.
    if (errno == EWOULDBLOCK) {
        char holder[32] = {};
        const ssize_t got = pread(fd_, holder, sizeof holder - 1, 0);
        // The holder may not have written its id yet; the message then leaves the process out.
        std::string who = got > 0 ? std::string(holder, static_cast<std::size_t>(got)) : "";
        while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
        refusal_ = "another copy of the game" + (who.empty() ? std::string() : " (process " + who + ")") +
                   " is running with the data folder " + folder.string() +
                   "; close it first, or give this one a folder of its own with --data-dir";
    }
    close(fd_);
    // Keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);  // closing lets go of the lock
}

}  // namespace engine
