// Every sound the game plays, by the name it plays it by: how each is made and what the manifest says of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/synth.h"

namespace sounds {

// The two audio categories of the game, each with its own volume.
enum class Category { SFX, BGM };

struct SoundRecipe {
    std::string name;   // as played by the game: "SFX_Move", "BGM_Levels"
    Category category;  // BGM loops; SFX plays once
    double loudnessDb;  // target: the loudest 50 ms of an effect, the RMS of a loop
    // The sound, then its variants: the game may pick any of them for a bit of life; all
    // have the same length.
    std::vector<std::function<Buffer()>> renders;

    bool Loop() const { return category == Category::BGM; }
    double CeilingDb() const { return Loop() ? -3.0 : -1.0; }
};

const std::vector<SoundRecipe>& Manifest();

// "SFX_Move.wav" for the sound itself, "SFX_Move_2.wav" for its second file, and so on.
std::string FileName(const SoundRecipe& recipe, std::size_t file);

struct Written {
    const SoundRecipe* recipe;
    std::size_t samples;  // of each file
    int rate;
};

// manifest.json: for every name its files, category, duration in seconds, loop flag and
// sample rate, one line per sound in the manifest's order so changes read well in a diff.
std::string ManifestJson(const std::vector<Written>& sounds);

}  // namespace sounds
