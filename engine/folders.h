// The two folders the game reads and writes files in: packaged assets and the user's data.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the packaged, read-only files lie. Usually a folder, but on a phone it can be a
// location inside the application package ("jar:file://...!/assets"), so it is text, not a
// path. By default $MAKIJAM_ASSETS, else the `assets` folder beside the running program.
std::string AssetsFolder();

// The writable folder that survives between runs. By default $XDG_DATA_HOME/makijam, else
// ~/.local/share/makijam. It may not exist yet: whoever writes first creates it.
std::filesystem::path DataFolder();

// A file of the data folder by its name ("prefs.db"), so that every writer agrees on where
// its file lives.
std::filesystem::path DataFile(std::string_view name);

// The owner (the program's start-up, a test) may place either folder elsewhere; an empty
// value restores the default.
void SetAssetsFolder(std::string folder);
void SetDataFolder(std::filesystem::path folder);

// One running game per data folder: a second copy on the same folder would overwrite the
// first one's progress with what it read at its own start. The lock is an flock on
// "makijam.lock" in the folder (made as needed), held until this object goes or the process
// ends however it ends, with the holder's process id in the file for the message. A folder
// where no lock file can be made or opened is not refused here: nothing can be saved there
// either, and the store says so.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Empty when this process may use the folder; otherwise why not, for the player.
    const std::string& Refusal() const { return refusal_; }

private:
    int fd_ = -1;
    std::string refusal_;
};

}  // namespace engine
