// Text layout and rasterisation: runs by script, a face per run with fallback, wrapping, outline and shadow.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/fonts.h"
#include "engine/render/image.h"

struct _TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextEffect { None, Outline, Shadow };

// Sizes are in logical units (the 1080 x 1920 screen): size is the font's pixel size there.
struct TextStyle {
    std::string font = std::string(kFontRefNormal);
    float size = 40;
    Color color{0x3B, 0x2A, 0x1A, 255};
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0;  // 0: lines break only at '\n'
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 160};
    float effectSize = 3;  // outline width, or the shadow's offset down and to the right

    bool operator==(const TextStyle&) const = default;
};

// A stretch of text of one script, by byte offsets into the string it came from.
struct ScriptRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    Script script = Script::Common;
};

// Splits UTF-8 text into runs of one script each; spaces, digits and punctuation join the
// run before them (or, at the start, the one after). Malformed bytes count as Other.
std::vector<ScriptRun> SplitByScript(std::string_view text);

// Everything in pixels of the output the layout was made for.
struct TextLayout {
    struct Run {
        std::string text;
        std::string face;
        Script script = Script::Common;
        int x = 0;  // from the line's start
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int x = 0;  // from the block's left edge, after alignment
        int y = 0;  // top of the line
        int width = 0;
        int ascent = 0;
        int height = 0;
    };
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    FontLibrary& Fonts() { return fonts_; }
    const FontLibrary& Fonts() const { return fonts_; }

    // scale: output pixels per logical unit.
    TextLayout Layout(std::string_view text, const TextStyle& style, float scale);
    // The text's size on the logical screen (with the effect's margin).
    std::pair<float, float> Measure(std::string_view text, const TextStyle& style, float scale = 1);
    // The text drawn into a transparent image; logicalWidth/Height say the size it covers.
    Image Rasterize(std::string_view text, const TextStyle& style, float scale);

    // Faces that could not be opened are logged once and replaced by the default face.
    _TTF_Font* Font(const std::string& face, int pixelSize, int outline = 0);

private:
    std::string ChooseFace(const std::string& primary, std::string_view run, Script script, Script hanHint);
    void SplitByFace(std::string_view text, const ScriptRun& run, const std::string& face, const std::string& primary,
                     std::vector<ScriptRun>& runs, std::vector<std::string>& faces);
    int MeasureRun(const std::string& face, int pixelSize, Script script, std::string_view text);

    FontLibrary fonts_;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> open_;
    std::map<std::string, bool> unusable_;
    bool ttfStarted_ = false;
};

}  // namespace engine
