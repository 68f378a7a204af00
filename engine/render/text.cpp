// Text through SDL_ttf and HarfBuzz: each run shaped with its own script and face, composed in straight alpha.
#include "engine/render/text.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/log.h"

namespace engine {
namespace {

// Decodes the code point at text[i] and advances i; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits tell how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A continuation byte in lead position, or anything else, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is malformed too. Skipping a single byte guarantees progress and lets decoding pick up
    // again at the next lead byte.
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. For é, C3 A9, that is 3, and then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// The order of the tests matters: combining accents are taken out before the c < 0x300 catch-all,
// and the Latin ranges before it too, so that what is left there, such as the no-break space, is
// Common. Halfwidth kana from U+FF66 sit just past the fullwidth range counted as Common. A letter
// outside the listed ranges, such as Greek, is Other.
Script ScriptOf(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Script::Latin : Script::Common;
    if (c >= 0x300 && c <= 0x36F) return Script::Common;  // combining accents stay with their letter
    if ((c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)) return c == 0xD7 || c == 0xF7 ? Script::Common : Script::Latin;
    if (c < 0x300) return Script::Common;
    if (c >= 0x400 && c <= 0x52F) return Script::Cyrillic;
    if (c >= 0xE00 && c <= 0xE7F) return Script::Thai;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF)) return Script::Hangul;
    if ((c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
        (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Kana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)) return Script::Han;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF65) ||
        (c >= 0x20A0 && c <= 0x20CF))
        return Script::Common;
    return Script::Other;
}

// Where a paragraph may break, as byte offsets into it (never 0 nor its end): ICU's line break
// rules, which know spaces, ideographs and kana with their no-start and no-end marks, and
// break Thai (written without spaces between words) only between words from its dictionary.
std::vector<std::size_t> LineBreaks(std::string_view paragraph) {
    // The iterator is made once per thread and reused, as it carries the text and position of its
    // current use. If ICU cannot make it, the null is kept, the error is logged once per thread,
    // and paragraphs break only at newlines.
    thread_local const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            LogError(std::string("Line breaking is not available: ") + u_errorName(status));
            made.reset();
        }
        return made;
    }();
    std::vector<std::size_t> breaks;
    if (!breaker || paragraph.empty()) return breaks;
    UErrorCode status = U_ZERO_ERROR;
    // A UTF-8 text's native indexes are its byte offsets, so ICU answers in bytes.
    UText* text = utext_openUTF8(nullptr, paragraph.data(), static_cast<int64_t>(paragraph.size()), &status);
    if (U_FAILURE(status)) return breaks;
    // Setting the text puts the iterator at the start, so the first next() already gives a
    // boundary after 0. Boundaries arrive in rising order, which the binary search in Layout
    // relies on; the last one, the paragraph's end, is filtered out.
    breaker->setText(text, status);
    if (U_SUCCESS(status))
        for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE; at = breaker->next())
            if (at > 0 && static_cast<std::size_t>(at) < paragraph.size()) breaks.push_back(static_cast<std::size_t>(at));
    utext_close(text);
    return breaks;
}

// Gives a byte length, not a trimmed copy. Layout uses it so that blanks at the end of a line
// neither push a word to the next line nor count towards the line's width.
std::size_t TrimmedEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return end;
}

// Straight-alpha "over" of an SDL_ttf surface (ARGB8888, coverage in alpha) into image.
void Composite(Image& image, SDL_Surface* src, int ox, int oy, std::uint8_t alpha) {
    SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        // Pixels falling outside the image are skipped, so glyphs that overhang their measured box
        // are clipped rather than written out of bounds.
        if (dy < 0 || dy >= image.height) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= image.width) continue;
            std::uint32_t s = row[x];
            // The glyph's coverage is scaled by the colour's alpha here, since the surface was
            // rendered with an opaque colour: coverage 200 at alpha 128 gives 100.
            std::uint32_t sa = ((s >> 24) * alpha + 127) / 255;
            if (sa == 0) continue;
            std::uint32_t& d = image.pixels[static_cast<std::size_t>(dy) * image.width + dx];
            std::uint32_t da = d >> 24;
            // Nothing shows through from below in either case, so the source colour is stored
            // unmixed; the general formula would give the same pixel.
            if (da == 0 || sa == 255) {
                d = (sa << 24) | (s & 0xFFFFFF);
                continue;
            }
            // The share of the old pixel that stays visible. Source alpha 128 over an opaque pixel
            // leaves 255 * 127 / 255 = 127, so oa is 255, and white over black becomes (255 * 128
            // + 127) / 255 = 128. As sa is above 0 here, oa is never a zero divisor.
            std::uint32_t rest = da * (255 - sa) / 255;
            std::uint32_t oa = sa + rest;
            auto mix = [&](int shift) {
                std::uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
                return ((sc * sa + dc * rest + oa / 2) / oa) << shift;
            };
            d = (oa << 24) | mix(16) | mix(8) | mix(0);
        }
    }
    SDL_UnlockSurface(src);
}

int PixelSize(const TextStyle& style, float scale) { return std::max(1, static_cast<int>(std::lround(style.size * scale))); }

int EffectPixels(const TextStyle& style, float scale) {
    // Zero without an effect, so margins vanish; with one, at least a pixel, so that a small scale
    // does not make it disappear.
    if (style.effect == TextEffect::None) return 0;
    return std::max(1, static_cast<int>(std::lround(style.effectSize * scale)));
}

}  // namespace

// Runs are byte ranges that cover the text without gaps. Common characters join the run before
// them, and a run that starts with them takes the script of the first real letter: "12 кг" is a
// single Cyrillic run, while "Ok 5 года" splits into "Ok 5 " and "года".
std::vector<ScriptRun> SplitByScript(std::string_view text) {
    std::vector<ScriptRun> runs;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        Script s = ScriptOf(NextCodePoint(text, i));
        if (!runs.empty() && (s == Script::Common || s == runs.back().script || runs.back().script == Script::Common)) {
            if (runs.back().script == Script::Common) runs.back().script = s;
            runs.back().end = i;
        } else {
            runs.push_back({at, i, s});
        }
    }
    // A run still Common here means the text held no letters at all, only digits, spaces or signs;
    // it is treated as Latin.
    for (ScriptRun& run : runs)
        if (run.script == Script::Common) run.script = Script::Latin;
    return runs;
}

// When SDL_ttf does not start, the engine still works as an object: Font returns null, every run
// measures 0 and Rasterize gives a transparent picture.
TextEngine::TextEngine() {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) LogError(std::string("Text is not available: ") + TTF_GetError());
}

TextEngine::~TextEngine() {
    // A face that could not be opened shares the default face's font: close each font once.
    std::set<TTF_Font*> fonts;
    for (auto& [key, font] : open_)
        if (font) fonts.insert(font);
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (TTF_Font* font : fonts) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

// Opens a face at a size and outline width once and keeps it in open_, failures included, until
// the destructor closes it. The returned font is shared and must not be closed by callers. Outline
// width is part of the key because it is a setting of the font object: plain and outlined text
// need separate ones.
TTF_Font* TextEngine::Font(const std::string& face, int pixelSize, int outline) {
    if (!ttfStarted_) return nullptr;
    auto key = std::make_tuple(face, pixelSize, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = nullptr;
    const FontFace* known = fonts_.Face(face);
    if (known && !unusable_.count(face)) {
        font = TTF_OpenFontIndex(known->path.c_str(), pixelSize, known->index);
        if (!font) {
            // Remembered per face, so other sizes of the same face neither retry the file nor log
            // the error again.
            unusable_[face] = true;
            LogError("Cannot open font " + face + " (" + known->path + "): " + TTF_GetError());
        }
    }
    // An unknown or unopenable face borrows the default's font, stored under its own key as well.
    // The recursion stops after one step, because the default face fails this test; if that cannot
    // be opened either, null is stored.
    if (!font && face != fonts_.DefaultFace()) return open_[key] = Font(fonts_.DefaultFace(), pixelSize, outline);
    if (font) {
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    return open_[key] = font;
}

// Picks one face for a whole run: the main face if it shows every character, then the script's
// fallbacks in order, and last whichever face of the same weight shows the most. SplitByFace
// afterwards deals with the characters the choice still lacks.
std::string TextEngine::ChooseFace(const std::string& primary, std::string_view run, Script script, Script hanHint) {
    // Counts the code points of the run that a face can show, to be compared with total. The size
    // 16 is only a vehicle for asking, as which glyphs a face has does not depend on size. Tabs
    // count as shown, so a missing tab glyph never disqualifies a face.
    auto covers = [&](const std::string& face) {
        TTF_Font* font = fonts_.Face(face) ? Font(face, 16) : nullptr;
        if (!font) return std::size_t{0};
        std::size_t shown = 0;
        for (std::size_t i = 0; i < run.size();) {
            char32_t c = NextCodePoint(run, i);
            if (c == '\t' || TTF_GlyphIsProvided32(font, c)) ++shown;
        }
        return shown;
    };
    std::size_t total = 0;
    for (std::size_t i = 0; i < run.size(); ++total) NextCodePoint(run, i);
    if (covers(primary) == total) return primary;
    const FontFace* main = fonts_.Face(primary);
    bool bold = main && main->bold;
    // Ideographs alone do not tell which language they belong to. When the text also holds kana or
    // Hangul, that script's fallbacks go first, so the ideographs match their neighbours; the Han
    // fallbacks still follow.
    std::vector<std::string> order;
    if (script == Script::Han && (hanHint == Script::Kana || hanHint == Script::Hangul))
        order = fonts_.FallbacksFor(hanHint, bold);
    for (std::string& face : fonts_.FallbacksFor(script, bold)) order.push_back(std::move(face));
    for (const std::string& face : order)
        if (covers(face) == total) return face;
    // Nothing made for the script: the face that shows the most of it.
    std::string best = primary;
    std::size_t bestShown = covers(primary);
    // Only a strictly higher count replaces the best so far, so on a tie the main face wins, then
    // the earlier face.
    for (const std::string& face : fonts_.AllFaces(bold))
        if (std::size_t shown = covers(face); shown > bestShown) best = face, bestShown = shown;
    return best;
}

void TextEngine::SplitByFace(std::string_view text, const ScriptRun& run, const std::string& face, const std::string& primary,
                             std::vector<ScriptRun>& runs, std::vector<std::string>& faces) {
    // Characters the run's face lacks (the digits of a Thai run: Noto Sans Thai has none)
    // go to the main face, or to any face that has them.
    TTF_Font* font = Font(face, 16);
    const FontFace* main = fonts_.Face(face);
    bool bold = main && main->bold;
    for (std::size_t i = run.begin; i < run.end;) {
        std::size_t at = i;
        char32_t c = NextCodePoint(text, i);
        std::string chosen = face;
        // Decided character by character: the main face is asked first, then every face of the
        // weight. If none has the glyph, the character stays with the run's face.
        if (font && c != '\t' && !TTF_GlyphIsProvided32(font, c)) {
            std::vector<std::string> order{primary};
            for (std::string& f : fonts_.AllFaces(bold)) order.push_back(std::move(f));
            for (const std::string& f : order) {
                TTF_Font* other = fonts_.Face(f) ? Font(f, 16) : nullptr;
                if (other && TTF_GlyphIsProvided32(other, c)) {
                    chosen = f;
                    break;
                }
            }
        }
        // Neighbouring characters with the same script and face grow one run, so they are shaped
        // together. runs and faces are filled in step: faces[i] belongs to runs[i].
        if (!runs.empty() && runs.back().end == at && runs.back().script == run.script && faces.back() == chosen) {
            runs.back().end = i;
        } else {
            runs.push_back({at, i, run.script});
            faces.push_back(chosen);
        }
    }
}

int TextEngine::MeasureRun(const std::string& face, int pixelSize, Script script, std::string_view text) {
    TTF_Font* font = Font(face, pixelSize);
    if (!font || text.empty()) return 0;
    // The font object is shared by all text of this face and size, so the script is set before
    // each use; otherwise the last caller's would apply.
    TTF_SetFontScriptName(font, ScriptTag(script));
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a view into the middle of a paragraph is not.
    std::string copy(text);
    TTF_SizeUTF8(font, copy.c_str(), &w, &h);
    return w;
}

// Works in output pixels throughout. Each newline-separated paragraph is split into runs by script
// and face, cut into segments at line break opportunities, filled into lines and positioned.
// Measure and Rasterize both start from this result, so the size reported and the size drawn
// agree.
TextLayout TextEngine::Layout(std::string_view text, const TextStyle& style, float scale) {
    TextLayout layout;
    const int px = PixelSize(style, scale);
    const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::floor(style.wrapWidth * scale)) : 0;
    const std::string primary = fonts_.Resolve(style.font);

    // Taken over the whole text, not per paragraph, so a line of ideographs alone follows kana or
    // Hangul found elsewhere in the text. Kana wins over Hangul, whichever comes first.
    Script hanHint = Script::Han;
    for (const ScriptRun& run : SplitByScript(text))
        if (run.script == Script::Kana || (run.script == Script::Hangul && hanHint != Script::Kana)) hanHint = run.script;

    struct Segment {
        std::size_t run;
        std::string_view text;
        bool breakBefore;
    };
    std::size_t paragraphStart = 0;
    int y = 0;
    // The <= matters: empty text, and text ending in a newline, still get a last paragraph, which
    // becomes an empty line with a height.
    while (paragraphStart <= text.size()) {
        std::size_t newline = text.find('\n', paragraphStart);
        std::string_view paragraph = text.substr(paragraphStart, newline == std::string_view::npos ? std::string_view::npos
                                                                                                  : newline - paragraphStart);
        std::vector<ScriptRun> runs;
        std::vector<std::string> faces;
        for (const ScriptRun& run : SplitByScript(paragraph)) {
            std::string face = ChooseFace(primary, paragraph.substr(run.begin, run.end - run.begin), run.script, hanHint);
            SplitByFace(paragraph, run, face, primary, runs, faces);
        }

        // Cut the runs where a line may break.
        std::vector<Segment> segments;
        const std::vector<std::size_t> breaks = LineBreaks(paragraph);
        // True where ICU allows a line to start. A change of script or face also starts a segment,
        // but without a break there, so a word drawn with two faces stays together.
        const auto breaksAt = [&](std::size_t at) { return std::binary_search(breaks.begin(), breaks.end(), at); };
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::size_t segStart = runs[r].begin;
            bool breakBefore = breaksAt(segStart);
            for (std::size_t i = runs[r].begin; i < runs[r].end;) {
                std::size_t at = i;
                NextCodePoint(paragraph, i);
                if (at != runs[r].begin && breaksAt(at)) {
                    segments.push_back({r, paragraph.substr(segStart, at - segStart), breakBefore});
                    segStart = at;
                    breakBefore = true;
                }
            }
            segments.push_back({r, paragraph.substr(segStart, runs[r].end - segStart), breakBefore});
        }

        // Fill lines greedily, a word (segments between opportunities) at a time.
        std::vector<std::vector<Segment>> lines(1);
        int lineWidth = 0;
        for (std::size_t s = 0; s < segments.size();) {
            std::size_t e = s + 1;
            while (e < segments.size() && !segments[e].breakBefore) ++e;
            // word is the full advance and trimmed the same without blanks at the end. With "Hello
            // " 60 wide, "world " 46 and "world" 40, a wrap of 100 keeps both on one line, since
            // 60 + 40 is not above 100.
            int word = 0, trimmed = 0;
            for (std::size_t k = s; k < e; ++k) {
                const Segment& seg = segments[k];
                int w = MeasureRun(faces[seg.run], px, runs[seg.run].script, seg.text);
                trimmed = word + (k + 1 == e ? MeasureRun(faces[seg.run], px, runs[seg.run].script,
                                                          seg.text.substr(0, TrimmedEnd(seg.text)))
                                             : w);
                word += w;
            }
            // A word wider than the wrap width stays whole on a line of its own: an empty line
            // accepts anything, which also prevents endless empty lines.
            if (wrap > 0 && !lines.back().empty() && lineWidth + trimmed > wrap) {
                lines.emplace_back();
                lineWidth = 0;
            }
            for (std::size_t k = s; k < e; ++k) lines.back().push_back(segments[k]);
            lineWidth += word;
            s = e;
        }

        for (const std::vector<Segment>& segs : lines) {
            TextLayout::Line line;
            for (std::size_t k = 0; k < segs.size();) {
                std::size_t e = k + 1;
                while (e < segs.size() && segs[e].run == segs[k].run) ++e;
                // Segments of one run on one line are adjacent in the paragraph, so they are
                // joined back into one piece from the first one's start to the last one's end.
                // Shaping then sees the text whole, not cut at every word.
                std::string_view piece(segs[k].text.data(),
                                       static_cast<std::size_t>(segs[e - 1].text.data() + segs[e - 1].text.size() - segs[k].text.data()));
                std::size_t r = segs[k].run;
                line.runs.push_back({std::string(piece), faces[r], runs[r].script, 0, 0});
                k = e;
            }
            int x = 0;
            for (std::size_t k = 0; k < line.runs.size(); ++k) {
                TextLayout::Run& run = line.runs[k];
                run.x = x;
                // Measured anew on the joined piece, because shaping across words may give a width
                // other than the sum of the segments.
                run.width = MeasureRun(run.face, px, run.script, run.text);
                x += run.width;
                line.width = k + 1 == line.runs.size()
                                 ? run.x + MeasureRun(run.face, px, run.script,
                                                      std::string_view(run.text).substr(0, TrimmedEnd(run.text)))
                                 : x;
            }
            std::vector<std::string> used;
            for (const TextLayout::Run& run : line.runs) used.push_back(run.face);
            // A line without runs takes its height from the main face, so blank lines keep their
            // space.
            if (used.empty()) used.push_back(primary);
            for (const std::string& face : used) {
                if (TTF_Font* font = Font(face, px)) {
                    // The largest ascent on the line becomes the common baseline that Rasterize
                    // sets each face on, so faces of different heights line up.
                    line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                    line.height = std::max(line.height, TTF_FontLineSkip(font));
                }
            }
            line.y = y;
            y += line.height;
            layout.width = std::max(layout.width, line.width);
            layout.lines.push_back(std::move(line));
        }
        if (newline == std::string_view::npos) break;
        paragraphStart = newline + 1;
    }
    layout.height = y;
    // Alignment has to wait until all lines are laid out, as it is relative to the widest line and
    // not to the wrap width. With a width of 100, a centred line of 61 starts at 39 / 2 = 19.
    for (TextLayout::Line& line : layout.lines) {
        int room = layout.width - line.width;
        line.x = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? room / 2 : room;
    }
    return layout;
}

std::pair<float, float> TextEngine::Measure(std::string_view text, const TextStyle& style, float scale) {
    TextLayout layout = Layout(text, style, scale);
    // An outline adds its width on both sides, a shadow only to the right and below: effectSize 2
    // at scale 1.5 is 3 pixels, so 6 or 3 in each direction. Rasterize uses the same margins, and
    // the two must stay equal. Dividing by scale brings the result back to logical units, so scale
    // must not be 0.
    int margin = EffectPixels(style, scale) * (style.effect == TextEffect::Outline ? 2 : 1);
    return {(layout.width + margin) / scale, (layout.height + margin) / scale};
}

Image TextEngine::Rasterize(std::string_view text, const TextStyle& style, float scale) {
    TextLayout layout = Layout(text, style, scale);
    const int px = PixelSize(style, scale);
    const int effect = EffectPixels(style, scale);
    const bool outline = style.effect == TextEffect::Outline;
    const int margin = outline ? effect * 2 : effect;
    Image image;
    image.width = std::max(1, layout.width + margin);
    image.height = std::max(1, layout.height + margin);
    image.logicalWidth = image.width / scale;
    image.logicalHeight = image.height / scale;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);

    // The main text sits one outline width in from the edge, or at the edge above its shadow.
    const int mainOffset = outline ? effect : 0;
    auto pass = [&](Color color, int outlineWidth, int offset) {
        // Glyphs are rendered opaque and Composite applies the colour's alpha, so it counts once
        // only.
        SDL_Color opaque{color.r, color.g, color.b, 255};
        for (const TextLayout::Line& line : layout.lines) {
            for (const TextLayout::Run& run : line.runs) {
                TTF_Font* font = Font(run.face, px, outlineWidth);
                if (!font || run.text.empty()) continue;
                TTF_SetFontScriptName(font, ScriptTag(run.script));
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), opaque);
                if (!glyphs) continue;
                int x = line.x + run.x + offset - outlineWidth;
                // line.ascent minus the face's own ascent lowers smaller faces to the shared
                // baseline. An outlined glyph surface extends outlineWidth further on each side,
                // hence the subtraction: with an outline of 2 it lands at 0 and the main text at
                // 2. The ascent comes from the plain font so that both passes use the same
                // baseline.
                int y = line.y + line.ascent - TTF_FontAscent(Font(run.face, px)) + offset - outlineWidth;
                Composite(image, glyphs, x, y, color.a);
                SDL_FreeSurface(glyphs);
            }
        }
    };
    // The effect is drawn first so that the main text covers it. The shadow is the plain glyphs
    // again, moved right and down by the effect size.
    if (style.effect == TextEffect::Outline) pass(style.effectColor, effect, mainOffset);
    if (style.effect == TextEffect::Shadow) pass(style.effectColor, 0, effect);
    pass(style.color, 0, mainOffset);
    return image;
}

}  // namespace engine
