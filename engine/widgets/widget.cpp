// The widget pass: one walk of the active tree per frame gathers placements, colours, panels and clips.
#include "engine/widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/collider.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"

namespace engine {
namespace {

// The pictures a sprite draws: its own and its overlay.
void AddPictures(const Sprite& sprite, std::vector<std::string>& pictures) {
    pictures.push_back(sprite.picture);
    if (!sprite.overlay.empty()) pictures.push_back(sprite.overlay);
}

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
    Tint operator*(const ColorHolder& h) const { return {r * h.red, g * h.green, b * h.blue, a * h.Alpha()}; }
    Color ToColor() const { return {Channel(r), Channel(g), Channel(b), Channel(a)}; }
};

struct PanelContext {
    bool any = false;
    int depth = 0;
    View view = View::Interface;
    bool clipped = false;
    ScreenRect clip;
};

ScreenRect ScreenBox(World& world, View view, const SceneObject& object, Rect2D local) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (float sx : {-0.5f, 0.5f}) {
        for (float sy : {-0.5f, 0.5f}) {
            Vector3 corner{local.center.x + sx * local.size.x, local.center.y + sy * local.size.y, 0};
            Vector2 p = WorldToScreen(world, view, object.TransformPoint(corner));
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<Ref<Label>> LabelsUnder(SceneObject& root) {
    std::vector<Ref<Label>> labels;
    root.Visit([&](SceneObject& object) {
        for (Label* label : object.GetComponents<Label>()) labels.emplace_back(label);
        return true;
    });
    return labels;
}

// Whether the item hides the whole logical screen under it: an opaque picture at full alpha,
// unturned and uncut, over every logical pixel (a screen change's curtain).
bool HidesScreen(Canvas& canvas, const WidgetLayer::Item& item) {
    const auto* sprite = dynamic_cast<const Sprite*>(item.widget);
    const WidgetPlacement& at = item.placement;
    if (!sprite || sprite->picture.empty() || sprite->fillAmount < 1 || at.color.a != 255 || at.degrees != 0) return false;
    auto coversScreen = [](const ScreenRect& r) {
        return r.x <= 0 && r.y <= 0 && r.Right() >= Screen::kLogicalWidth && r.Bottom() >= Screen::kLogicalHeight;
    };
    if (!coversScreen(at.rect) || (item.clipped && !coversScreen(item.clip))) return false;
    const CanvasTexture* texture = canvas.LoadTexture(sprite->picture);
    return texture && texture->Opaque();
}

class Collector {
public:
    Collector(World& world, std::vector<WidgetLayer::Item>& items) : world_(world), items_(items) {}

    void Visit(SceneObject& object, Tint tint, PanelContext panel) {
        if (!object.ActiveSelf() || object.IsDestroyed()) return;
        if (const ColorHolder* holder = object.GetComponent<ColorHolder>()) tint = tint * *holder;
        if (const Panel* p = object.GetComponent<Panel>()) {
            PanelContext inner{true, p->depth, p->view, panel.clipped, panel.clip};
            if (p->IsClipping()) {
                ScreenRect box = ScreenBox(world_, p->view, object, p->FinalClipRegion());
                inner.clip = panel.clipped ? box.Intersect(panel.clip) : box;
                inner.clipped = true;
            }
            panel = inner;
        }
        int topDepth = 0;
        bool hasWidget = false;
        for (Widget* w : object.GetComponents<Widget>()) {
            topDepth = hasWidget ? std::max(topDepth, w->depth) : w->depth;
            hasWidget = true;
            if (tint.a <= 0) continue;
            View view = panel.any ? panel.view : w->view;
            items_.push_back({w, Place(*w, object, view, tint), panel.clip, panel.clipped, view, panel.depth, w->depth,
                              static_cast<int>(items_.size())});
        }
        if (panel.any) {
            for (Collider2D* c : object.GetComponents<Collider2D>()) {
                c->depth = WidgetLayer::PickingDepth(panel.depth, hasWidget ? topDepth : 0);
                c->view = panel.view;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), tint, panel);
    }

private:
    WidgetPlacement Place(const Widget& w, const SceneObject& object, View view, Tint tint) {
        const Camera& camera = world_.CameraFor(view);
        Rect2D local = w.LocalRect();
        Vector2 centre = camera.WorldToScreen(object.TransformPoint({local.center.x, local.center.y, 0}));
        Vector3 lossy = object.LossyScale();
        WidgetPlacement at;
        at.pixelsPerUnit = 1.0f / camera.UnitsPerLogicalPixel();
        at.scale = {std::abs(lossy.x), std::abs(lossy.y)};
        float sw = local.size.x * at.scale.x * at.pixelsPerUnit, sh = local.size.y * at.scale.y * at.pixelsPerUnit;
        at.rect = {centre.x - sw / 2, centre.y - sh / 2, sw, sh};
        at.degrees = -object.EulerAngles().z;  // counter-clockwise in y-up space is clockwise on screen
        at.color = tint.ToColor();
        return at;
    }

    World& world_;
    std::vector<WidgetLayer::Item>& items_;
};

}  // namespace

Vector2 WorldToScreen(World& world, View view, Vector3 worldPoint) { return world.CameraFor(view).WorldToScreen(worldPoint); }

Rect2D Widget::LocalRect() const { return {{(0.5f - pivot.x) * width, (0.5f - pivot.y) * height}, {width, height}}; }

Bounds Widget::LocalBounds() const {
    Rect2D r = LocalRect();
    return {{r.center.x, r.center.y, 0}, {r.size.x / 2, r.size.y / 2, 0}};
}

ColorHolder& Widget::Holder() {
    if (ColorHolder* h = Object().GetComponent<ColorHolder>()) return *h;
    return Object().AddComponent<ColorHolder>();
}

Color Widget::GetColor() const {
    const ColorHolder* h = Object().GetComponent<ColorHolder>();
    if (!h) return kWhite;
    return {Channel(h->red), Channel(h->green), Channel(h->blue), Channel(h->Alpha())};
}

void Widget::SetColor(Color color) {
    ColorHolder& h = Holder();
    h.red = color.r / 255.0f;
    h.green = color.g / 255.0f;
    h.blue = color.b / 255.0f;
    h.SetAlpha(color.a / 255.0f);
}

float Widget::GetAlpha() const {
    const ColorHolder* h = Object().GetComponent<ColorHolder>();
    return h ? h->Alpha() : 1.0f;
}

void Widget::SetAlpha(float alpha) { Holder().SetAlpha(alpha); }

Rect2D Panel::FinalClipRegion() const {
    if (IsClipping()) return {clipRegion.center + clipOffset, clipRegion.size};
    // The whole screen, seen in the panel's space.
    World* world = GetWorld();
    if (!world) return {{0, 0}, {Screen::kLogicalWidth, Screen::kLogicalHeight}};
    const Camera& camera = world->CameraFor(view);
    Vector3 lo = Object().InverseTransformPoint(Vector3(camera.ViewMin()));
    Vector3 hi = Object().InverseTransformPoint(Vector3(camera.ViewMax()));
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)}};
}

Vector2 Panel::GetViewSize() const { return FinalClipRegion().size; }

std::array<Vector3, 4> Panel::WorldCorners() const {
    Rect2D r = FinalClipRegion();
    float x0 = r.center.x - r.size.x / 2, x1 = r.center.x + r.size.x / 2;
    float y0 = r.center.y - r.size.y / 2, y1 = r.center.y + r.size.y / 2;
    const SceneObject& o = Object();
    return {o.TransformPoint({x0, y0, 0}), o.TransformPoint({x0, y1, 0}), o.TransformPoint({x1, y1, 0}),
            o.TransformPoint({x1, y0, 0})};
}

Panel* Panel::Find(const SceneObject& object) { return object.GetComponentInParent<Panel>(); }

WidgetLayer& WidgetLayer::For(World& world) { return world.Slot<WidgetLayer>(); }

void WidgetLayer::Attach(World& world, Canvas* canvas) {
    canvas_ = canvas;
    world.SetRenderHook([this](World& w) { Frame(w); });
}

void WidgetLayer::PrefetchPictures(World& world, const std::vector<std::string>& more) {
    if (!canvas_) return;
    // What shows now goes first, then what is hidden.
    std::vector<Sprite*> sprites = world.FindComponents<Sprite>(true);
    std::stable_partition(sprites.begin(), sprites.end(), [](const Sprite* s) { return s->Object().ActiveInHierarchy(); });
    std::vector<std::string> pictures;
    for (const Sprite* sprite : sprites) AddPictures(*sprite, pictures);
    pictures.insert(pictures.end(), more.begin(), more.end());
    canvas_->Prefetch(pictures);
}

void WidgetLayer::PrefetchPicturesUnder(const std::vector<SceneObject*>& roots, const std::vector<std::string>& more) {
    if (!canvas_) return;
    std::vector<std::string> pictures = PicturesUnder(roots);
    pictures.insert(pictures.end(), more.begin(), more.end());
    canvas_->Prefetch(pictures);
}

std::vector<std::string> WidgetLayer::PicturesUnder(const std::vector<SceneObject*>& roots) {
    std::vector<std::string> pictures;
    for (SceneObject* root : roots) {
        if (!root) continue;
        root->Visit([&](SceneObject& object) {
            for (const Sprite* sprite : object.GetComponents<Sprite>()) AddPictures(*sprite, pictures);
            // A button's other looks show at its first touch.
            for (const Button* button : object.GetComponents<Button>())
                for (const std::string* look : {&button->normalPicture, &button->pressedPicture, &button->disabledPicture})
                    pictures.push_back(*look);
            return true;
        });
    }
    std::erase_if(pictures, [](const std::string& picture) { return picture.empty(); });
    return pictures;
}

void WidgetLayer::MakeShownPictures(World& world) {
    if (!canvas_) return;
    for (const Sprite* sprite : world.FindComponents<Sprite>(false)) {
        if (!sprite->Object().ActiveInHierarchy()) continue;
        std::vector<std::string> pictures;
        AddPictures(*sprite, pictures);
        for (const std::string& picture : pictures)
            if (!picture.empty()) canvas_->LoadTexture(picture);
    }
}

void WidgetLayer::MakeTextsAhead(const std::vector<SceneObject*>& roots, int perFrame) { WaitForTexts(roots, false, perFrame); }

void WidgetLayer::MakeTextsSoon(SceneObject& root, int perFrame) { WaitForTexts({&root}, true, perFrame); }

void WidgetLayer::WaitForTexts(const std::vector<SceneObject*>& roots, bool first, int perFrame) {
    if (!canvas_) return;
    textsPerFrame_ = static_cast<std::size_t>(std::max(1, perFrame));
    textsAskedThisFrame_ = true;
    std::vector<Ref<Label>> labels;
    for (SceneObject* root : roots)
        if (root)
            for (Ref<Label>& label : LabelsUnder(*root)) labels.push_back(std::move(label));
    waitingTexts_.insert(first ? waitingTexts_.begin() : waitingTexts_.end(), labels.begin(), labels.end());
}

std::size_t WidgetLayer::MakeWaitingTexts(World& world, std::size_t count) {
    if (!canvas_) {
        waitingTexts_.clear();
        return 0;
    }
    for (std::size_t made = 0; made < count && !waitingTexts_.empty();) {
        Label* label = waitingTexts_.front().Get();
        waitingTexts_.pop_front();
        if (!label || label->text.empty()) continue;
        // The placement's parts the text picture depends on, as the frame's walk works them
        // out: the colour of every holder from the root down, and the camera of the view.
        std::vector<const ColorHolder*> holders;
        const Panel* panel = nullptr;
        for (const SceneObject* o = &label->Object(); o; o = o->Parent()) {
            if (const ColorHolder* h = o->GetComponent<ColorHolder>()) holders.push_back(h);
            if (!panel) panel = o->GetComponent<Panel>();
        }
        Tint tint;
        for (auto h = holders.rbegin(); h != holders.rend(); ++h) tint = tint * **h;
        WidgetPlacement at;
        at.color = tint.ToColor();
        at.pixelsPerUnit = 1.0f / world.CameraFor(panel ? panel->view : label->view).UnitsPerLogicalPixel();
        at.scale = {1, 1};
        label->TextExtent(*canvas_, at);
        ++made;
    }
    return waitingTexts_.size();
}

void WidgetLayer::Collect(World& world) {
    items_.clear();
    Collector collector(world, items_);
    for (SceneObject* root : world.Roots()) collector.Visit(*root, {}, {});
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.view != b.view) return a.view == View::Main;  // the interface over the board
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        return a.widgetDepth < b.widgetDepth;
    });
}

void WidgetLayer::Draw(Canvas& canvas) {
    // The labels under a picture that hides the whole screen show nothing: none of their
    // texts is made there (the screen a curtain has just come down over has its texts made
    // ahead while the curtain holds).
    std::size_t hidden = items_.size();
    while (hidden > 0 && !HidesScreen(canvas, items_[hidden - 1])) --hidden;
    bool clipping = false;
    ScreenRect current;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (i + 1 < hidden)
            if (auto* label = dynamic_cast<Label*>(item.widget)) {
                label->KeepMadeText(canvas, item.placement);
                continue;
            }
        if (item.clipped != clipping || (item.clipped && !(item.clip == current))) {
            if (clipping) canvas.PopClip();
            if (item.clipped) canvas.PushClip(item.clip);
            clipping = item.clipped;
            current = item.clip;
        }
        if (item.clipped && item.clip.Empty()) continue;
        item.widget->Draw(canvas, item.placement);
    }
    if (clipping) canvas.PopClip();
}

void WidgetLayer::Frame(World& world) {
    Collect(world);
    if (!canvas_) return;
    canvas_->BeginFrame(background);
    Draw(*canvas_);
    canvas_->EndFrame();
    if (!std::exchange(textsAskedThisFrame_, false) && !waitingTexts_.empty()) MakeWaitingTexts(world, textsPerFrame_);
}

}  // namespace engine
