// The reward stage's entry banner.
#include "rewards/panel_reward_stage_enter.h"

#include "engine/tween.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "kit/easing_util.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "kit/tween_act.h"

namespace {

constexpr float kSlideIn = 0.35f;
constexpr float kHold = 1.3f;
constexpr float kSlideOut = 0.3f;
constexpr float kOffScreen = 1200;

}  // namespace

void PanelRewardStageEnter::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PopupBase::Open(std::move(finishOpening), std::move(closed));
    TweenAct* act = hintStageEnterAct.Get();
    engine::Ref<PanelRewardStageEnter> self(this);
    auto done = [self] {
        PanelRewardStageEnter* panel = self.Get();
        if (!panel) return;
        if (panel->popupControl && panel->popupControl->IsOpen(panel->popupType))
            panel->popupControl->Close(panel->popupType, false);
        else
            panel->Close(false);
    };
    if (!act) return done();
    act->Play(done);
}

float PanelRewardStageEnter::ActDuration() const {
    const TweenAct* act = hintStageEnterAct.Get();
    const engine::Tween* longest = act ? act->Longest() : nullptr;
    return longest ? longest->TotalTime() : 0;
}

PanelRewardStageEnter& PanelRewardStageEnter::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelRewardStageEnter");
    // No dimmed screen: the banner crosses the board, which stays in view.
    engine::SceneObject& actRoot = *object.CreateChild("hintStageEnterAct");
    actRoot.AddComponent<engine::Panel>().depth = 1;
    actRoot.SetLocalPosition({0, 80, 0});
    // The exit move on the outer object, the entry on the inner one, so neither's start
    // overrides the other's.
    engine::SceneObject& outer = *actRoot.CreateChild("Out");
    auto& out = outer.AddComponent<engine::PositionTween>();
    out.from = {0, 0, 0};
    out.to = {kOffScreen, 0, 0};
    out.delay = kSlideIn + kHold;
    out.duration = kSlideOut;
    out.easing = EasingUtil::QuadIn;
    engine::SceneObject& banner = *outer.CreateChild("Banner");
    auto& in = banner.AddComponent<engine::PositionTween>();
    in.from = {-kOffScreen, 0, 0};
    in.to = {0, 0, 0};
    in.duration = kSlideIn;
    in.easing = EasingUtil::BackOut;
    auto& ribbon = banner.AddComponent<engine::Sprite>();
    ribbon.picture = UiStyle::kCardPicture;
    ribbon.border = UiStyle::kCardBorder;
    ribbon.width = 940;
    ribbon.height = 300;
    ribbon.depth = 0;

    engine::SceneObject& box = *banner.CreateChild("imgBox");
    box.SetLocalPosition({-320, 10, 0});
    auto& boxPicture = box.AddComponent<engine::Sprite>();
    boxPicture.picture = "art/rewards/box_gold_closed.svg";
    boxPicture.width = boxPicture.height = 210;
    boxPicture.depth = 2;
    auto& wobble = box.AddComponent<engine::RotationTween>();
    wobble.from = {0, 0, -10};
    wobble.to = {0, 0, 10};
    wobble.delay = kSlideIn;
    wobble.duration = 0.16f;
    wobble.loop = engine::TweenLoop::PingPong;

    engine::SceneObject& title = *banner.CreateChild("lblTitle");
    title.SetLocalPosition({110, 50, 0});
    engine::Label& titleLabel = UiStyle::AddText(title, "MJ_REWARDSTAGE_TITLE", UiStyle::kFontHeader, UiStyle::kTitleSize, 600, 90);
    titleLabel.depth = 2;
    titleLabel.shrinkToFit = true;
    titleLabel.SetColor(UiStyle::kAccentPressed);
    engine::SceneObject& desc = *banner.CreateChild("lblDesc");
    desc.SetLocalPosition({110, -50, 0});
    engine::Label& descLabel = UiStyle::AddText(desc, "MJ_REWARDSTAGE_DESC", UiStyle::kFontNormal, 40, 600, 110);
    descLabel.depth = 2;
    descLabel.wrapWidth = 600;

    PanelRewardStageEnter& panel = object.AddComponent<PanelRewardStageEnter>();
    panel.hintStageEnterAct = &actRoot.AddComponent<TweenAct>();
    return panel;
}
