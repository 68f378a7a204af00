// Copying the packaged catalogue into the data folder atomically, with the digest of the copy; checking that digest; removing the copy.
#include "catalogue/sqlite_util.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

// The SHA-256 of a file's bytes as 64 lowercase hex digits; nothing when it cannot be read.
std::optional<std::string> FileDigest(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::array<char, 1 << 16> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (in.gcount() > 0 &&
            EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
            return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return std::nullopt;
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) text += {hex[digest[i] >> 4], hex[digest[i] & 15]};
    return text;
}

std::string ReadRecord(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

// The package as a plain file, or "" with why it cannot be reached in *problem.
fs::path PackagePath(const std::string& location, std::string* problem) {
    if (location.find("://") == std::string::npos) return location;
    // Inside a compressed phone package the file would need the platform's loader; on this
    // desktop only plain files behind a file:// address can be reached.
    if (location.starts_with(kFileScheme)) return engine::FileUrlPath(location);
    *problem = "the packaged file " + location + " cannot be read: only file:// locations can be read here";
    return {};
}

// Copies the package to a neighbour of the working copy, records the copy's digest beside
// it, and renames the copy into place, so that an interrupted copy never passes for a
// working copy (a record left without its copy matches nothing). Returns what went wrong,
// or "".
std::string CopyPackage(const std::string& location, const fs::path& target, const fs::path& record) {
    std::string unreachable;
    const fs::path source = PackagePath(location, &unreachable);
    if (source.empty()) return unreachable;
    std::error_code error;
    if (!fs::exists(source, error)) return "the packaged file " + location + " does not exist";
    if (!fs::is_regular_file(source, error)) return "the packaged file " + location + " is not a file";
    fs::create_directories(target.parent_path(), error);
    if (error) return "the data folder " + target.parent_path().string() + " cannot be made: " + error.message();
    fs::path partial = target;
    partial += ".part";
    fs::path partialRecord = record;
    partialRecord += ".part";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (!error) {
        const std::optional<std::string> digest = FileDigest(partial);
        std::ofstream(partialRecord, std::ios::trunc) << digest.value_or("") << "\n";
        if (!digest) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(partialRecord, record, error);
    if (!error) fs::rename(partial, target, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(partial, error);
        fs::remove(partialRecord, error);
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

std::string SQLiteUtil::GetDigestPath(const std::string& file) { return GetDataFilePath(file) + ".sha256"; }

std::string SQLiteUtil::CheckDataFile(const std::string& file, std::string* error) {
    const fs::path target = GetDataFilePath(file);
    const std::string location = GetPackagedLocation(file);
    std::error_code ignored;
    if (fs::exists(target, ignored)) return target.string();
    const std::string problem = CopyPackage(location, target, GetDigestPath(file));
    if (!problem.empty()) {
        if (error) *error = problem;
        else engine::LogError("SQLiteUtil.CheckDataFile - no working copy of " + file + ": " + problem);
    }
    return target.string();
}

std::string SQLiteUtil::CheckDigest(const std::string& file) {
    const std::string recorded = ReadRecord(GetDigestPath(file));
    if (recorded.empty()) return "has no digest recorded from its copy";
    if (FileDigest(GetDataFilePath(file)) != recorded)
        return "is not what was copied from the package (its SHA-256 is not the one recorded at the copy)";
    return "";
}

bool SQLiteUtil::HasPackage(const std::string& file) {
    std::string unreachable;
    const fs::path package = PackagePath(GetPackagedLocation(file), &unreachable);
    std::error_code ignored;
    return !package.empty() && fs::is_regular_file(package, ignored);
}

std::string SQLiteUtil::GetConnectionString(const std::string& file) { return "URI=file:" + CheckDataFile(file); }

void SQLiteUtil::DeleteDataFile(const std::string& file) {
    engine::Log("SQLiteUtil.DeleteDataFile - before delete: " + file);
    const fs::path target = GetDataFilePath(file);
    std::error_code error;
    fs::remove(GetDigestPath(file), error);
    if (!fs::exists(target, error)) return;
    if (fs::remove(target, error)) {
        engine::Log("SQLiteUtil.DeleteDataFile - after delete: " + file);
    } else {
        engine::LogError("SQLiteUtil.DeleteDataFile - cannot delete " + target.string() + ": " + error.message());
    }
}
