// The retry confirmation's three ways out.
#include "rewards/panel_retry_confirm.h"

#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/button_binding.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "rewards/reward_ad_button.h"

using Marlo::EventBusSystem::EventBus;

namespace {

constexpr float kCardHeight = 1060;
constexpr float kWide = 620;

}  // namespace

void PanelRetryConfirm::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelRetryConfirm> self(this);
    BindClick(btnOK, self, &PanelRetryConfirm::OnClick_OK);
    BindClick(btnClose, self, &PanelRetryConfirm::OnClick_Close);
    // Shown with the hint look: the offer is the same kind of help.
    if (RewardAdButton* offer = btnMoveMinus.Get())
        offer->Init(PuzzleRewardType::Hint, [self](PuzzleRewardType) {
            if (self) self->OnClick_AD();
        });
}

void PanelRetryConfirm::Close(bool tween) {
    onRetry = [] {};
    PopupBase::Close(tween);
}

void PanelRetryConfirm::CloseNow() {
    if (popupControl && popupControl->IsOpen(popupType))
        popupControl->Close(popupType, false);
    else
        Close(false);
}

void PanelRetryConfirm::OnClick_OK() {
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("Retry"));
    EventBus::Dispatch(GameEventType::TryRetry);
    const std::function<void()> retry = onRetry;
    retry();
    CloseNow();
}

void PanelRetryConfirm::OnClick_AD() {
    EventBus::Dispatch(GameEventType::CLICK_AD, std::string(PLACEMENT));
    engine::Ref<PanelRetryConfirm> self(this);
    HeyzapControl::instance().ShowRewardVideo([self] {
        EventBus::Dispatch(GameEventType::AD_END, std::string(PLACEMENT));
        if (PanelRetryConfirm* panel = self.Get()) {
            const std::function<void()> retry = panel->onRetry;
            retry();
            panel->CloseNow();
        }
        EventBus::Dispatch(GameEventType::TryMoveReward);
    });
}

void PanelRetryConfirm::OnClick_Close() { CloseNow(); }

PanelRetryConfirm& PanelRetryConfirm::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelRetryConfirm");
    const UiStyle::Card made = UiStyle::MakeCard(object, {.titleKey = "MJ_RETRY_TITLE", .bodyKey = "MJ_RETRY_DESC", .bodyHeight = 200});
    engine::SceneObject& card = *made.card;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    const float top = kCardHeight / 2 - UiStyle::kCardPadding;
    if (made.title) made.title->Object().SetLocalPosition({0, top - UiStyle::kTitleHeight / 2, 0});
    const float bodyY = top - UiStyle::kTitleHeight - UiStyle::kSpacing - 100;
    if (made.body) made.body->Object().SetLocalPosition({0, bodyY, 0});

    PanelRetryConfirm& panel = object.AddComponent<PanelRetryConfirm>();
    float row = bodyY - 100 - UiStyle::kSpacing - UiStyle::kButtonHeight / 2;
    engine::Button& ok = UiStyle::AddButton(card, "btnOK", "MJ_GAME_RETRY", kWide);
    ok.Object().SetLocalPosition({0, row, 0});
    panel.btnOK = &ok;
    row -= UiStyle::kButtonHeight + UiStyle::kSpacing;
    RewardAdButton& offer = RewardAdButton::Build(card, "btnMoveMinus",
                                                  {.width = kWide, .hintKey = "MJ_RETRY_FEWER_MOVES", .coinKey = "MJ_RETRY_FEWER_MOVES"});
    offer.Object().SetLocalPosition({0, row, 0});
    panel.btnMoveMinus = &offer;
    engine::Button& close = UiStyle::AddButton(card, "btnClose", "MJ_BTN_CANCEL", kWide, true);
    close.Object().SetLocalPosition({0, -kCardHeight / 2 + UiStyle::kCardPadding + UiStyle::kButtonHeight / 2, 0});
    panel.btnClose = &close;
    return panel;
}
