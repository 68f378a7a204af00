// The widget layer: drawables on scene objects, panels with depth and clipping, and the pass that orders and draws them.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/color_holder.h"
#include "engine/render/canvas.h"
#include "engine/scene_object.h"

namespace engine {

class World;
class Panel;
class Label;

// Where and how one widget is drawn this frame, worked out by the layer.
struct WidgetPlacement {
    ScreenRect rect;      // logical screen box of the unturned widget
    float degrees = 0;    // clockwise turn on screen about rect's centre
    Color color;          // the widget's colour times every colour above it
    float pixelsPerUnit;  // logical pixels per unit of the widget's own space, before its scale
    Vector2 scale;        // the object's scale on screen, relative to pixelsPerUnit
};

// Something drawn in the object's plane: a box of width x height around the pivot, where
// (0, 0) is the bottom-left corner and (1, 1) the top-right (y up, like the object's space).
//
// Its colour and alpha are the object's ColorHolder (white and opaque without one), and
// every ColorHolder above the object multiplies in, so fading a parent fades the subtree.
class Widget : public Renderer {
public:
    float width = 100;
    float height = 100;
    Vector2 pivot{0.5f, 0.5f};
    // Order inside its panel: larger is drawn later (on top) and picked first.
    int depth = 0;
    View view = View::Interface;

    Bounds LocalBounds() const override;
    Rect2D LocalRect() const;

    // The object's own colour (not the inherited one). Setting one adds a ColorHolder to the
    // object when it has none.
    Color GetColor() const;
    void SetColor(Color color);
    float GetAlpha() const;
    void SetAlpha(float alpha);

    // Draws with the placement the layer worked out.
    virtual void Draw(Canvas& canvas, const WidgetPlacement& at) = 0;

private:
    ColorHolder& Holder();
};

// A drawing group: widgets under a panel (up to the next panel down) are ordered by the
// panel's depth first and their own depth second, and cut by its clip region when it clips.
// Panels nest: an inner panel's widgets are also cut by every clipping panel above it.
class Panel : public Component {
public:
    enum class Clipping { None, Hard, Soft };

    int depth = 0;
    Clipping clipping = Clipping::None;
    // In the object's own space; where the clip region is centred and how large it is.
    Rect2D clipRegion{{0, 0}, {100, 100}};
    // Shifts the clip region inside the panel's space: a scroll view moves the panel one way
    // and the offset the other, so the window stays put while the content moves.
    Vector2 clipOffset;
    // With soft clipping, the fade band inside each edge (drawn hard here; the band still
    // counts for what is fully in view).
    Vector2 clipSoftness{4, 4};
    View view = View::Interface;

    bool IsClipping() const { return clipping != Clipping::None; }
    // Centre and size of the region actually used, in the panel's space; without clipping,
    // the whole screen seen through the panel's camera.
    Rect2D FinalClipRegion() const;
    // The clip region's size (without clipping: the screen's).
    Vector2 GetViewSize() const;
    // The corners of the final clip region in world space: 0 bottom-left, 1 top-left,
    // 2 top-right, 3 bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The nearest panel at or above object, or null.
    static Panel* Find(const SceneObject& object);
};

// Collects the widgets of the world every frame, orders them (view, panel depth, widget
// depth, tree order), gives the colliders under panels their picking depth, and draws into
// the canvas when one is attached. One per world, reached by For(world).
class WidgetLayer {
public:
    static WidgetLayer& For(World& world);

    // Sets the world's render hook to this layer's frame. canvas may be null (nothing is
    // drawn: headless runs attach one only when a frame is wanted) and can change later.
    void Attach(World& world, Canvas* canvas);
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* GetCanvas() const { return canvas_; }
    Color background{0xFF, 0xF6, 0xE8, 255};

    // With a canvas, starts making every picture the world's sprites name (those shown now
    // first, then the hidden ones) and the more given, in the background: screens and popups
    // built hidden at start-up then draw their first frame without rasterising art. Without
    // a canvas, nothing.
    void PrefetchPictures(World& world, const std::vector<std::string>& more = {});
    // With a canvas, starts making in the background the pictures of the sprites and button
    // looks under each root, root by root in the order given (the screen that comes next
    // first), then the more given; nothing else, so that only what those show is held.
    void PrefetchPicturesUnder(const std::vector<SceneObject*>& roots, const std::vector<std::string>& more = {});
    // The pictures of the sprites and button looks under each root, shown or hidden, root by
    // root in tree order; empty names left out, repeats kept.
    static std::vector<std::string> PicturesUnder(const std::vector<SceneObject*>& roots);
    // With a canvas, makes the pictures of the sprites shown now, here and now (taking those
    // the background has made): a screen's first frame then draws without rasterising.
    void MakeShownPictures(World& world);
    // With a canvas, makes the text pictures of the labels under each root (shown or
    // hidden, with the text, font and colour they hold now) over the frames to come, at
    // most perFrame a frame, after each frame is drawn from the next one on (the frame that
    // asks is often busy with what made it ask): a screen or popup that shows later
    // then draws its first frame without rasterising its text. Labels whose text changes
    // before they show are made again then; a label gone is skipped.
    void MakeTextsAhead(const std::vector<SceneObject*>& roots, int perFrame = kTextsAheadPerFrame);
    // As MakeTextsAhead, but ahead of the texts already waiting: for what shows within a
    // few frames (a screen under a curtain that is about to lift).
    void MakeTextsSoon(SceneObject& root, int perFrame = kTextsAheadPerFrame);
    // Makes up to count of the texts waiting to be made ahead, here and now; how many wait after.
    std::size_t MakeWaitingTexts(World& world, std::size_t count);
    std::size_t WaitingTexts() const { return waitingTexts_.size(); }
    static constexpr int kTextsAheadPerFrame = 3;

    // One frame: order, set collider depths and, with a canvas, draw a whole frame.
    void Frame(World& world);
    // The ordering and the collider depths only.
    void Collect(World& world);
    // Draws what Collect found (BeginFrame/EndFrame are the caller's).
    void Draw(Canvas& canvas);

    // Picking depth of a collider from its panel and widget depths; panels outrank widgets.
    static int PickingDepth(int panelDepth, int widgetDepth) { return panelDepth * 1000 + widgetDepth; }

    struct Item {
        Widget* widget;
        WidgetPlacement placement;
        ScreenRect clip;
        bool clipped;
        View view;
        int panelDepth;
        int widgetDepth;
        int order;
    };
    // The draw list of the last Collect, in drawing order.
    const std::vector<Item>& Items() const { return items_; }

private:
    // Queues the texts of the labels under roots, before those waiting when first, at
    // perFrame a frame.
    void WaitForTexts(const std::vector<SceneObject*>& roots, bool first, int perFrame);

    Canvas* canvas_ = nullptr;
    std::vector<Item> items_;
    std::deque<Ref<Label>> waitingTexts_;  // made ahead, in the order given
    std::size_t textsPerFrame_ = kTextsAheadPerFrame;
    bool textsAskedThisFrame_ = false;
};

// The placement of a point of object's space on the logical screen, through its camera.
Vector2 WorldToScreen(World& world, View view, Vector3 worldPoint);

}  // namespace engine
