// The language list's button.
#include "shell/language_button.h"

#include <cctype>

#include "engine/localization.h"
#include "kit/style.h"

void LanguageButton::Init(std::function<void(const std::string&)> handler) {
    onClick = handler ? std::move(handler) : [](const std::string&) {};
    if (engine::Button* b = btnLanguage.Get())
        b->onClick = [self = engine::Ref<LanguageButton>(this)] {
            if (self) self->onClick(self->language);
        };
}

std::string LanguageButton::NameKey(const std::string& language) {
    std::string key = "MJ_LANG_";
    for (char c : language) key += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string LanguageButton::NameFace(const std::string& language) {
    return engine::FontFamilyFor(language).family + " Bold";
}

LanguageButton& LanguageButton::Build(engine::SceneObject& parent, const std::string& language, float x, float y, float width) {
    engine::Button& button = UiStyle::AddButton(parent, "btnLanguage_" + language, NameKey(language), width, true);
    button.Object().SetLocalPosition({x, y, 0});
    if (engine::SceneObject* text = button.Object().FindChild("lblbtnLanguage_" + language))
        if (auto* label = text->GetComponent<engine::Label>()) label->font = NameFace(language);
    auto& entry = button.Object().AddComponent<LanguageButton>();
    entry.language = language;
    entry.btnLanguage = &button;
    return entry;
}
