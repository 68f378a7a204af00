// Start-up settings of the whole run: the engine's frame settings, the screen's shape and the interface fonts of a language.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class FontLibrary;
}

// Class-wide values live in the current world, like every other static of the game.
//
// Fonts: every label names one of two references, "Fonts/FontRef_Header" and
// "Fonts/FontRef_Normal". SetupFonts points them at the language's own fonts
// ("Fonts/Local/Font_Header_ja", ...), and each of those leads to an installed face that
// writes that language well. The choice is kept in the world and applied to every drawing
// surface: the one the widget layer draws into now, and any made later (ApplyFonts).
class G {
public:
    G() = delete;

    struct Flags {
        bool isFirstLoaded = true;
        bool isInited = false;
        bool isPaused = false;
        bool isIphoneX = false;
        bool isIpad = false;
        bool isGalaxyS8 = false;
    };
    static Flags& flags();

    // The frame rate the engine runs at; the frame loop paces itself to it.
    static constexpr int TARGET_FRAME_RATE = 60;

    // Once per run; later calls do nothing. The desktop engine already runs at the target
    // frame rate without waiting for vertical sync; what is left is the screen's shape:
    // isGalaxyS8 when the window is more than twice as tall as it is wide.
    static void InitEngineSetting();

    // Redirects both font references to the language's fonts (the code goes to the log).
    static void SetupFonts(const std::string& language);
    // The local font names a language uses, as the table gives them.
    struct LocalFonts {
        std::string header;
        std::string normal;
    };
    static LocalFonts FontsFor(std::string_view language);
    // Puts the current choice into a drawing surface's library; without a SetupFonts yet,
    // the library keeps its own defaults.
    static void ApplyFonts(engine::FontLibrary& fonts);
    // The language SetupFonts was last called with, or "" before.
    static std::string FontLanguage();

    // Every label of a localisation key that is shown now reads its text again (after a
    // language change; labels shown later read theirs when they appear).
    static void RefreshTexts();
};
