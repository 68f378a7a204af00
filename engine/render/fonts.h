// Named font faces, the run-time redirects of font references, and the face for each script.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LanguageFont;

// The scripts the game's languages are written in. Common covers spaces, digits and
// punctuation, which take the script of the text around them.
enum class Script { Common, Latin, Cyrillic, Thai, Hangul, Kana, Han, Other };

// The OpenType script tag HarfBuzz shapes a run with ("Latn", "Thai", ...).
const char* ScriptTag(Script script);

// One face of a font file (a .ttc holds several; Noto Sans CJK keeps JP, KR, SC, TC in one).
struct FontFace {
    std::string path;
    int index = 0;
    bool bold = false;
};

// The two references every label names; what they draw with is decided at run time, for
// example per interface language.
inline constexpr std::string_view kFontRefHeader = "Fonts/FontRef_Header";
inline constexpr std::string_view kFontRefNormal = "Fonts/FontRef_Normal";

// A name is either a face or a redirect to another name; redirects may chain (a reference
// to a language font to a face). A name that leads nowhere resolves to the default face, so
// a mistyped font draws text rather than nothing.
class FontLibrary {
public:
    // Knows the faces of every language's font (FontFamilyFor: DejaVu Sans, Noto Sans CJK
    // JP, KR, SC, TC, Noto Sans Thai, each also with " Bold"); headers draw with DejaVu Sans
    // Bold and body text with DejaVu Sans until redirected.
    FontLibrary();

    void AddFace(std::string name, FontFace face);
    // Adds a language font's two faces under its family name and the family name plus
    // " Bold", and gives those names, ready to be redirected to.
    struct FaceNames {
        std::string regular;
        std::string bold;
    };
    FaceNames AddLanguageFont(const LanguageFont& font);
    // Points name at target (a face or another redirect); replacing an earlier redirect is
    // the usual way to swap fonts. A redirect that would loop is refused (false).
    bool SetRedirect(std::string name, std::string target);

    // The face name that name leads to.
    std::string Resolve(std::string_view name) const;
    // Null for a name that is not a face.
    const FontFace* Face(std::string_view faceName) const;

    // The faces tried, in order, for text of script that the main face cannot show,
    // matching the main face's weight.
    std::vector<std::string> FallbacksFor(Script script, bool bold) const;
    // Every face of the weight, for text that no script fallback covers.
    std::vector<std::string> AllFaces(bool bold) const;

    const std::string& DefaultFace() const { return defaultFace_; }
    // Bumped by every change, so caches of resolved text can tell they are stale.
    unsigned Generation() const { return generation_; }

private:
    std::map<std::string, FontFace, std::less<>> faces_;
    std::map<std::string, std::string, std::less<>> redirects_;
    std::string defaultFace_ = "DejaVu Sans";
    unsigned generation_ = 0;
};

}  // namespace engine
