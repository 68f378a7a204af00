// Every sound the game plays, by the name it plays it by: how each is made and what the manifest says of it.
#include "tools/sounds/manifest.h"

#include <cstdio>

#include "tools/sounds/effects.h"
#include "tools/sounds/music.h"

namespace sounds {

namespace {

// Effects sit a few decibels above the music, so a tock is heard over any loop at equal
// volume settings; taps and clicks, heard often, sit lower still.
constexpr double kEffect = -16, kQuiet = -20, kFrequent = -22, kMusic = -21;

// Only the style function's address is captured, so building the manifest composes no music; the
// work happens when the recipe's render is called. The Style that style() returns is a temporary
// that lives until ComposeLoop has returned, long enough for the composer, which keeps only a
// reference to it.
std::function<Buffer()> Loop(Style (*style)()) {
    return [style] { return ComposeLoop(style()); };
}

// The renders are stored here as callables and none is run. Their order within a recipe decides
// the file names: the four of SFX_Move become SFX_Move.wav, SFX_Move_2.wav, SFX_Move_3.wav and
// SFX_Move_4.wav, so reordering them swaps the contents of files whose names stay the same.
std::vector<SoundRecipe> Build() {
    using C = Category;
    return {
        {"SFX_Move", C::SFX, kFrequent,
         {[] { return BlockTock(0); }, [] { return BlockTock(1); }, [] { return BlockTock(2); },
          [] { return BlockTock(3); }}},
        {"SFX_Exit", C::SFX, kEffect, {ExitSwish}},
        {"SFX_Coin", C::SFX, kEffect, {CoinChime}},
        {"SFX_UI_HintAppear", C::SFX, kQuiet, {RewardAppear}},
        {"SFX_UI_HintCollect", C::SFX, kQuiet, {RewardCollect}},
        {"SFX_SpinClick", C::SFX, kFrequent, {WheelClick}},
        {"SFX_SpinReward", C::SFX, kEffect, {WheelPrize}},
        {"SFX_Clear", C::SFX, kEffect, {ClearFanfare}},
        {"SFX_Star_1", C::SFX, kEffect, {[] { return StarSparkle(1); }}},
        {"SFX_Star_2", C::SFX, kEffect, {[] { return StarSparkle(2); }}},
        {"SFX_Star_3", C::SFX, kEffect, {[] { return StarSparkle(3); }}},
        {"SFX_Perfect", C::SFX, kEffect, {PerfectFlourish}},
        {"SFX_LevelUp", C::SFX, kEffect, {LevelUpJingle}},
        {"SFX_UI_Button", C::SFX, kFrequent, {ButtonTap}},
        {"SFX_UI_PopupOpen", C::SFX, kQuiet, {[] { return PopupWhoosh(true); }}},
        {"SFX_UI_PopupClose", C::SFX, kQuiet, {[] { return PopupWhoosh(false); }}},
        {"SFX_UI_Locked", C::SFX, kQuiet, {LockedBonk}},
        {"BGM_Levels", C::BGM, kMusic, {Loop(LevelsMusic)}},
        {"BGM_Daily", C::BGM, kMusic, {Loop(DailyMusic)}},
        {"BGM_Hard", C::BGM, kMusic, {Loop(HardMusic)}},
        {"BGM_Halloween", C::BGM, kMusic, {Loop(HalloweenMusic)}},
        {"BGM_Christmas", C::BGM, kMusic, {Loop(ChristmasMusic)}},
        {"BGM_City_Europe", C::BGM, kMusic, {Loop(CityEuropeMusic)}},
        {"BGM_City_Asia", C::BGM, kMusic, {Loop(CityAsiaMusic)}},
        {"BGM_City_Sunny", C::BGM, kMusic, {Loop(CitySunnyMusic)}},
    };
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its recipes, such as
// Written::recipe, stay valid.
const std::vector<SoundRecipe>& Manifest() {
    static const std::vector<SoundRecipe> manifest = Build();
    return manifest;
}

// The index counts from 0 but the suffix from 2: index 1 gives "_2". It is not checked against the
// number of renders.
std::string FileName(const SoundRecipe& recipe, std::size_t file) {
    return file == 0 ? recipe.name + ".wav" : recipe.name + "_" + std::to_string(file + 1) + ".wav";
}

// Names go into the JSON unescaped, so a recipe's name must hold no quotes, backslashes or control
// characters. An empty list still gives a valid document with an empty "sounds" object.
std::string ManifestJson(const std::vector<Written>& sounds) {
    std::string json = "{\n  \"sounds\": {\n";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SoundRecipe& recipe = *sounds[i].recipe;
        char duration[32];
        // The cast keeps the division from being an integer one: 11025 samples at 22050 Hz give
        // 0.5000, not 0.
        std::snprintf(duration, sizeof duration, "%.4f", static_cast<double>(sounds[i].samples) / sounds[i].rate);
        json += "    \"" + recipe.name + "\": {\"file\": \"" + FileName(recipe, 0) + "\", ";
        // A sound with a single render gets no "variants" key at all; otherwise the list starts at
        // 1, because file 0 already stands under "file".
        if (recipe.renders.size() > 1) {
            json += "\"variants\": [";
            for (std::size_t f = 1; f < recipe.renders.size(); ++f)
                json += (f > 1 ? ", \"" : "\"") + FileName(recipe, f) + "\"";
            json += "], ";
        }
        json += std::string("\"category\": \"") + (recipe.category == Category::BGM ? "BGM" : "SFX") + "\", ";
        json += std::string("\"duration\": ") + duration + ", \"loop\": " + (recipe.Loop() ? "true" : "false") +
                ", \"sample_rate\": " + std::to_string(sounds[i].rate) + "}";
        // JSON allows no comma after the last entry.
        json += i + 1 < sounds.size() ? ",\n" : "\n";
    }
    return json + "  }\n}\n";
}

}  // namespace sounds
