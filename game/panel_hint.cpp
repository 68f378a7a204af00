// The hint popup's two layouts, its coin purchase and its video offer.
#include "game/panel_hint.h"

#include <fmt/format.h>

#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

constexpr float kCardHeight = 1160;  // the body, three rows and cancel
constexpr float kRowHeight = UiStyle::kButtonHeight + UiStyle::kSpacing;
constexpr float kWideButton = 620;
constexpr const char* kPlacement = "hint";

void Place(engine::Button& b, float y) { b.Object().SetLocalPosition({0, y, 0}); }

// An icon at the left end of a wide button, before its caption.
void AddIcon(engine::Button& b, const char* picture) {
    engine::SceneObject& icon = *b.Object().CreateChild("imgIcon");
    icon.SetLocalPosition({-kWideButton / 2 + 70, 4, 0});
    auto& sprite = icon.AddComponent<engine::Sprite>();
    sprite.picture = picture;
    sprite.width = sprite.height = 72;
    sprite.depth = 3;
    // The caption takes the rest of the pill, right of the icon.
    if (auto* caption = b.Object().GetComponentInChildren<engine::Label>()) {
        constexpr float kIconRoom = 140;
        caption->Object().SetLocalPosition({kIconRoom / 2, caption->Object().LocalPosition().y, 0});
        caption->width = kWideButton - 40 - kIconRoom;
    }
}

}  // namespace

void PanelHint::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelHint> self(this);
    auto hook = [self](const engine::Ref<engine::Button>& b, void (PanelHint::*click)()) {
        if (engine::Button* button = b.Get())
            button->onClick = [self, click] {
                if (self) ((*self).*click)();
            };
    };
    hook(btnOK, &PanelHint::OnClick_OK);
    hook(btnCancel, &PanelHint::OnClick_Cancel);
    hook(btnShop, &PanelHint::OnClick_Shop);
    hook(normalRewardButton, &PanelHint::OnClick_AD);
    hook(noHintRewardButton, &PanelHint::OnClick_AD);
    for (const auto& b : btnCoinOnList) hook(b, &PanelHint::OnClick_Coin);
    for (const auto& b : btnCoinOffList)
        if (engine::Button* button = b.Get()) button->SetEnabled(false);
}

void PanelHint::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PopupBase::Open(std::move(finishOpening), std::move(closed));
    EventBus::Subscribe(this, &PanelHint::OnGameEvent);
    Refresh();
    offerCheck_.Stop();
    offerCheck_ = GetWorld()->Steps().Start(
        [](PanelHint* panel) -> engine::Routine {
            while (true) {
                panel->CheckOffers();
                co_await engine::WaitForSeconds{OFFER_CHECK};
            }
        }(this),
        &Object(), engine::StepLife::UntilDisabled);
}

void PanelHint::Close(bool tween) {
    offerCheck_.Stop();
    if (Marlo::EventBusSystem::EventBusInternal::IsExistInstance()) EventBus::Unsubscribe(this, &PanelHint::OnGameEvent);
    PopupBase::Close(tween);
}

void PanelHint::Set(std::function<void()> ok, std::function<void()> reward) {
    onClickOk = ok ? std::move(ok) : [] {};
    onReward = reward ? std::move(reward) : [] {};
    Refresh();
}

void PanelHint::Refresh() {
    // Layouts first: a label shown again takes its key's text, and the price goes in after.
    const bool stored = UserStorage::Hint() >= 1;
    if (engine::SceneObject* m = modeNormal.Get()) m->SetActive(stored);
    if (engine::SceneObject* m = modeNoHint.Get()) m->SetActive(!stored);
    // Without a shop to open the button would lead nowhere: it stays, disabled.
    if (engine::Button* shop = btnShop.Get())
        shop->SetEnabled(popupControl && popupControl->popups[static_cast<int>(PopupType::shop)]);
    const bool affordable = UserStorage::Coin() >= HINT_PRICE;
    for (const auto& b : btnCoinOnList)
        if (engine::Button* button = b.Get()) {
            button->Object().SetActive(affordable);
            if (auto* caption = button->Object().GetComponentInChildren<engine::Label>())
                caption->text = fmt::format(fmt::runtime(UiStyle::Text("MJ_HINT_BUY")), HINT_PRICE);
        }
    for (const auto& b : btnCoinOffList)
        if (engine::Button* button = b.Get()) {
            button->Object().SetActive(!affordable);
            if (auto* caption = button->Object().GetComponentInChildren<engine::Label>())
                caption->text = fmt::format(fmt::runtime(UiStyle::Text("MJ_HINT_BUY")), HINT_PRICE);
        }
    if (engine::Label* l = lblCoin.Get()) l->text = std::to_string(UserStorage::Coin());
    CheckOffers();
}

void PanelHint::CheckOffers() {
    const bool available = HeyzapControl::instance().IsRewardVideoAvailable();
    for (auto* b : {normalRewardButton.Get(), noHintRewardButton.Get()})
        if (b) b->SetEnabled(available);
}

void PanelHint::CloseNow() {
    if (popupControl) popupControl->Close(popupType, false);
}

void PanelHint::OnClick_OK() {
    CloseNow();
    onClickOk();
}

void PanelHint::OnClick_Coin() {
    // The hint is shown only once its price is kept.
    if (!Wallet::Spend(Wallet::Kind::coin, HINT_PRICE, Wallet::Reason::buyHint)) return Refresh();
    CloseNow();
    onReward();
}

void PanelHint::OnClick_AD() {
    EventBus::Dispatch(GameEventType::CLICK_AD, std::string(kPlacement));
    engine::Ref<PanelHint> self(this);
    HeyzapControl::instance().ShowRewardVideo([self] {
        EventBus::Dispatch(GameEventType::AD_END, std::string(kPlacement));
        if (!self) return;
        const std::function<void()> reward = self->onReward;
        self->CloseNow();
        reward();
    });
}

void PanelHint::OnClick_Shop() {
    if (popupControl && popupControl->popups[static_cast<int>(PopupType::shop)]) popupControl->Open(PopupType::shop);
}

void PanelHint::OnClick_Cancel() { CloseNow(); }

void PanelHint::OnGameEvent(GameEventType e, const EventParam&) {
    if (e == GameEventType::ChangeHintCount || e == GameEventType::ChangeCoinCount) Refresh();
}

PanelHint& PanelHint::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelHint");
    const UiStyle::Card made = UiStyle::MakeCard(object, {.titleKey = "MJ_HINT_TITLE"});
    engine::SceneObject& card = *made.card;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    const float top = kCardHeight / 2 - UiStyle::kCardPadding;
    if (engine::SceneObject* title = card.FindChild("lblTitle"))
        title->SetLocalPosition({0, top - UiStyle::kTitleHeight / 2, 0});

    // The bulb over the card's top edge, and the coins the user holds on that edge's right,
    // clear of the title however long it is.
    engine::SceneObject& bulb = *card.CreateChild("imgHint");
    bulb.SetLocalPosition({0, kCardHeight / 2 + 10, 0});
    auto& bulbPicture = bulb.AddComponent<engine::Sprite>();
    bulbPicture.picture = "art/game/icons/hint.svg";
    bulbPicture.width = bulbPicture.height = 150;
    bulbPicture.depth = 3;
    engine::SceneObject& coinBack = *card.CreateChild("imgCoinBack");
    coinBack.SetLocalPosition({UiStyle::kCardWidth / 2 - 120, kCardHeight / 2 + 12, 0});
    auto& pill = coinBack.AddComponent<FilledRect>();
    pill.width = 190;
    pill.height = 76;
    pill.radius = 38;
    pill.depth = 1;
    pill.SetColor(UiStyle::kRice);
    engine::SceneObject& coins = *card.CreateChild("imgCoin");
    coins.SetLocalPosition({UiStyle::kCardWidth / 2 - 170, kCardHeight / 2 + 12, 0});
    auto& coinPicture = coins.AddComponent<engine::Sprite>();
    coinPicture.picture = "art/game/icons/coin.svg";
    coinPicture.width = coinPicture.height = 64;
    coinPicture.depth = 2;
    engine::SceneObject& coinCount = *coins.CreateChild("lblCoin");
    coinCount.SetLocalPosition({70, 0, 0});
    engine::Label& coinLabel = UiStyle::AddLabel(coinCount, "0", UiStyle::kFontHeader, 40, 120, 60);
    coinLabel.depth = 2;

    PanelHint& panel = object.AddComponent<PanelHint>();
    panel.lblCoin = &coinLabel;
    const float bodyY = top - UiStyle::kTitleHeight - UiStyle::kSpacing - 80;
    float y = bodyY - 80 - UiStyle::kSpacing - UiStyle::kButtonHeight / 2;

    auto layout = [&](const char* name, const char* bodyKey, bool stored) -> engine::SceneObject& {
        engine::SceneObject& mode = *card.CreateChild(name);
        engine::SceneObject& body = *mode.CreateChild("lblBody");
        body.SetLocalPosition({0, bodyY, 0});
        engine::Label& text = UiStyle::AddText(body, bodyKey, UiStyle::kFontNormal, UiStyle::kBodySize,
                                               UiStyle::kCardWidth - 2 * UiStyle::kCardPadding, 160);
        text.wrapWidth = UiStyle::kCardWidth - 2 * UiStyle::kCardPadding;
        text.depth = 1;
        float row = y;
        if (stored) {
            engine::Button& ok = UiStyle::AddButton(mode, "btnOK", "MJ_HINT_USE", kWideButton);
            Place(ok, row);
            panel.btnOK = &ok;
            row -= kRowHeight;
        }
        engine::Button& buy = UiStyle::AddButton(mode, "btnCoinOn", "MJ_HINT_BUY", kWideButton);
        engine::Button& buyOff = UiStyle::AddButton(mode, "btnCoinOff", "MJ_HINT_BUY", kWideButton, true);
        Place(buy, row);
        Place(buyOff, row);
        AddIcon(buy, "art/game/icons/coin.svg");
        AddIcon(buyOff, "art/game/icons/coin.svg");
        panel.btnCoinOnList.emplace_back(&buy);
        panel.btnCoinOffList.emplace_back(&buyOff);
        row -= kRowHeight;
        engine::Button& video = UiStyle::AddButton(mode, "btnFree", "MJ_BTN_FREE", kWideButton);
        Place(video, row);
        AddIcon(video, "art/game/icons/hint.svg");
        (stored ? panel.normalRewardButton : panel.noHintRewardButton) = &video;
        row -= kRowHeight;
        if (!stored) {
            engine::Button& shop = UiStyle::AddButton(mode, "btnShop", "MJ_SHOP_TITLE", kWideButton);
            Place(shop, row);
            panel.btnShop = &shop;
        }
        return mode;
    };
    panel.modeNormal = &layout("modeNormal", "MJ_HINT_DESC", true);
    panel.modeNoHint = &layout("modeNoHint", "MJ_HINT_DESC_EMPTY", false);

    engine::Button& cancel = UiStyle::AddButton(card, "btnCancel", "MJ_BTN_CANCEL", kWideButton, true);
    Place(cancel, -kCardHeight / 2 + UiStyle::kCardPadding + UiStyle::kButtonHeight / 2);
    panel.btnCancel = &cancel;
    return panel;
}
