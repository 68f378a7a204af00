// One entry of the language list: the language's own name, in its own script and font, as a button.
#pragma once

#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"

class LanguageButton : public engine::Component {
public:
    std::string language;  // a language code; empty until set
    engine::Ref<engine::Button> btnLanguage;
    std::function<void(const std::string&)> onClick = [](const std::string&) {};

    // Keeps onClick and binds the button to run it with this button's language.
    void Init(std::function<void(const std::string&)> onClick);
    const std::string& GetLanguage() const { return language; }

    // The localisation key of a language's own name ("MJ_LANG_ZH_TW" for "zh-tw").
    static std::string NameKey(const std::string& language);
    // The face that writes a language's name ("Noto Sans CJK TC Bold" for "zh-tw"), so each
    // name shows in its own script whatever the interface language is.
    static std::string NameFace(const std::string& language);

    static LanguageButton& Build(engine::SceneObject& parent, const std::string& language, float x, float y, float width);
};
