// Copying the packaged catalogue into the data folder, atomically, and removing that copy.
#include "catalogue/sqlite_util.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

// Copies the package to a neighbour of the working copy and renames it into place, so that
// an interrupted copy never passes for a working copy. Returns what went wrong, or "".
std::string CopyPackage(const std::string& location, const fs::path& target) {
    fs::path source = location;
    if (location.find("://") != std::string::npos) {
        // Inside a compressed phone package the file would need the platform's loader; on
        // this desktop only plain files behind a file:// address can be reached.
        if (!location.starts_with(kFileScheme))
            return "the packaged file " + location + " cannot be read: only file:// locations can be read here";
        source = engine::FileUrlPath(location);
    }
    std::error_code error;
    if (!fs::exists(source, error)) return "the packaged file " + location + " does not exist";
    if (!fs::is_regular_file(source, error)) return "the packaged file " + location + " is not a file";
    fs::create_directories(target.parent_path(), error);
    if (error) return "the data folder " + target.parent_path().string() + " cannot be made: " + error.message();
    fs::path partial = target;
    partial += ".part";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(partial, target, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(partial, error);
        return "the packaged file " + location + " cannot be copied to " + target.string() + ": " + why;
    }
    return "";
}

}  // namespace

std::string SQLiteUtil::GetDataFilePath(const std::string& file) { return (engine::DataFolder() / file).string(); }

std::string SQLiteUtil::GetPackagedLocation(const std::string& file) {
    const std::string folder = engine::AssetsFolder();
    if (folder.find("://") != std::string::npos) return folder.ends_with('/') ? folder + file : folder + "/" + file;
    return (fs::path(folder) / file).string();
}

std::string SQLiteUtil::CheckDataFile(const std::string& file, std::string* error) {
    const fs::path target = GetDataFilePath(file);
    std::error_code ignored;
    if (fs::exists(target, ignored)) return target.string();
    const std::string problem = CopyPackage(GetPackagedLocation(file), target);
    if (!problem.empty()) {
        if (error) *error = problem;
        else engine::LogError("SQLiteUtil.CheckDataFile - no working copy of " + file + ": " + problem);
    }
    return target.string();
}

std::string SQLiteUtil::GetConnectionString(const std::string& file) { return "URI=file:" + CheckDataFile(file); }

void SQLiteUtil::DeleteDataFile(const std::string& file) {
    engine::Log("SQLiteUtil.DeleteDataFile - before delete: " + file);
    const fs::path target = GetDataFilePath(file);
    std::error_code error;
    if (!fs::exists(target, error)) return;
    if (fs::remove(target, error)) {
        engine::Log("SQLiteUtil.DeleteDataFile - after delete: " + file);
    } else {
        engine::LogError("SQLiteUtil.DeleteDataFile - cannot delete " + target.string() + ": " + error.message());
    }
}
