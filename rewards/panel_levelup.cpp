// The level-opened popup's emblem and name and its look.
#include "rewards/panel_levelup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio.h"
#include "kit/easing_util.h"
#include "kit/button_binding.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "rewards/reward_rays.h"

namespace {

constexpr float kCardHeight = 980;

}  // namespace

void PanelLevelup::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelLevelup> self(this);
    BindClick(btnClose, self, &PanelLevelup::OnClick_Close);
}

void PanelLevelup::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PopupBase::Open(std::move(finishOpening), std::move(closed));
    if (services.audio) services.audio->PlayEffect(sound);
}

void PanelLevelup::Set(int level) {
    if (level < 0 || level >= static_cast<int>(levelNames.size()))
        throw std::out_of_range(fmt::format("the level-up popup has no level {} (0 ... {})", level, levelNames.size() - 1));
    if (engine::Label* l = lblDesc.Get()) l->text = UiStyle::Text(levelNames[static_cast<std::size_t>(level)]);
    for (std::size_t i = 0; i < levelImages.size(); ++i)
        if (engine::Sprite* image = levelImages[i].Get()) image->Object().SetActive(static_cast<int>(i) == level);
    // The emblem swells in each time.
    if (engine::Sprite* first = levelImages.empty() ? nullptr : levelImages.front().Get())
        if (engine::SceneObject* group = first->Object().Parent())
            if (auto* pop = group->GetComponent<engine::ScaleTween>()) {
                pop->ResetToBeginning();
                pop->PlayForward();
            }
}

void PanelLevelup::OnClick_Close() {
    if (PopupControl* control = popupControl.Get())
        control->Close(popupType, true);
    else
        Close(true);
}

PanelLevelup& PanelLevelup::Build(engine::SceneObject& parent, const ClearPanelServices& services) {
    engine::SceneObject& object = *parent.CreateChild("PanelLevelup");
    const UiStyle::Card made =
        UiStyle::MakeCard(object, {.titleKey = "MJ_LEVELUP_TITLE", .buttons = {{.name = "btnClose", .key = "MJ_BTN_OK"}}});
    engine::SceneObject& card = *made.card;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    const float top = kCardHeight / 2;
    const float inner = UiStyle::kCardWidth - 2 * UiStyle::kCardPadding;

    PanelLevelup& panel = object.AddComponent<PanelLevelup>();
    panel.services = services;
    if (made.title) made.title->Object().SetLocalPosition({0, top - UiStyle::kCardPadding - UiStyle::kTitleHeight / 2, 0});

    // The new level's emblem, swelling in with a glow turning slowly behind it.
    AddRays(card, "imgGlow", {0, 40, 0}, 560, -360, 24);
    engine::SceneObject& emblems = *card.CreateChild("levelImages");
    emblems.SetLocalPosition({0, 40, 0});
    auto& pop = emblems.AddComponent<engine::ScaleTween>();
    pop.from = {0.3f, 0.3f, 1};
    pop.to = {1, 1, 1};
    pop.delay = UiStyle::kPopupOpen;
    pop.duration = 0.45f;
    pop.easing = EasingUtil::BackOut;
    for (int level = 0; level < 5; ++level) {
        engine::SceneObject& image = *emblems.CreateChild(fmt::format("imgLevel{}", level));
        auto& sprite = image.AddComponent<engine::Sprite>();
        sprite.picture = fmt::format("art/rewards/level_{}.svg", level);
        sprite.width = sprite.height = 380;
        sprite.depth = 2;
        image.SetActive(false);
        panel.levelImages.emplace_back(&sprite);
    }

    engine::SceneObject& name = *card.CreateChild("lblDesc");
    name.SetLocalPosition({0, -215, 0});
    panel.lblDesc = &UiStyle::AddLabel(name, "", UiStyle::kFontHeader, 64, inner, 100);
    panel.lblDesc->depth = 3;
    panel.lblDesc->shrinkToFit = true;
    panel.lblDesc->SetColor({0xD7, 0x26, 0x3D, 255});

    engine::Button& close = *made.buttons.front();
    close.Object().SetLocalPosition({0, -top + UiStyle::kCardPadding + UiStyle::kButtonHeight / 2, 0});
    panel.btnClose = &close;
    return panel;
}
