// Widgets in a world drawn into the software target: order, clipping, colour down the tree, buttons, bars and scrolling.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/collider.h"
#include "engine/render_test_support.h"
#include "engine/tween.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// A solid box: the layer's placement and colour, nothing of its own.
class Block : public Widget {
public:
    void Draw(Canvas& canvas, const WidgetPlacement& at) override { canvas.FillRect(at.rect, at.color); }
};

// Interface units are logical pixels with the origin at the screen's centre and y up.
Vector2 ScreenOf(float x, float y) { return {540 + x, 960 - y}; }

class WidgetTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        WidgetLayer::For(world).Attach(world, canvas.get());
        WidgetLayer::For(world).background = kPaper;
    }
    // The text popup in a fresh world and canvas, its texts made on the frame it shows.
    static Image TextPopupMadeOnShow();

    Block& AddBlock(SceneObject& parent, const std::string& name, Vector3 at, float size, Color color, int depth = 0) {
        SceneObject* o = world.CreateObject(name, &parent);
        o->SetLocalPosition(at);
        Block& b = o->AddComponent<Block>();
        b.width = b.height = size;
        b.depth = depth;
        b.SetColor(color);
        return b;
    }

    Panel& AddPanel(const std::string& name, int depth, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        Panel& p = o->AddComponent<Panel>();
        p.depth = depth;
        return p;
    }

    Image Render() {
        world.Tick();
        return canvas->ReadPixels();
    }

    void Tap(Vector2 at, Vector2 releaseAt) {
        world.GetGestures().PointerDown(at);
        world.Tick();
        world.GetGestures().PointerUp(releaseAt);
        world.Tick();
    }

    World world;
};

TEST_F(WidgetTest, PanelDepthThenWidgetDepthThenTreeOrderDecideWhatIsOnTop) {
    Panel& low = AddPanel("low", 1);
    Panel& high = AddPanel("high", 2);
    // Made first but in the higher panel, with the lower widget depth: still on top.
    AddBlock(high.Object(), "blue", {0, 0, 0}, 200, kBlue, -5);
    AddBlock(low.Object(), "red", {0, 0, 0}, 200, kRed, 50);
    // Inside one panel: depth, and on equal depth the later one in the tree.
    AddBlock(low.Object(), "a", {0, 400, 0}, 200, kRed, 3);
    AddBlock(low.Object(), "b", {0, 400, 0}, 200, kBlue, 2);
    AddBlock(low.Object(), "c", {0, -400, 0}, 200, kRed, 0);
    AddBlock(low.Object(), "d", {0, -400, 0}, 200, kBlue, 0);
    Image frame = Render();
    EXPECT_EQ(PixelAt(frame, 540, 960), kBlue);
    EXPECT_EQ(PixelAt(frame, 540, 560), kRed);
    EXPECT_EQ(PixelAt(frame, 540, 1360), kBlue);
    const auto& items = WidgetLayer::For(world).Items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.back().widget->Object().Name(), "blue");
}

TEST_F(WidgetTest, ClippingPanelsCutTheirWidgetsAndNestedOnesCutBoth) {
    Panel& outer = AddPanel("outer", 1);
    outer.clipping = Panel::Clipping::Hard;
    outer.clipRegion = {{0, 0}, {400, 400}};
    Panel& inner = AddPanel("inner", 2, &outer.Object());
    inner.Object().SetLocalPosition({200, 200, 0});
    inner.clipping = Panel::Clipping::Hard;
    inner.clipRegion = {{0, 0}, {200, 200}};
    AddBlock(inner.Object(), "wide", {0, 0, 0}, 1000, kRed);
    Image frame = Render();
    InkBox ink = FindInk(frame, kPaper);
    ASSERT_TRUE(ink.any);
    // The inner window spans 640 ... 840 across and 660 ... 860 down; the outer one 340 ... 740
    // and 760 ... 1160.
    EXPECT_NEAR(ink.left, 640, 2);
    EXPECT_NEAR(ink.right, 740, 2);
    EXPECT_NEAR(ink.top, 760, 2);
    EXPECT_NEAR(ink.bottom, 860, 2);
}

TEST_F(WidgetTest, ColourAndAlphaComeDownTheTreeAndFadeWithTweens) {
    SceneObject* parent = world.CreateObject("parent");
    ColorHolder& holder = parent->AddComponent<ColorHolder>();
    holder.green = 0;  // the child keeps only what the parent lets through
    Block& child = AddBlock(*parent, "child", {0, 0, 0}, 200, {255, 255, 255, 255});
    Image frame = Render();
    EXPECT_EQ(PixelAt(frame, 540, 960), (Color{255, 0, 255, 255}));

    FadeTo(*parent, 0.5f, 0.2f);
    world.Run(0.3f);
    Color faded = canvas->ReadPixels().At(270, 480);
    EXPECT_NEAR(faded.r, (255 + kPaper.r) / 2, 3);
    EXPECT_NEAR(faded.g, kPaper.g / 2, 3);

    child.SetAlpha(0);
    EXPECT_FALSE(FindInk(Render(), kPaper).any);
    parent->SetActive(false);
    child.SetAlpha(1);
    EXPECT_FALSE(FindInk(Render(), kPaper).any);  // inactive objects draw nothing
}

TEST_F(WidgetTest, LabelsDrawTheirTextInTheirBoxAndFollowFontRedirects) {
    SceneObject* o = world.CreateObject("label");
    o->SetLocalPosition({0, 300, 0});
    Label& label = o->AddComponent<Label>();
    label.width = 800;
    label.height = 120;
    label.text = "별 세 개";
    label.fontSize = 60;
    label.SetColor({0x3B, 0x2A, 0x1A, 255});
    Image frame = Render();
    InkBox ink = FindInk(frame, kPaper);
    ASSERT_TRUE(ink.any);
    EXPECT_GE(ink.left, 140);
    EXPECT_LE(ink.right, 940);
    EXPECT_GE(ink.top, 600);
    EXPECT_LE(ink.bottom, 720);
    EXPECT_NEAR((ink.left + ink.right) / 2, 540, 20);

    // The header reference swapped to a bold face draws heavier strokes for the same text.
    label.font = std::string(kFontRefHeader);
    canvas->Text().Fonts().SetRedirect(std::string(kFontRefHeader), "Noto Sans CJK KR Bold");
    InkBox bold = FindInk(Render(), kPaper);
    EXPECT_GT(bold.count, ink.count);
}

TEST_F(WidgetTest, SpritesStretchTheirPictureAndProgressBarsShowTheirShare) {
    SceneObject* track = world.CreateObject("track");
    Sprite& back = track->AddComponent<Sprite>();
    back.picture = kArtDir + "progress_track.svg";
    back.border = {24, 24, 24, 24};
    back.width = 800;
    back.height = 48;
    back.depth = 0;
    SceneObject* fillObject = world.CreateObject("fill", track);
    Sprite& fill = fillObject->AddComponent<Sprite>();
    fill.picture = kArtDir + "progress_fill.svg";
    fill.border = {24, 24, 24, 24};
    fill.pivot = {0, 0.5f};
    fill.width = 800;
    fill.height = 48;
    fill.depth = 1;
    fillObject->SetLocalPosition({-400, 0, 0});
    ProgressBar& bar = track->AddComponent<ProgressBar>();
    bar.foreground = &fill;
    float reported = -1;
    bar.onChange = [&](float v) { reported = v; };

    auto yellowRight = [&] {
        Image frame = Render();
        float right = 0;
        for (float x = 140; x < 940; x += 2) {
            Color c = PixelAt(frame, x, 960);
            if (c.r > 240 && c.g > 190 && c.b < 140) right = x;
        }
        return right;
    };
    bar.SetValue(0.5f);
    EXPECT_EQ(reported, 0.5f);
    EXPECT_NEAR(yellowRight(), 540, 12);
    bar.SetValue(2);
    EXPECT_EQ(bar.GetValue(), 1);
    EXPECT_NEAR(yellowRight(), 940, 12);
    bar.SetValue(std::nanf(""));
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(yellowRight(), 0);
}

TEST_F(WidgetTest, AnOverlayIsDrawnOverItsPictureInTheSameBoxAndTurnsWithIt) {
    // A red body and, over it, a picture that paints only its left half blue (a face over a body).
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("overlay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)";
    std::ofstream(dir / "body.svg") << svg << R"(<rect width="200" height="100" fill="#FF0000"/></svg>)";
    std::ofstream(dir / "eyes.svg") << svg << R"(<rect width="100" height="100" fill="#0000FF"/></svg>)";
    SceneObject* o = world.CreateObject("sprite");
    Sprite& sprite = o->AddComponent<Sprite>();
    sprite.picture = (dir / "body.svg").string();
    sprite.width = 400;
    sprite.height = 200;
    Image frame = Render();
    EXPECT_EQ(PixelAt(frame, 440, 960), kRed);
    sprite.overlay = (dir / "eyes.svg").string();
    frame = Render();
    EXPECT_EQ(PixelAt(frame, 440, 960), kBlue);
    EXPECT_EQ(PixelAt(frame, 640, 960), kRed);
    // Turned half round, the overlay's half is on the other side with its picture.
    o->SetLocalEulerAngles({0, 0, 180});
    frame = Render();
    EXPECT_EQ(PixelAt(frame, 440, 960), kRed);
    EXPECT_EQ(PixelAt(frame, 640, 960), kBlue);
    std::filesystem::remove_all(dir);
}

TEST_F(WidgetTest, AButtonClicksOnATapThatEndsOnIt) {
    Panel& panel = AddPanel("popup", 10);
    SceneObject* o = world.CreateObject("ok", &panel.Object());
    o->SetLocalPosition({0, -200, 0});
    Button& button = MakeButton(*o, kArtDir + "button.svg", 360, 140, {56, 56, 56, 56});
    button.pressedPicture = kArtDir + "button_pressed.svg";
    button.disabledPicture = kArtDir + "button_disabled.svg";
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    world.Tick();

    Vector2 centre = ScreenOf(0, -200);
    world.GetGestures().PointerDown(centre);
    world.Tick();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(o->GetComponent<Sprite>()->picture, kArtDir + "button_pressed.svg");
    world.GetGestures().PointerUp(centre);
    world.Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(o->GetComponent<Sprite>()->picture, kArtDir + "button.svg");

    Tap(centre, ScreenOf(0, 200));  // slid off before lifting
    Tap(ScreenOf(300, -200), ScreenOf(0, -200));  // began elsewhere
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(false);
    Tap(centre, centre);
    EXPECT_EQ(clicks, 1);
    Image frame = canvas->ReadPixels();
    Color grey = PixelAt(frame, 540, 1160);
    EXPECT_LT(std::abs(grey.r - grey.g), 60);  // the accent is gone
    button.SetEnabled(true);
    Tap(centre, centre);
    EXPECT_EQ(clicks, 2);
}

// What a screen will show, to be made ahead: its sprites shown or hidden, their overlays and
// its buttons' other looks, root by root, and nothing from outside the roots.
TEST_F(WidgetTest, PicturesUnderListEverySpriteAndButtonLookOfTheRootsInTheirOrder) {
    SceneObject& first = *world.CreateObject("first");
    SceneObject& second = *world.CreateObject("second");
    SceneObject& other = *world.CreateObject("other");
    Button& button = MakeButton(*first.CreateChild("btn"), "button.svg", 100, 100);
    button.pressedPicture = "button_pressed.svg";
    SceneObject& hidden = *first.CreateChild("hidden");
    hidden.SetActive(false);
    Sprite& face = hidden.AddComponent<Sprite>();
    face.picture = "body.svg";
    face.overlay = "eyes.svg";
    second.AddComponent<Sprite>().picture = "second.svg";
    second.AddComponent<Sprite>();  // no picture: left out
    other.AddComponent<Sprite>().picture = "other.svg";

    EXPECT_EQ(WidgetLayer::PicturesUnder({&second, &first}),
              (std::vector<std::string>{"second.svg", "button.svg", "button.svg", "button_pressed.svg", "body.svg", "eyes.svg"}));
}

// A hidden popup of tinted labels, under a faded panel, in the world given.
SceneObject& BuildTextPopup(World& world) {
    SceneObject& popup = *world.CreateObject("popup");
    popup.SetActive(false);
    popup.AddComponent<Panel>().depth = 2;
    ColorHolder& fade = popup.AddComponent<ColorHolder>();
    fade.green = 0.5f;
    fade.SetAlpha(0);  // faded out while hidden: the texts are made in their colour all the same
    const char* texts[] = {"Stage 1", "별 세 개", "Moves: 12", "", "Next"};
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = *popup.CreateChild("lbl" + std::to_string(i));
        o.SetLocalPosition({0, 400.0f - i * 200, 0});
        Label& label = o.AddComponent<Label>();
        label.width = 800;
        label.height = 150;
        label.text = texts[i];
        label.fontSize = 50 + i * 10;
        label.SetColor({0x3B, static_cast<std::uint8_t>(0x2A + i * 30), 0x1A, 255});
    }
    return popup;
}

// What texts made ahead must draw.
Image WidgetTest::TextPopupMadeOnShow() {
    std::string error;
    auto fresh = Canvas::CreateOffscreen(540, 960, &error);
    EXPECT_TRUE(fresh) << error;
    if (!fresh) return {};
    World other;
    WidgetLayer::For(other).Attach(other, fresh.get());
    WidgetLayer::For(other).background = kPaper;
    SceneObject& shown = BuildTextPopup(other);
    shown.SetActive(true);
    shown.GetComponent<ColorHolder>()->SetAlpha(1);
    other.Tick();
    EXPECT_EQ(fresh->FrameStats().textsMade, 4);
    return fresh->ReadPixels();
}

TEST_F(WidgetTest, TextsMadeAheadAreSpreadOverFramesAndDrawTheSamePixelsAsTextsMadeOnShow) {
    SceneObject& popup = BuildTextPopup(world);
    WidgetLayer& layer = WidgetLayer::For(world);
    layer.MakeTextsAhead({&popup}, 2);
    EXPECT_EQ(layer.WaitingTexts(), 5u);
    // None on the frame that asks, then two a frame; the empty one costs nothing.
    const std::size_t waiting[] = {5, 3, 0, 0};
    for (std::size_t left : waiting) {
        world.Tick();
        EXPECT_EQ(layer.WaitingTexts(), left);
        EXPECT_LE(canvas->FrameStats().textsMade, 2);
    }

    popup.SetActive(true);
    popup.GetComponent<ColorHolder>()->SetAlpha(1);
    const Image ahead = Render();
    EXPECT_EQ(canvas->FrameStats().textsMade, 0) << "every text of the popup was made ahead";
    ASSERT_TRUE(FindInk(ahead, kPaper).any);

    EXPECT_EQ(ahead.pixels, TextPopupMadeOnShow().pixels);
}

TEST_F(WidgetTest, TextsMadeAheadSkipLabelsGoneAndNeedACanvas) {
    SceneObject& popup = BuildTextPopup(world);
    WidgetLayer& layer = WidgetLayer::For(world);
    layer.MakeTextsAhead({&popup, nullptr}, 10);
    world.Destroy(*popup.Child(0));
    world.Tick();
    world.Tick();
    EXPECT_EQ(layer.WaitingTexts(), 0u);
    EXPECT_EQ(canvas->FrameStats().textsMade, 3);

    World headless;  // no canvas: nothing to make, nothing kept waiting
    SceneObject& hidden = BuildTextPopup(headless);
    WidgetLayer::For(headless).MakeTextsAhead({&hidden});
    EXPECT_EQ(WidgetLayer::For(headless).WaitingTexts(), 0u);
}

TEST_F(WidgetTest, LabelsUnderAPictureHidingTheScreenWaitForTextsMadeSoonAheadOfTheRest) {
    // A shown popup of labels under an opaque curtain over the whole screen, and a hidden
    // popup whose texts were asked for first.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("curtain_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "curtain.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160" viewBox="0 0 90 160">)"
                                       << R"(<rect width="90" height="160" fill="#204060"/></svg>)";
    SceneObject& popup = BuildTextPopup(world);
    popup.SetActive(true);
    popup.GetComponent<ColorHolder>()->SetAlpha(1);
    SceneObject& later = BuildTextPopup(world);
    Panel& top = AddPanel("curtain", 10);
    Sprite& curtain = top.Object().AddComponent<Sprite>();
    curtain.picture = (dir / "curtain.svg").string();
    curtain.width = Screen::kLogicalWidth;
    curtain.height = Screen::kLogicalHeight;

    WidgetLayer& layer = WidgetLayer::For(world);
    layer.MakeTextsAhead({&later}, 1);
    world.Tick();
    EXPECT_EQ(canvas->FrameStats().textsMade, 0) << "nothing shows under the curtain: no text is made for it";
    layer.MakeTextsSoon(popup, 2);
    EXPECT_EQ(layer.WaitingTexts(), 10u);
    // The popup's four texts go first, two a frame from the frame after the asking one.
    for (std::size_t left : {10u, 8u, 5u}) {
        world.Tick();
        EXPECT_EQ(layer.WaitingTexts(), left);
    }

    // The curtain lifts (and the other popup goes, so that no text is made ahead).
    world.Destroy(later);
    top.Object().SetActive(false);
    const Image lifted = Render();
    EXPECT_EQ(canvas->FrameStats().textsMade, 0) << "the popup's texts were made while the curtain held";

    EXPECT_EQ(lifted.pixels, TextPopupMadeOnShow().pixels);

    // See-through, the curtain hides nothing: a label under it makes its text.
    top.Object().SetActive(true);
    curtain.SetAlpha(0.5f);
    popup.Child(0)->GetComponent<Label>()->text = "Stage 2";
    world.Tick();
    EXPECT_EQ(canvas->FrameStats().textsMade, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(WidgetTest, CollidersTakeTheirPickingDepthFromPanelAndWidget) {
    Panel& under = AddPanel("under", 10);
    Panel& over = AddPanel("over", 20);
    SceneObject* a = world.CreateObject("a", &under.Object());
    SceneObject* b = world.CreateObject("b", &over.Object());
    Button& low = MakeButton(*a, kArtDir + "button.svg", 300, 300);
    Button& high = MakeButton(*b, kArtDir + "button.svg", 300, 300);
    a->GetComponent<Sprite>()->depth = 99;  // widget depth never outranks a panel above
    int lowClicks = 0, highClicks = 0;
    low.onClick = [&] { ++lowClicks; };
    high.onClick = [&] { ++highClicks; };
    world.Tick();
    EXPECT_EQ(a->GetComponent<Collider2D>()->depth, WidgetLayer::PickingDepth(10, 99));
    EXPECT_EQ(b->GetComponent<Collider2D>()->depth, WidgetLayer::PickingDepth(20, 0));
    Tap(ScreenOf(0, 0), ScreenOf(0, 0));
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    under.depth = 30;
    world.Tick();
    Tap(ScreenOf(0, 0), ScreenOf(0, 0));
    EXPECT_EQ(lowClicks, 1);
}

// A vertical list of 100 rows of 100 units behind a 550-unit window, rows recycled.
class ScrollTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        panel = &AddPanel("list", 5);
        panel->clipping = Panel::Clipping::Hard;
        panel->clipRegion = {{0, 0}, {600, 550}};
        view = &panel->Object().AddComponent<ScrollView>();
        view->movement = ScrollView::Movement::Vertical;
        // The window's background catches drags between rows.
        Collider2D& area = panel->Object().AddComponent<Collider2D>();
        area.rect = panel->clipRegion;
        SceneObject* rowsObject = world.CreateObject("rows", &panel->Object());
        rowsObject->SetLocalPosition({0, 225, 0});  // the first row's centre 50 below the window's top
        wrap = &rowsObject->AddComponent<WrapContent>();
        wrap->itemSize = 100;
        wrap->minIndex = -99;
        wrap->maxIndex = 0;
        wrap->onInitializeItem = [this](SceneObject& row, int, int real) { shown[&row] = -real; };
        for (int i = 0; i < 9; ++i) {
            SceneObject* row = world.CreateObject("row" + std::to_string(i), rowsObject);
            Block& b = row->AddComponent<Block>();
            b.width = 500;
            b.height = 100;
            b.SetColor(i % 2 ? kRed : kBlue);
        }
        world.Tick();  // the wrap content's first set-up
    }

    // The entry shown nearest to the window's centre.
    int EntryAtCentre() {
        int best = -1;
        float bestDistance = 1e9f;
        for (SceneObject* row : wrap->Rows()) {
            float d = std::abs(panel->Object().InverseTransformPoint(row->Position()).y - panel->FinalClipRegion().center.y);
            if (d < bestDistance) bestDistance = d, best = shown[row];
        }
        return best;
    }

    void Drag(Vector2 from, Vector2 to, int frames) {
        world.GetGestures().PointerDown(from);
        world.Tick();
        for (int f = 1; f <= frames; ++f) {
            world.GetGestures().PointerMove(from + (to - from) * (static_cast<float>(f) / frames));
            world.Tick();
        }
        world.GetGestures().PointerUp(to);
        world.Tick();
    }

    Panel* panel = nullptr;
    ScrollView* view = nullptr;
    WrapContent* wrap = nullptr;
    std::map<SceneObject*, int> shown;
};

TEST_F(ScrollTest, DraggingScrollsWithMomentumAndRecyclesRows) {
    EXPECT_FALSE(wrap->IsFirstTime());
    ASSERT_EQ(wrap->Rows().size(), 9u);
    EXPECT_EQ(shown[wrap->Rows()[0]], 0);
    EXPECT_EQ(shown[wrap->Rows()[8]], 8);

    int moved = 0;
    view->onMomentumMove = [&] { ++moved; };
    Drag(ScreenOf(0, -200), ScreenOf(0, 200), 8);  // a quick flick upwards
    float afterRelease = panel->Object().LocalPosition().y;
    EXPECT_GT(afterRelease, 350);
    world.Run(2);
    float rest = panel->Object().LocalPosition().y;
    EXPECT_GT(rest, afterRelease + 100);  // it carried on
    EXPECT_GT(moved, 5);
    EXPECT_FALSE(view->IsMoving());
    // Only the nine rows, now showing entries further down, and the clip window unmoved.
    EXPECT_EQ(panel->clipOffset.y, -rest);
    int lowest = 100, highest = -1;
    for (SceneObject* row : wrap->Rows()) lowest = std::min(lowest, shown[row]), highest = std::max(highest, shown[row]);
    EXPECT_GT(highest, 8);
    EXPECT_EQ(highest - lowest, 8);
    // Rows drawn stay inside the window.
    InkBox ink = FindInk(Render(), kPaper);
    EXPECT_GE(ink.top, 960 - 275 - 1);
    EXPECT_LE(ink.bottom, 960 + 275 + 1);
}

TEST_F(ScrollTest, ContentPulledPastTheStartSpringsBack) {
    Drag(ScreenOf(0, 0), ScreenOf(0, -300), 10);  // pulling down at the top of the list
    float pulled = panel->Object().LocalPosition().y;
    EXPECT_LT(pulled, -100);
    EXPECT_GT(pulled, -300);  // half speed past the end
    world.Run(2);
    EXPECT_NEAR(panel->Object().LocalPosition().y, 0, 0.5f);
    EXPECT_NEAR(view->ConstrainOffset().y, 0, 0.5f);
}

TEST_F(ScrollTest, CentreOnChildSpringsTheRowToTheMiddleAndReportsIt) {
    CenterOnChild& centre = wrap->Object().AddComponent<CenterOnChild>();
    SceneObject* reported = nullptr;
    centre.onCenter = [&](SceneObject* row) { reported = row; };
    bool arrived = false;
    view->onSpringFinished = [&] { arrived = true; };
    SceneObject* target = wrap->Rows()[4];
    centre.CenterOn(target);
    EXPECT_EQ(reported, target);
    world.Run(2);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(WorldToScreen(world, View::Interface, target->Position()).y, 960, 0.6f);
    EXPECT_EQ(EntryAtCentre(), 4);

    // After a drag, the row nearest the middle is centred.
    reported = nullptr;
    Drag(ScreenOf(0, 0), ScreenOf(0, 130), 6);
    ASSERT_NE(reported, nullptr);
    world.Run(2);
    EXPECT_NEAR(WorldToScreen(world, View::Interface, reported->Position()).y, 960, 0.6f);
    EXPECT_NEAR(std::fmod(panel->Object().LocalPosition().y + 1000 * 100 + 225, 100.0f), 0, 0.6f);

    centre.CenterOn(nullptr);  // nothing to centre on: nothing changes
    EXPECT_EQ(centre.CenteredObject(), reported);
}

TEST_F(ScrollTest, AShortListDoesNotDragWhenItFitsAndScrollBarsTrackTheirValue) {
    for (std::size_t i = 3; i < wrap->Rows().size(); ++i) wrap->Rows()[i]->Destroy();
    world.Tick();
    wrap->minIndex = -2;
    wrap->SortAlphabetically();
    view->disableDragIfFits = true;
    EXPECT_FALSE(view->CanMoveVertically());
    Drag(ScreenOf(0, 0), ScreenOf(0, 300), 6);
    EXPECT_EQ(panel->Object().LocalPosition().y, 0);

    SceneObject* barObject = world.CreateObject("bar");
    Sprite& back = barObject->AddComponent<Sprite>();
    back.width = 20;
    back.height = 500;
    SceneObject* thumbObject = world.CreateObject("thumb", barObject);
    Sprite& thumb = thumbObject->AddComponent<Sprite>();
    ScrollBar& bar = barObject->AddComponent<ScrollBar>();
    bar.background = &back;
    bar.foreground = &thumb;
    bar.barSize = 0.2f;
    bar.SetValue(0);
    EXPECT_EQ(thumb.height, 100);
    EXPECT_EQ(thumbObject->LocalPosition().y, 200);
    bar.SetValue(1);
    EXPECT_EQ(thumbObject->LocalPosition().y, -200);
    bar.SetValue(-3);
    EXPECT_EQ(bar.GetValue(), 0);
}

}  // namespace
