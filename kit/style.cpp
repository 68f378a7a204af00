// The shared look's builders.
#include "kit/style.h"

#include <algorithm>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/collider.h"
#include "engine/localization.h"
#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/easing_util.h"

namespace {

struct TextsLink {
    const engine::Localization* texts = nullptr;
};

}  // namespace

void FilledRect::Draw(engine::Canvas& canvas, const engine::WidgetPlacement& at) {
    const float r = radius * at.pixelsPerUnit * std::min(at.scale.x, at.scale.y);
    if (r > 0)
        canvas.FillRoundedRect(at.rect, r, at.color);
    else
        canvas.FillRect(at.rect, at.color);
}

void LocalizedLabel::Refresh() {
    auto* label = Object().GetComponent<engine::Label>();
    if (!label) return;
    if (args.empty()) {
        label->text = UiStyle::Text(key);
        return;
    }
    fmt::dynamic_format_arg_store<fmt::format_context> values;
    for (const std::string& arg : args) values.push_back(arg);
    try {
        label->text = fmt::vformat(UiStyle::Text(key), values);
    } catch (const fmt::format_error&) {
        // A translation with a broken placeholder shows as written rather than not at all.
        label->text = UiStyle::Text(key);
    }
}

void UiStyle::Localize(engine::Label& label, const std::string& key, std::vector<std::string> args) {
    engine::SceneObject& object = label.Object();
    LocalizedLabel* keyed = object.GetComponent<LocalizedLabel>();
    if (!keyed) keyed = &object.AddComponent<LocalizedLabel>();
    keyed->key = key;
    keyed->args = std::move(args);
    keyed->Refresh();
}

void UiStyle::SetTexts(const engine::Localization* texts) { engine::World::Current().Slot<TextsLink>().texts = texts; }

std::string UiStyle::Text(const std::string& key) {
    engine::World* world = engine::World::CurrentOrNull();
    const engine::Localization* texts = world ? world->Slot<TextsLink>().texts : nullptr;
    return texts ? texts->Get(key) : key;
}

engine::Sprite& UiStyle::AddPicture(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                                    const std::string& picture, float width, float height, int depth) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition(at);
    auto& sprite = object.AddComponent<engine::Sprite>();
    sprite.picture = picture;
    sprite.width = width;
    sprite.height = height;
    sprite.depth = depth;
    return sprite;
}

engine::Label& UiStyle::AddLabel(engine::SceneObject& object, const std::string& text, std::string_view font, float size,
                                 float width, float height) {
    auto& label = object.AddComponent<engine::Label>();
    label.text = text;
    label.font = std::string(font);
    label.fontSize = size;
    label.width = width;
    label.height = height;
    label.SetColor(kTextDark);
    return label;
}

engine::Label& UiStyle::AddText(engine::SceneObject& object, const std::string& key, std::string_view font, float size,
                                float width, float height) {
    engine::Label& label = AddLabel(object, Text(key), font, size, width, height);
    object.AddComponent<LocalizedLabel>().key = key;
    return label;
}

engine::Button& UiStyle::AddButton(engine::SceneObject& parent, const std::string& name, const std::string& key, float width,
                                   bool quiet) {
    engine::SceneObject& object = *parent.CreateChild(name);
    engine::Button& button = engine::MakeButton(object, quiet ? kButtonQuietPicture : kButtonPicture,
                                                std::max(width, kMinTouch), kButtonHeight, kButtonBorder);
    if (!quiet) button.pressedPicture = kButtonPressedPicture;
    if (auto* sprite = object.GetComponent<engine::Sprite>()) sprite->depth = 1;
    engine::SceneObject& text = *object.CreateChild("lbl" + name);
    // Up by half the darker bottom edge, so the text sits in the middle of the face.
    text.SetLocalPosition({0, 3, 0});
    engine::Label& label = AddText(text, key, kFontHeader, kButtonTextSize, std::max(width, kMinTouch) - 40, kButtonHeight - 20);
    label.depth = 2;
    label.shrinkToFit = true;
    label.SetColor(quiet ? kTextDark : kRice);
    return button;
}

void UiStyle::MakeTextsAhead(engine::SceneObject& root, int perFrame) {
    engine::World* world = root.GetWorld();
    if (!world) return;
    for (LocalizedLabel* text : root.GetComponentsInChildren<LocalizedLabel>(true))
        if (!text->IsEnabled()) text->Refresh();  // one showing keeps what it shows
    engine::WidgetLayer::For(*world).MakeTextsAhead({&root}, perFrame);
}

void UiStyle::AddTouchShield(engine::SceneObject& object) {
    auto& shield = object.AddComponent<engine::Collider2D>();
    shield.rect = {{0, 0}, {kScreenWidth, kScreenHeight}};
    shield.view = engine::View::Interface;
}

engine::SceneObject& UiStyle::MakeBlocker(engine::SceneObject& parent) {
    engine::SceneObject& block = *parent.CreateChild("block");
    block.AddComponent<engine::Panel>().depth = kBlockDepth;
    AddTouchShield(block);
    // It holds the buttons and popups still; the board's blocks stay in reach, since a
    // block in motion is caught by the finger that touches it.
    block.GetComponent<engine::Collider2D>()->shieldsInterfaceOnly = true;
    block.SetActive(false);
    return block;
}

UiStyle::Card UiStyle::MakeCard(engine::SceneObject& popup, const CardLayout& layout) {
    Card made;

    engine::SceneObject& dim = *popup.CreateChild("imgDim");
    dim.AddComponent<engine::Panel>().depth = 0;
    auto& shade = dim.AddComponent<FilledRect>();
    shade.width = kScreenWidth;
    shade.height = kScreenHeight;
    shade.SetColor(kTextDark);
    AddTouchShield(dim);
    auto& fade = dim.AddComponent<engine::AlphaTween>();
    fade.from = 0;
    fade.to = kDimAlpha;
    fade.duration = kPopupOpen;
    made.dim = &dim;

    // Top to bottom: padding, title, body, buttons, padding.
    const float titleH = layout.titleKey.empty() ? 0 : kTitleHeight + kSpacing;
    const bool withBody = layout.plainBody || !layout.bodyKey.empty();
    const float bodyH = withBody ? layout.bodyHeight + kSpacing : 0;
    const float buttonsH = layout.buttons.empty() ? 0 : kButtonHeight;
    const float height = std::max(2 * kCardPadding + titleH + bodyH + buttonsH - (buttonsH > 0 ? 0 : kSpacing), 2 * kCardBorder.top);
    const float inner = layout.width - 2 * kCardPadding;

    engine::SceneObject& card = *popup.CreateChild("card");
    card.AddComponent<engine::Panel>().depth = 1;
    auto& face = card.AddComponent<engine::Sprite>();
    face.picture = kCardPicture;
    face.border = kCardBorder;
    face.width = layout.width;
    face.height = height;
    auto& grow = card.AddComponent<engine::ScaleTween>();
    grow.from = {kPopupOpenScale, kPopupOpenScale, 1};
    grow.to = {1, 1, 1};
    grow.duration = kPopupOpen;
    grow.easing = EasingUtil::BackOut;
    made.card = &card;

    float top = height / 2 - kCardPadding;
    if (!layout.titleKey.empty()) {
        engine::SceneObject& title = *card.CreateChild("lblTitle");
        title.SetLocalPosition({0, top - kTitleHeight / 2, 0});
        made.title = &AddText(title, layout.titleKey, kFontHeader, kTitleSize, inner, kTitleHeight);
        // A long translation shrinks inside the card rather than running past its edges.
        made.title->shrinkToFit = true;
        made.title->depth = 1;
        top -= titleH;
    }
    if (withBody) {
        engine::SceneObject& body = *card.CreateChild(layout.plainBody ? "lblMessage" : "lblBody");
        body.SetLocalPosition({0, top - layout.bodyHeight / 2, 0});
        made.body = layout.plainBody ? &AddLabel(body, "", kFontNormal, kBodySize, inner, layout.bodyHeight)
                                   : &AddText(body, layout.bodyKey, kFontNormal, kBodySize, inner, layout.bodyHeight);
        made.body->wrapWidth = inner;
        made.body->depth = 1;
        top -= bodyH;
    }
    if (!layout.buttons.empty()) {
        const float n = static_cast<float>(layout.buttons.size());
        const float width = std::min(kButtonWidth, (inner - kSpacing * (n - 1)) / n);
        float x = -(width * n + kSpacing * (n - 1)) / 2 + width / 2;
        for (const ButtonSpec& b : layout.buttons) {
            engine::Button& button = AddButton(card, b.name, b.key, width, b.quiet);
            button.Object().SetLocalPosition({x, top - kButtonHeight / 2, 0});
            made.buttons.push_back(&button);
            x += width + kSpacing;
        }
    }
    return made;
}
