// The character selection popup's card, its list of tiles and its opening and closing.
#include "rewards/panel_player_select.h"

#include <fmt/format.h>

#include "engine/collider.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "kit/custom_wrap_content.h"
#include "kit/button_binding.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "storage/user_storage.h"

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

namespace {

constexpr float kCardWidth = 980;
constexpr float kCardHeight = 1660;
constexpr float kListWidth = 900;
constexpr float kListHeight = 1150;
constexpr float kListCentreY = -20;
constexpr float kRowPitch = 322;
constexpr float kColumnPitch = 298;
constexpr float kTileWidth = 272;
constexpr float kTileHeight = 296;

}  // namespace

void PanelPlayerSelect::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelPlayerSelect> self(this);
    BindClick(btnClose, self, &PanelPlayerSelect::OnClick_Close);
    if (PlayerScrollView* list = scrollView.Get()) {
        list->playerInfos = playerInfos;
        list->onLockedTap = [self](int id) {
            if (self && self->onLockedTap) self->onLockedTap(id);
        };
        list->Init();
    }
}

void PanelPlayerSelect::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PopupBase::Open(std::move(finishOpening), std::move(closed));
    if (!subscribed_) {
        EventBus::Subscribe(this, &PanelPlayerSelect::OnGameEvent);
        EventBus::Subscribe(this, &PanelPlayerSelect::OnGameEvent_NoParam);
        subscribed_ = true;
    }
    if (PlayerScrollView* list = scrollView.Get()) {
        list->BeginChoice();
        list->SetDatas();
    }
    UpdateCount();
}

void PanelPlayerSelect::Close(bool tween) {
    if (subscribed_ && Marlo::EventBusSystem::EventBusInternal::IsExistInstance()) {
        EventBus::Unsubscribe(this, &PanelPlayerSelect::OnGameEvent);
        EventBus::Unsubscribe(this, &PanelPlayerSelect::OnGameEvent_NoParam);
    }
    subscribed_ = false;
    // The choice counts as soon as the list is closed, so the board behind shows the new
    // character while the card shrinks; the rows go back to the pool once it is gone.
    if (PlayerScrollView* list = scrollView.Get()) list->StoreChoice();
    onClose = [list = scrollView, closed = std::move(onClose)] {
        if (PlayerScrollView* l = list.Get()) l->Clear();
        if (closed) closed();
    };
    PopupBase::Close(tween);
}

void PanelPlayerSelect::OnClick_Close() {
    if (PopupControl* control = popupControl.Get())
        control->Close(popupType, true);
    else
        Close(true);
}

std::pair<int, int> PanelPlayerSelect::GetOwnedCount() const {
    int owned = 0, all = 0;
    if (!playerInfos) return {0, 0};
    for (int id : playerInfos->GetPlayerIdListForSelectOrder()) {
        if (id == PlayerInfos::kRandomId) continue;
        ++all;
        if (PlayerInfos::HasPlayer(id)) ++owned;
    }
    return {owned, all};
}

void PanelPlayerSelect::UpdateCount() {
    const auto [owned, all] = GetOwnedCount();
    if (engine::Label* l = lblCount.Get()) l->text = fmt::format("{0} / {1}", owned, all);
}

void PanelPlayerSelect::OnGameEvent(GameEventType e, const EventParam&) {
    if (e == GameEventType::GetMyPlayer) UpdateCount();
}

void PanelPlayerSelect::OnGameEvent_NoParam(GameEventType e) {
    if (e != GameEventType::ChangePlayer) return;
    if (PlayerScrollView* list = scrollView.Get()) list->TakeChoice(UserStorage::CurPlayer());
}

PanelPlayerSelect& PanelPlayerSelect::Build(engine::SceneObject& parent, const PlayerInfos& playerInfos) {
    engine::SceneObject& object = *parent.CreateChild("PanelPlayerSelect");
    const UiStyle::Card made = UiStyle::MakeCard(
        object, {.titleKey = "MJ_CHAR_TITLE", .buttons = {{.name = "btnClose", .key = "MJ_BTN_CLOSE"}}, .width = kCardWidth});
    engine::SceneObject& card = *made.card;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    const float top = kCardHeight / 2;
    PanelPlayerSelect& panel = object.AddComponent<PanelPlayerSelect>();
    panel.playerInfos = &playerInfos;
    if (made.title) made.title->Object().SetLocalPosition({0, top - UiStyle::kCardPadding - UiStyle::kTitleHeight / 2, 0});

    // How many are owned, on a rice pill under the title with the first sushi beside it.
    const float countY = top - UiStyle::kCardPadding - UiStyle::kTitleHeight - 44;
    engine::SceneObject& pill = *card.CreateChild("imgCountPill");
    pill.SetLocalPosition({0, countY, 0});
    auto& pillFace = pill.AddComponent<FilledRect>();
    pillFace.width = 300;
    pillFace.height = 76;
    pillFace.radius = 38;
    pillFace.depth = 1;
    pillFace.SetColor(UiStyle::kRiceShade);
    ShowPlayerLook(UiStyle::AddPicture(card, "imgCountPlayer", {-88, countY + 2, 0}, "", 100, 50, 2), nullptr, 0);
    engine::SceneObject& count = *card.CreateChild("lblCount");
    count.SetLocalPosition({40, countY, 0});
    panel.lblCount = &UiStyle::AddLabel(count, "", UiStyle::kFontHeader, 46, 170, 70);
    panel.lblCount->depth = 2;

    // The list: a clipping window that scrolls, its rows below the window's top edge.
    const ScrollWindow window = MakeScrollWindow(card, "PlayerScrollView", "PlayerListArea", kListCentreY, kListWidth, kListHeight, kRowPitch);
    engine::ScrollView& view = *window.view;
    CustomWrapContent& wrap = *window.wrap;

    engine::SceneObject& owner = *card.CreateChild("PlayerList");
    PlayerScrollView& list = owner.AddComponent<PlayerScrollView>();
    list.scrollView = &view;
    list.wrapContent = &wrap;
    // As many rows as the window calls for, made at start-up rather than on the first opening.
    list.itemPoolSize = static_cast<int>(kListHeight / kRowPitch) + 4;
    list.itemPrefab = [](engine::SceneObject& parentOfRow) -> ScrollViewItemBase& {
        engine::SceneObject& row = *parentOfRow.CreateChild("row");
        auto& item = row.AddComponent<PlayerScrollViewItem>();
        // An unseen box of the row's full pitch keeps the list's bounds whole rows.
        auto& box = row.CreateChild("imgRowBox")->AddComponent<FilledRect>();
        box.width = kListWidth;
        box.height = kRowPitch;
        box.SetAlpha(0);
        for (int i = 0; i < PlayerScrollView::PLAYER_COUNT_PER_VIEW; ++i) {
            PlayerSelectButton& b = PlayerSelectButton::Build(row, kTileWidth, kTileHeight);
            b.Object().SetLocalPosition({(static_cast<float>(i) - 1) * kColumnPitch, 0, 0});
            item.playerSelectButtons.push_back(&b);
        }
        return item;
    };
    // A thin bar at the window's right edge shows where the list stands.
    engine::Sprite& track = UiStyle::AddPicture(card, "scrollBar", {kListWidth / 2 + 14, kListCentreY, 0}, "art/progress_track.svg",
                                                20, kListHeight - 60, 3);
    track.border = engine::Insets{10, 10, 10, 10};
    engine::Sprite& thumb = UiStyle::AddPicture(track.Object(), "imgThumb", {0, 0, 0}, "art/progress_fill.svg", 20, 200, 4);
    thumb.border = engine::Insets{10, 10, 10, 10};
    auto& bar = track.Object().AddComponent<engine::ScrollBar>();
    bar.background = &track;
    bar.foreground = &thumb;
    bar.vertical = true;
    bar.barSize = 0.2f;
    list.scrollbar = &bar;
    panel.scrollView = &list;

    engine::Button& close = *made.buttons.front();
    close.Object().SetLocalPosition({0, -top + UiStyle::kCardPadding + UiStyle::kButtonHeight / 2, 0});
    // The rows scrolled past the window's bottom edge still lie under the button, hidden:
    // its own panel over the list's makes the button the one a finger finds there.
    close.Object().AddComponent<engine::Panel>().depth = 3;
    panel.btnClose = &close;
    return panel;
}
