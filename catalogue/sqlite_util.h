// The catalogue's working copy in the data folder: made once from the packaged file, deleted on request.
#pragma once

#include <string>

class SQLiteUtil {
public:
    SQLiteUtil() = delete;

    // The working copy's full path, after making sure it exists: when it is not there yet
    // the packaged file is copied over. A copy that cannot be made leaves nothing behind (an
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
};
