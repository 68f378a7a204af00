// The catalogue's working copy in the data folder: made once from the packaged file with its digest, deleted on request.
#pragma once

#include <string>

class SQLiteUtil {
public:
    SQLiteUtil() = delete;

    // The working copy's full path, after making sure it exists: when it is not there yet
    // the packaged file is copied over, and the SHA-256 of the copy recorded beside it. A copy that cannot be made leaves nothing behind (an
    // empty stand-in would hide a good package for ever); the path is returned all the same
    // and *error, or the error log when error is null, says what went wrong.
    static std::string CheckDataFile(const std::string& file, std::string* error = nullptr);

    // "URI=file:" and the working copy's path.
    static std::string GetConnectionString(const std::string& file);

    // Removes the working copy, so that the next CheckDataFile copies the package afresh.
    static void DeleteDataFile(const std::string& file);

    // Where the working copy lives and where its package lies; neither needs to exist.
    static std::string GetDataFilePath(const std::string& file);
    static std::string GetPackagedLocation(const std::string& file);
    // The working copy's digest record: the SHA-256 of its bytes at the copy, in hex.
    static std::string GetDigestPath(const std::string& file);
    // "" when the working copy still has the bytes it was copied with; otherwise what is
    // wrong, completing "the working copy <path> ...": no record (a copy made before records
    // were kept), or other bytes (a hand edit, a damaged disk).
    static std::string CheckDigest(const std::string& file);
    // Whether the package can be read here, so that a copy can be made afresh.
    static bool HasPackage(const std::string& file);
};
