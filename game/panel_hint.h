// The hint popup: spend a stored hint, buy one with coins, or watch a video for one; another layout when none is stored.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/popup_base.h"

// The layout is modeNormal while a hint is stored, else modeNoHint; each has its own
// coin button (enabled, or its inactive look below 50 coins) and its own video offer. The
// video grants only in the ad service's completion callback.
class PanelHint : public PopupBase {
public:
    static constexpr int HINT_PRICE = 50;
    // How often a video offer asks whether it can be shown.
    static constexpr float OFFER_CHECK = 0.5f;

    engine::Ref<engine::Button> btnCancel, btnOK, btnShop;
    std::vector<engine::Ref<engine::Button>> btnCoinOnList, btnCoinOffList;
    engine::Ref<engine::Button> normalRewardButton, noHintRewardButton;
    engine::Ref<engine::SceneObject> modeNormal, modeNoHint;
    engine::Ref<engine::Label> lblCoin;
    std::function<void()> onClickOk = [] {};
    std::function<void()> onReward = [] {};

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Close(bool tween) override;
    // Keeps the callbacks and lays the popup out for the stored hints and coins.
    void Set(std::function<void()> onClickOk, std::function<void()> onReward);
    void Refresh();

    void OnClick_OK();
    void OnClick_Coin();
    void OnClick_AD();
    void OnClick_Shop();
    void OnClick_Cancel();

    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);

    static PanelHint& Build(engine::SceneObject& parent);

private:
    void CheckOffers();
    void CloseNow();
    engine::StepHandle offerCheck_;
};
