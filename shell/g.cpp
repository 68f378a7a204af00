// The run's start-up settings and the font switch per interface language.
#include "shell/g.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render/fonts.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/style.h"

namespace {

// State kept per world rather than in file statics. SetupFonts writes fontLanguage and ApplyFonts
// reads it back, so a drawing surface made after the choice still gets the right fonts. engineSet
// makes InitEngineSetting a one-time step.
struct GSlot {
    G::Flags flags;
    bool engineSet = false;
    std::string fontLanguage;  // "" until SetupFonts
};

GSlot& Slot() { return engine::World::Current().Slot<GSlot>(); }

// The face each local font draws with. The "_no" fonts carry Chinese, Vietnamese and
// Russian: Noto Sans CJK writes all three, in the Traditional region's forms for "zh-tw".
struct Faces {
    const char* header;
    const char* normal;
};
// The suffix alone does not settle the face: "no" is shared by four languages, so the full code is
// needed to pick out "zh-tw".
Faces FacesOf(std::string_view suffix, std::string_view language) {
    if (suffix == "ko") return {"Noto Sans CJK KR Bold", "Noto Sans CJK KR"};
    if (suffix == "ja") return {"Noto Sans CJK JP Bold", "Noto Sans CJK JP"};
    if (suffix == "th") return {"Noto Sans Thai Bold", "Noto Sans Thai"};
    if (suffix == "no")
        return language == "zh-tw" ? Faces{"Noto Sans CJK TC Bold", "Noto Sans CJK TC"}
                                   : Faces{"Noto Sans CJK SC Bold", "Noto Sans CJK SC"};
    return {"DejaVu Sans Bold", "DejaVu Sans"};
}

// Codes are matched whole, so "zh-cn" gives "no", while "en", or a bare "zh", falls through to
// "latin".
std::string_view SuffixOf(std::string_view language) {
    if (language == "ko") return "ko";
    if (language == "zh-cn" || language == "zh-tw" || language == "vi" || language == "ru") return "no";
    if (language == "ja") return "ja";
    if (language == "th") return "th";
    return "latin";
}

}  // namespace

G::Flags& G::flags() { return Slot().flags; }

void G::InitEngineSetting() {
    GSlot& slot = Slot();
    if (slot.engineSet) return;
    slot.engineSet = true;
    const engine::Screen& screen = engine::World::Current().GetScreen();
    // The width test keeps the division from running on zero. The comparison is strict: 1080 x
    // 2160 gives exactly 2.0 and stays false, 1080 x 2220 gives about 2.06 and sets the flag.
    slot.flags.isGalaxyS8 =
        screen.WindowWidth() > 0 && static_cast<float>(screen.WindowHeight()) / static_cast<float>(screen.WindowWidth()) > 2.0f;
}

G::LocalFonts G::FontsFor(std::string_view language) {
    const std::string suffix(SuffixOf(language));
    return {"Fonts/Local/Font_Header_" + suffix, "Fonts/Local/Font_Normal_" + suffix};
}

void G::SetupFonts(const std::string& language) {
    engine::Log("SetupFonts: " + language);
    Slot().fontLanguage = language;
    // With no canvas yet only the language is stored; ApplyFonts has to be called for the canvas
    // once it exists.
    if (engine::Canvas* canvas = engine::WidgetLayer::For(engine::World::Current()).GetCanvas()) ApplyFonts(canvas->Text().Fonts());
}

void G::ApplyFonts(engine::FontLibrary& fonts) {
    const std::string& language = Slot().fontLanguage;
    if (language.empty()) return;
    const std::string_view suffix = SuffixOf(language);
    const LocalFonts local = FontsFor(language);
    const Faces faces = FacesOf(suffix, language);
    // Two hops for each font. For "ja" the header reference leads to "Fonts/Local/Font_Header_ja",
    // which leads to "Noto Sans CJK JP Bold". Text that names the local font directly therefore
    // resolves too.
    fonts.SetRedirect(local.header, faces.header);
    fonts.SetRedirect(local.normal, faces.normal);
    fonts.SetRedirect(std::string(engine::kFontRefHeader), local.header);
    fonts.SetRedirect(std::string(engine::kFontRefNormal), local.normal);
}

std::string G::FontLanguage() { return Slot().fontLanguage; }

void G::RefreshTexts() {
    for (LocalizedLabel* label : engine::World::Current().FindComponents<LocalizedLabel>(false)) label->Refresh();
}
