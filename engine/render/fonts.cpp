// The Debian font faces and the per-script fallback order.
#include "engine/render/fonts.h"

#include <set>

#include "engine/localization.h"

namespace engine {
namespace {

// Keeps one table of font faces and one of redirects between names, and turns a requested name
// into a face name. The constructor fills both tables. AddFace and SetRedirect each take the name
// out of the other table, so a name is never in both, and raise generation_. Resolve follows
// redirects to a face name, which Face then looks up.
std::string Weighted(const std::string& name, bool bold) { return bold ? name + " Bold" : name; }

}  // namespace

const char* ScriptTag(Script script) {
    switch (script) {
        case Script::Latin: return "Latn";
        case Script::Cyrillic: return "Cyrl";
        case Script::Thai: return "Thai";
        case Script::Hangul: return "Hang";
        case Script::Kana: return "Kana";
        case Script::Han: return "Hani";
        case Script::Common:
        case Script::Other: break;
    }
    return "Zyyy";
}

FontLibrary::FontLibrary() {
    // One language per face: the fallbacks below name these families.
    for (std::string_view language : {"en", "ja", "ko", "zh-cn", "zh-tw", "th"}) AddLanguageFont(FontFamilyFor(language));
    SetRedirect(std::string(kFontRefHeader), "DejaVu Sans Bold");
    SetRedirect(std::string(kFontRefNormal), "DejaVu Sans");
}

void FontLibrary::AddFace(std::string name, FontFace face) {
    redirects_.erase(name);
    faces_[std::move(name)] = std::move(face);
    ++generation_;
}

FontLibrary::FaceNames FontLibrary::AddLanguageFont(const LanguageFont& font) {
    // The suffix must stay the one Weighted appends, or the bold names from FallbacksFor would
    // miss these faces.
    FaceNames names{font.family, font.family + " Bold"};
    AddFace(names.regular, {font.regular, font.index, false});
    AddFace(names.bold, {font.bold, font.index, true});
    return names;
}

bool FontLibrary::SetRedirect(std::string name, std::string target) {
    // Walks the chain from target before either table changes, so a refused redirect leaves
    // everything as it was. With A redirected to B, asking for B to A visits A, comes back to B,
    // already seen, and returns false.
    std::set<std::string, std::less<>> seen{name};
    for (std::string_view at = target;;) {
        if (!seen.insert(std::string(at)).second) return false;
        auto next = redirects_.find(at);
        if (next == redirects_.end()) break;
        at = next->second;
    }
    faces_.erase(name);
    redirects_[std::move(name)] = std::move(target);
    ++generation_;
    return true;
}

std::string FontLibrary::Resolve(std::string_view name) const {
    // SetRedirect refuses loops, so this walk ends.
    for (;;) {
        if (faces_.count(name)) return std::string(name);
        auto next = redirects_.find(name);
        // A name that leads to no face ends here; the default is returned without checking that it
        // is in faces_.
        if (next == redirects_.end()) return defaultFace_;
        name = next->second;
    }
}

const FontFace* FontLibrary::Face(std::string_view faceName) const {
    auto it = faces_.find(faceName);
    // The pointer is into faces_, so it dangles once SetRedirect is given this name and erases the
    // entry.
    return it == faces_.end() ? nullptr : &it->second;
}

std::vector<std::string> FontLibrary::FallbacksFor(Script script, bool bold) const {
    switch (script) {
        case Script::Thai: return {Weighted("Noto Sans Thai", bold)};
        case Script::Hangul: return {Weighted("Noto Sans CJK KR", bold)};
        case Script::Kana: return {Weighted("Noto Sans CJK JP", bold)};
        // Han alone could be any of the CJK languages; text with kana or hangul around it
        // has its region chosen by the layout before it asks.
        case Script::Han: return {Weighted("Noto Sans CJK SC", bold), Weighted("Noto Sans CJK JP", bold)};
        case Script::Latin:
        case Script::Cyrillic:
        case Script::Common: return {Weighted("DejaVu Sans", bold)};
        case Script::Other: break;
    }
    // Script::Other has no fallback, so callers must cope with an empty list.
    return {};
}

std::vector<std::string> FontLibrary::AllFaces(bool bold) const {
    std::vector<std::string> names;
    for (const auto& [name, face] : faces_)
        if (face.bold == bold) names.push_back(name);
    return names;
}

}  // namespace engine
