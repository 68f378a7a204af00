// The language popup's list, its mark and the language switch.
#include "shell/panel_language.h"

#include "engine/localization.h"
#include "engine/widgets/sprite.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "shell/g.h"
#include "storage/user_storage.h"

namespace {

constexpr int kColumns = 2;
constexpr float kRowGap = 24;
constexpr const char* kSelectMarkPicture = "art/menu/select_mark.svg";

}  // namespace

void PanelLanguage::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelLanguage> self(this);
    if (engine::Button* close = btnClose.Get())
        close->onClick = [self] {
            if (self && self->popupControl) self->popupControl->Close(PopupType::language, false);
        };
    for (const auto& button : btnLanguageList)
        if (LanguageButton* b = button.Get())
            b->Init([self](const std::string& language) {
                if (self) self->OnClick_Language(language);
            });
    UpdateSelectMark();
}

void PanelLanguage::OnClick_Language(const std::string& language) {
    UserStorage::Language(language);
    G::SetupFonts(language);
    UpdateSelectMark();
    G::RefreshTexts();
}

void PanelLanguage::UpdateSelectMark() {
    engine::SceneObject* mark = selectMark.Get();
    LanguageButton* button = FindLanguageButton(UserStorage::Language());
    if (!mark || !button) return;
    mark->SetParent(&button->Object(), false);
    mark->SetLocalPosition({0, 0, 0});
}

LanguageButton* PanelLanguage::FindLanguageButton(const std::string& language) const {
    for (const auto& button : btnLanguageList)
        if (LanguageButton* b = button.Get(); b && b->language == language) return b;
    return nullptr;
}

PanelLanguage& PanelLanguage::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelLanguage");
    const UiStyle::Card made = UiStyle::MakeCard(object, {.titleKey = "MJ_SETTINGS_LANGUAGE"});
    engine::SceneObject& card = *made.card;
    PanelLanguage& panel = object.AddComponent<PanelLanguage>();

    const auto languages = engine::Localization::KnownLanguages();
    const int rows = (static_cast<int>(languages.size()) + kColumns - 1) / kColumns;
    const float inner = UiStyle::kCardWidth - 2 * UiStyle::kCardPadding;
    const float cell = (inner - UiStyle::kSpacing) / kColumns;
    const float height = 2 * UiStyle::kCardPadding + UiStyle::kTitleHeight + UiStyle::kSpacing +
                         rows * (UiStyle::kButtonHeight + kRowGap) + UiStyle::kSpacing + UiStyle::kButtonHeight;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = height;
    float y = height / 2 - UiStyle::kCardPadding;
    if (engine::SceneObject* title = card.FindChild("lblTitle")) title->SetLocalPosition({0, y - UiStyle::kTitleHeight / 2, 0});
    y -= UiStyle::kTitleHeight + UiStyle::kSpacing;

    for (std::size_t i = 0; i < languages.size(); ++i) {
        const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
        const float x = -inner / 2 + cell / 2 + column * (cell + UiStyle::kSpacing);
        const float cy = y - UiStyle::kButtonHeight / 2 - row * (UiStyle::kButtonHeight + kRowGap);
        panel.btnLanguageList.emplace_back(&LanguageButton::Build(card, std::string(languages[i]), x, cy, cell));
    }
    y -= rows * (UiStyle::kButtonHeight + kRowGap) + UiStyle::kSpacing;

    engine::Button& close = UiStyle::AddButton(card, "btnClose", "MJ_BTN_CLOSE", inner);
    close.Object().SetLocalPosition({0, y - UiStyle::kButtonHeight / 2, 0});
    panel.btnClose = &close;

    engine::SceneObject& mark = *card.CreateChild("selectMark");
    auto& ring = mark.AddComponent<engine::Sprite>();
    ring.picture = kSelectMarkPicture;
    ring.width = cell + 16;
    ring.height = UiStyle::kButtonHeight + 16;
    ring.depth = 3;
    panel.selectMark = &mark;
    return panel;
}
