// The transition's two tweens and its curtain.
#include "kit/panel_transition.h"

#include "engine/collider.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/easing_util.h"
#include "kit/popup_control.h"
#include "kit/style.h"

void PanelTransition::Init(PopupType type) {
    popupType = type;
    CollectPanels();
    InitTweens();
}

void PanelTransition::InitTweens() {
    tweens.clear();
    start_.Reset();
    end_.Reset();
    engine::SceneObject* root = tweenRoot.Get();
    if (!root) return;
    engine::Tween* first = nullptr;
    engine::Tween* last = nullptr;
    for (engine::Tween* t : root->GetComponentsInChildren<engine::Tween>(true)) {
        tweens.emplace_back(t);
        if (!first || t->delay < first->delay) first = t;
        if (!last || t->delay > last->delay) last = t;
    }
    start_ = first;
    end_ = last;
    engine::Ref<PanelTransition> self(this);
    // With one tween, it both covers and uncovers: the switch first, then the close.
    auto endStep = [self] {
        if (PanelTransition* me = self.Get())
            if (PopupControl* control = me->popupControl.Get()) control->Close(PopupType::transition, false);
    };
    if (first == last && first) {
        first->onFinished = [self, endStep] {
            if (PanelTransition* me = self.Get()) me->onDeepDark();
            endStep();
        };
    } else {
        if (first)
            first->onFinished = [self] {
                if (PanelTransition* me = self.Get()) me->onDeepDark();
            };
        if (last) last->onFinished = endStep;
    }
    for (const auto& ref : tweens)
        if (engine::Tween* t = ref.Get()) t->ResetToBeginning();
}

void PanelTransition::Open(std::function<void()> onFinish, std::function<void()> onClosed) {
    PopupBase::Open(std::move(onFinish), std::move(onClosed));
    for (const auto& ref : tweens)
        if (engine::Tween* t = ref.Get()) t->PlayForward();
}

void PanelTransition::CoverAtOnce() {
    engine::Tween* start = start_.Get();
    engine::World* world = GetWorld();
    if (!start || start == end_.Get() || !world) return;
    // The curtain is shown down at once; the switch keeps the time the fall would have
    // taken, so the change has the same two phases as every other.
    const float covered = start->delay + start->duration;
    start->ResetToEnd();
    engine::Ref<PanelTransition> self(this);
    world->Steps().After(
        covered,
        [self] {
            if (!self) return;
            const std::function<void()> deepDark = self->onDeepDark;  // the switch may set a new one
            deepDark();
        },
        &Object());
}

void PanelTransition::Close(bool tween) {
    PopupBase::Close(tween);
    for (const auto& ref : tweens)
        if (engine::Tween* t = ref.Get()) t->ResetToBeginning();
}

PanelTransition& PanelTransition::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelTransition");
    auto& panel = object.AddComponent<engine::Panel>();
    panel.depth = 0;
    // Every touch during a change lands here, on or off the curtain.
    UiStyle::AddTouchShield(object);

    // Two nested movers: the outer drops the curtain in, the inner carries it out below.
    engine::SceneObject& drop = *object.CreateChild("tweenRoot");
    auto& cover = drop.AddComponent<engine::PositionTween>();
    cover.from = {0, UiStyle::kScreenHeight, 0};
    cover.to = {0, 0, 0};
    cover.duration = UiStyle::kTransitionCover;
    cover.easing = EasingUtil::QuadOut;

    engine::SceneObject& curtain = *drop.CreateChild("imgCurtain");
    auto& uncover = curtain.AddComponent<engine::PositionTween>();
    uncover.from = {0, 0, 0};
    uncover.to = {0, -UiStyle::kScreenHeight, 0};
    uncover.duration = UiStyle::kTransitionUncover;
    uncover.delay = UiStyle::kTransitionCover + UiStyle::kTransitionHold;
    uncover.easing = EasingUtil::QuadIn;
    auto& waves = curtain.AddComponent<engine::Sprite>();
    waves.picture = UiStyle::kBackgroundPicture;
    waves.width = UiStyle::kScreenWidth;
    waves.height = UiStyle::kScreenHeight;

    engine::SceneObject& logo = *curtain.CreateChild("imgLogo");
    auto& picture = logo.AddComponent<engine::Sprite>();
    picture.picture = UiStyle::kLogoPicture;
    picture.width = 640;
    picture.height = 400;
    picture.depth = 1;

    PanelTransition& transition = object.AddComponent<PanelTransition>();
    transition.tweenRoot = &drop;
    return transition;
}
