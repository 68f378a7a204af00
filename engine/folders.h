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

}  // namespace engine
