// The floating "+N" over a collected coin: placed through both cameras, risen and faded.
#include "game/ingame_coin_plus.h"

#include <fmt/format.h>

#include "engine/world.h"
#include "kit/easing_util.h"
#include "kit/style.h"

void IngameCoinPlus::Init() {
    engine::World* world = GetWorld();
    mainCamera = &world->MainCamera();
    uiCamera = &world->InterfaceCamera();
    engine::AlphaTween* fade = tweenAlpha.Get();
    engine::PositionTween* rise = tweenPos.Get();
    if (fade) {
        fade->Stop();
        if (engine::Label* l = lblDesc.Get()) l->SetAlpha(1);
        engine::Ref<IngameCoinPlus> self(this);
        fade->onFinished = [self] {
            if (self) self->OnFinishAct();
        };
    }
    if (rise) {
        rise->Stop();
        if (fade) rise->duration = fade->duration;
    }
    acting = false;
    Object().SetActive(false);
}

void IngameCoinPlus::Play(engine::Vector3 target, int count) {
    acting = true;
    Object().SetActive(true);
    engine::Vector3 at = uiCamera->ScreenToWorld(mainCamera->WorldToScreen(target), 0);
    at.z = 0;
    Object().SetPosition(at);
    if (engine::Label* l = lblDesc.Get()) l->text = fmt::format("+{0}", count);
    if (engine::AlphaTween* fade = tweenAlpha.Get()) {
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    if (engine::PositionTween* rise = tweenPos.Get()) {
        const engine::Vector3 from = Object().LocalPosition();
        rise->from = from;
        rise->to = {from.x, from.y + MOVE_DISTANCE, 0};
        rise->ResetToBeginning();
        rise->PlayForward();
    }
}

void IngameCoinPlus::OnFinishAct() {
    acting = false;
    Object().SetActive(false);
}

IngameCoinPlus& IngameCoinPlus::Build(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = *parent.CreateChild(name);
    engine::Label& label = UiStyle::AddLabel(object, "+5", UiStyle::kFontHeader, 72, 240, 110);
    label.SetColor(engine::Color{0xF2, 0xA9, 0x1E, 255});
    label.depth = 20;
    auto& fade = object.AddComponent<engine::AlphaTween>();
    fade.from = 1;
    fade.to = 0;
    fade.duration = 0.9f;
    fade.easing = EasingUtil::QuadIn;
    auto& rise = object.AddComponent<engine::PositionTween>();
    rise.easing = EasingUtil::QuadOut;
    IngameCoinPlus& plus = object.AddComponent<IngameCoinPlus>();
    plus.lblDesc = &label;
    plus.tweenAlpha = &fade;
    plus.tweenPos = &rise;
    return plus;
}
