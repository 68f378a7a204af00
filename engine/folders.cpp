// Default locations of the assets and data folders, and the owner's overrides.
#include "engine/folders.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace engine {
namespace {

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
    return value ? value : "";
}

}  // namespace

std::string AssetsFolder() {
    if (!AssetsOverride().empty()) return AssetsOverride();
    if (std::string fromEnvironment = Environment("MAKIJAM_ASSETS"); !fromEnvironment.empty()) return fromEnvironment;
    std::error_code error;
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

}  // namespace engine
