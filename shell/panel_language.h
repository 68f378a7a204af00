// The language popup: a button for every language of the texts, the mark on the chosen one, and the switch of texts and fonts.
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "kit/popup_base.h"
#include "shell/language_button.h"

// Choosing a language stores it (which switches the texts), points the fonts at it, moves
// the mark and makes every text on screen read itself again.
class PanelLanguage : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    std::vector<engine::Ref<LanguageButton>> btnLanguageList;
    engine::Ref<engine::SceneObject> selectMark;

    // The base Init, the close button (closes at once), every language button with
    // OnClick_Language, then the mark on the stored language.
    void Init(PopupType type) override;
    void OnClick_Language(const std::string& language);
    // The mark becomes a child of the stored language's button, at its centre.
    void UpdateSelectMark();
    // The first button of language, or null.
    LanguageButton* FindLanguageButton(const std::string& language) const;

    static PanelLanguage& Build(engine::SceneObject& parent);
};
