// The canvas on its software target: text in every script, clipping, alpha, pictures, screenshots.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/fonts.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/render_test_support.h"

using namespace engine;

namespace {

constexpr Color kInk{0x3B, 0x2A, 0x1A, 255};

// How many pixels of two frames of one size show another colour; the target's own alpha
// is left out, as the screen shows colours only.
std::size_t DifferingColours(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differing += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u);
    return differing;
}

struct ScriptCase {
    const char* name;
    const char* text;
    const char* face;  // the face the text is shown with under the body reference
};

class TextScripts : public CanvasTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(TextScripts, DrawsInkInsideItsBoxWithTheFaceOfItsScript) {
    const ScriptCase& c = GetParam();
    TextStyle style;
    style.size = 64;
    style.color = kInk;
    style.align = TextAlign::Center;
    ScreenRect box{90, 800, 900, 200};
    canvas->DrawText(c.text, style, box);
    Image frame = Frame();

    InkBox ink = FindInk(frame, kPaper);
    ASSERT_TRUE(ink.any) << c.name << " drew nothing";
    EXPECT_GT(ink.count, 150) << c.name;
    EXPECT_GE(ink.left, box.x);
    EXPECT_LE(ink.right, box.Right());
    EXPECT_GE(ink.top, box.y);
    EXPECT_LE(ink.bottom, box.Bottom());
    // Centred: the ink's middle is near the box's.
    EXPECT_NEAR((ink.left + ink.right) / 2, box.x + box.w / 2, 24) << c.name;

    TextLayout layout = canvas->Text().Layout(c.text, style, 1);
    ASSERT_EQ(layout.lines.size(), 1u);
    for (const TextLayout::Run& run : layout.lines[0].runs) EXPECT_EQ(run.face, c.face) << c.name << ": " << run.text;
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextScripts,
                         testing::Values(ScriptCase{"Latin", "Slide the sushi out!", "DejaVu Sans"},
                                         ScriptCase{"Cyrillic", "Вперёд!", "DejaVu Sans"},
                                         ScriptCase{"Korean", "초밥을 밀어내세요", "Noto Sans CJK KR"},
                                         ScriptCase{"Japanese", "すしを出そう！", "Noto Sans CJK JP"},
                                         ScriptCase{"Thai", "เลื่อนซูชิออกไป", "Noto Sans Thai"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRuns, SplitByScriptKeepsPunctuationWithItsRun) {
    std::string text = "Hi, 안녕! สวัสดี 123";
    std::vector<ScriptRun> runs = SplitByScript(text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(text.substr(runs[0].begin, runs[0].end - runs[0].begin), "Hi, ");
    EXPECT_EQ(runs[0].script, Script::Latin);
    EXPECT_EQ(text.substr(runs[1].begin, runs[1].end - runs[1].begin), "안녕! ");
    EXPECT_EQ(runs[1].script, Script::Hangul);
    EXPECT_EQ(text.substr(runs[2].begin, runs[2].end - runs[2].begin), "สวัสดี 123");
    EXPECT_EQ(runs[2].script, Script::Thai);
    EXPECT_TRUE(SplitByScript("").empty());
    // Malformed bytes are their own run and do not swallow the text after them.
    std::vector<ScriptRun> broken = SplitByScript("ab\xFF\xFE" "cd");
    EXPECT_EQ(broken.back().end, 6u);
}

TEST(TextRuns, MixedTextFallsBackPerRunAndHeadersKeepTheirWeight) {
    TextEngine text;
    TextStyle style;
    TextLayout layout = text.Layout("Score 점수 คะแนน 漢字", style, 1);
    ASSERT_EQ(layout.lines.size(), 1u);
    std::vector<std::string> faces;
    for (const auto& run : layout.lines[0].runs) faces.push_back(run.face);
    // Han next to hangul is read as Korean.
    EXPECT_EQ(faces, (std::vector<std::string>{"DejaVu Sans", "Noto Sans CJK KR", "Noto Sans Thai", "Noto Sans CJK KR"}));

    // Noto Sans Thai has no digits: they come from the main face inside the Thai run.
    TextLayout stage = text.Layout("ด่าน 12", style, 1);
    ASSERT_EQ(stage.lines[0].runs.size(), 2u);
    EXPECT_EQ(stage.lines[0].runs[0].face, "Noto Sans Thai");
    EXPECT_EQ(stage.lines[0].runs[1].text, "12");
    EXPECT_EQ(stage.lines[0].runs[1].face, "DejaVu Sans");

    style.font = std::string(kFontRefHeader);
    TextLayout header = text.Layout("Go すし", style, 1);
    ASSERT_EQ(header.lines[0].runs.size(), 2u);
    EXPECT_EQ(header.lines[0].runs[0].face, "DejaVu Sans Bold");
    EXPECT_EQ(header.lines[0].runs[1].face, "Noto Sans CJK JP Bold");
}

TEST(TextFonts, ReferencesFollowRedirectsChangedAtRunTime) {
    TextEngine text;
    FontLibrary& fonts = text.Fonts();
    EXPECT_EQ(fonts.Resolve(kFontRefNormal), "DejaVu Sans");
    // A language font in between, as the interface language sets it.
    ASSERT_TRUE(fonts.SetRedirect("Fonts/Local/Font_Normal_th", "Noto Sans Thai"));
    ASSERT_TRUE(fonts.SetRedirect(std::string(kFontRefNormal), "Fonts/Local/Font_Normal_th"));
    EXPECT_EQ(fonts.Resolve(kFontRefNormal), "Noto Sans Thai");
    TextStyle style;
    TextLayout layout = text.Layout("Play เล่น", style, 1);
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[1].face, "Noto Sans Thai");
    EXPECT_EQ(layout.lines[0].runs[0].face, "DejaVu Sans");  // the Thai face has no Latin letters

    // A loop is refused and the old redirect stays; an unknown name draws with the default.
    EXPECT_FALSE(fonts.SetRedirect("Fonts/Local/Font_Normal_th", std::string(kFontRefNormal)));
    EXPECT_EQ(fonts.Resolve(kFontRefNormal), "Noto Sans Thai");
    EXPECT_EQ(fonts.Resolve("Fonts/NoSuchFont"), "DejaVu Sans");
}

TEST(TextFonts, AMissingFontFileIsLoggedAndTheDefaultFaceDraws) {
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    TextEngine text;
    text.Fonts().AddFace("Gone", {"/nonexistent/gone.ttf", 0, false});
    text.Fonts().SetRedirect(std::string(kFontRefNormal), "Gone");
    TextStyle style;
    Image image = text.Rasterize("Still here", style, 1);
    SetLogSink(previous);
    int inked = 0;
    for (std::uint32_t p : image.pixels) inked += (p >> 24) > 128;
    EXPECT_GT(inked, 50);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Cannot open font Gone (/nonexistent/gone.ttf)"), std::string::npos) << lines[0];
}

struct WrapCase {
    const char* name;
    const char* text;
};

class TextWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, LinesStayWithinTheWidth) {
    TextEngine text;
    TextStyle style;
    style.size = 40;
    style.wrapWidth = 300;
    TextLayout layout = text.Layout(GetParam().text, style, 1);
    EXPECT_GE(layout.lines.size(), 2u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 302) << GetParam().name;
        EXPECT_GT(line.width, 0);
        for (const auto& run : line.runs) joined += run.text;
    }
    EXPECT_EQ(joined, GetParam().text);  // nothing lost or doubled at the breaks
    EXPECT_EQ(layout.height, layout.lines.back().y + layout.lines.back().height);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextWrap,
                         testing::Values(WrapCase{"Latin", "Slide the sushi block out through the exit on the right"},
                                         WrapCase{"Japanese", "すしのブロックを右の出口から外に出しましょう。"},
                                         WrapCase{"Thai", "เลื่อนบล็อกซูชิออกทางทางออกด้านขวามือของกระดาน"},
                                         WrapCase{"Korean", "초밥 블록을 오른쪽 출구로 밀어서 꺼내세요"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextWrapRules, ThaiBreaksOnlyBetweenWords) {
    // Thai writes no spaces between words; a line may end only where a word does.
    const std::vector<std::string> words = {"เลื่อน", "บล็อก", "ซูชิ", "ออก", "ทาง", "ทาง", "ออก", "ด้าน", "ขวา", "มือ", "ของ", "กระดาน"};
    std::string sentence;
    std::set<std::size_t> ends;
    for (const std::string& word : words) ends.insert((sentence += word).size());
    TextEngine text;
    text.Fonts().SetRedirect(std::string(kFontRefNormal), "Noto Sans Thai");
    TextStyle style;
    style.size = 40;
    for (float width = 100; width <= 500; width += 25) {
        style.wrapWidth = width;
        const TextLayout layout = text.Layout(sentence, style, 1);
        EXPECT_GE(layout.lines.size(), 2u) << width;
        std::size_t at = 0;
        for (const auto& line : layout.lines) {
            for (const auto& run : line.runs) at += run.text.size();
            EXPECT_TRUE(ends.contains(at)) << "a line ends inside a word at byte " << at << " for width " << width;
        }
    }
}

TEST(TextWrapRules, NewlinesBreakAndClosingMarksNeverStartALine) {
    TextEngine text;
    TextStyle style;
    EXPECT_EQ(text.Layout("one\ntwo\n\nfour", style, 1).lines.size(), 4u);
    style.wrapWidth = 40 * 4.5f;
    for (const auto& line : text.Layout("あいうえお。かきくけこ、さしすせそ。", style, 1).lines) {
        ASSERT_FALSE(line.runs.empty());
        EXPECT_NE(line.runs[0].text.rfind("。", 0), 0u);
        EXPECT_NE(line.runs[0].text.rfind("、", 0), 0u);
    }
}

TEST_F(CanvasTest, AlignmentPlacesLinesLeftCentreOrRight) {
    TextStyle style;
    style.size = 60;
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        canvas->BeginFrame(kPaper);
        style.align = align;
        canvas->DrawText("Maki", style, {100, 100, 800, 100});
        InkBox ink = FindInk(Frame(), kPaper);
        ASSERT_TRUE(ink.any);
        float expected = align == TextAlign::Left ? 100 + (ink.right - ink.left) / 2
                         : align == TextAlign::Center ? 500 : 900 - (ink.right - ink.left) / 2;
        EXPECT_NEAR((ink.left + ink.right) / 2, expected, 12) << static_cast<int>(align);
    }
}

TEST_F(CanvasTest, OutlineAndShadowDrawInTheirColour) {
    TextStyle style;
    style.size = 80;
    style.color = kWhite;
    style.effectColor = {0, 0, 255, 255};
    style.effectSize = 6;
    for (TextEffect effect : {TextEffect::Outline, TextEffect::Shadow}) {
        canvas->BeginFrame(kPaper);
        style.effect = effect;
        canvas->DrawText("Jam", style, {100, 100, 600, 200});
        Image frame = Frame();
        int blue = 0, white = 0;
        for (std::uint32_t p : frame.pixels) {
            Color c{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 255};
            blue += c.b > 200 && c.r < 60;
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
        EXPECT_GT(blue, 100) << static_cast<int>(effect);
        EXPECT_GT(white, 100) << static_cast<int>(effect);
    }
}

TEST_F(CanvasTest, NestedClipsDrawOnlyInTheirIntersection) {
    canvas->PushClip({100, 100, 400, 400});
    canvas->PushClip({300, 300, 400, 400});
    EXPECT_EQ(canvas->CurrentClip(), (ScreenRect{300, 300, 200, 200}));
    canvas->FillRect({0, 0, 1080, 1920}, {255, 0, 0, 255});
    canvas->PopClip();
    canvas->PushClip({800, 800, 100, 100});  // outside the outer clip: nothing at all
    canvas->FillRect({0, 0, 1080, 1920}, {0, 255, 0, 255});
    canvas->PopClip();
    canvas->PopClip();
    InkBox ink = FindInk(Frame(), kPaper);
    ASSERT_TRUE(ink.any);
    EXPECT_NEAR(ink.left, 300, 2);
    EXPECT_NEAR(ink.top, 300, 2);
    EXPECT_NEAR(ink.right, 500, 2);
    EXPECT_NEAR(ink.bottom, 500, 2);
    EXPECT_EQ(canvas->CurrentClip(), (ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(CanvasTest, LaterDrawsCoverEarlierOnesAndAlphaBlends) {
    canvas->FillRect({0, 0, 400, 400}, {255, 0, 0, 255});
    canvas->FillRect({200, 0, 400, 400}, {0, 0, 255, 255});
    canvas->FillRect({0, 600, 400, 400}, {0, 0, 0, 128});
    canvas->FillRoundedRect({600, 600, 400, 200}, 100, {0, 128, 0, 255});
    Image frame = Frame();
    EXPECT_EQ(PixelAt(frame, 100, 100), (Color{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 300, 100), (Color{0, 0, 255, 255}));
    Color half = PixelAt(frame, 200, 800);
    EXPECT_NEAR(half.r, kPaper.r / 2, 3);
    EXPECT_NEAR(half.b, kPaper.b / 2, 3);
    EXPECT_EQ(PixelAt(frame, 800, 700), (Color{0, 128, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 604, 604), kPaper);  // the rounded corner is cut away
}

TEST_F(CanvasTest, PicturesLoadFromSvgAndDrawWithTintAndAlpha) {
    std::string error;
    const CanvasTexture* button = canvas->LoadTexture(kArtDir + "button.svg", &error);
    ASSERT_TRUE(button) << error;
    EXPECT_EQ(button->LogicalWidth(), 360);
    EXPECT_EQ(button->LogicalHeight(), 140);
    EXPECT_EQ(button->Width(), 180);  // rasterised for the half-density target
    EXPECT_EQ(canvas->LoadTexture(kArtDir + "button.svg"), button);  // kept

    canvas->DrawTexture(*button, {0, 0, 360, 140});
    canvas->DrawTexture(*button, {0, 400, 360, 140}, Color{255, 255, 255, 255}.Faded(0.5f));
    canvas->DrawTexture(*button, {0, 800, 360, 140}, {0, 0, 0, 255});
    canvas->DrawTextureNineSlice(*button, {400, 0, 600, 300}, {56, 56, 56, 56});
    Image frame = Frame();
    Color solid = PixelAt(frame, 180, 100);
    EXPECT_NEAR(solid.r, 0xFF, 4);
    EXPECT_NEAR(solid.g, 0x6B, 12);
    Color faded = PixelAt(frame, 180, 500);
    EXPECT_NEAR(faded.g, (0x6B + kPaper.g) / 2, 12);
    EXPECT_EQ(PixelAt(frame, 180, 900), (Color{0, 0, 0, 255}));
    EXPECT_NEAR(PixelAt(frame, 700, 150).r, 0xFF, 4);  // the stretched middle
    EXPECT_EQ(PixelAt(frame, 402, 2), kPaper);         // the corner stays round
}

// Pictures made ahead on the worker are the very pictures made on demand, and a file that
// cannot be read fails the same way either way.
TEST(Pictures, PrefetchedPicturesDrawTheSameAsPicturesMadeOnDemand) {
    const std::vector<std::string> paths = {kArtDir + "logo.svg", kArtDir + "button.svg", kArtDir + "no_such_picture.svg",
                                            kArtDir + "panel.svg"};
    auto draw = [&](bool prefetch, std::vector<std::string>* errors) {
        std::string error;
        auto canvas = Canvas::CreateOffscreen(540, 960, &error);
        EXPECT_TRUE(canvas) << error;
        if (prefetch) canvas->Prefetch(paths);
        canvas->BeginFrame({0xFF, 0xF6, 0xE8, 255});
        float y = 0;
        for (const std::string& path : paths) {
            error.clear();
            if (const CanvasTexture* picture = canvas->LoadTexture(path, &error)) {
                canvas->DrawTexture(*picture, {0, y, picture->LogicalWidth(), picture->LogicalHeight()});
                y += picture->LogicalHeight();
            }
            errors->push_back(error);
        }
        Image frame = canvas->ReadPixels();
        canvas->EndFrame();
        return frame.pixels;
    };
    std::vector<std::string> onDemandErrors, prefetchedErrors;
    const std::vector<std::uint32_t> onDemand = draw(false, &onDemandErrors);
    EXPECT_EQ(draw(true, &prefetchedErrors), onDemand);
    EXPECT_EQ(prefetchedErrors, onDemandErrors);
    EXPECT_NE(onDemandErrors[2].find("no_such_picture.svg"), std::string::npos);
}

TEST(Pictures, TheInterfaceArtLoads) {
    for (const char* name : {"button.svg", "button_pressed.svg", "button_disabled.svg", "panel.svg", "progress_track.svg",
                             "progress_fill.svg", "logo.svg"}) {
        std::string error;
        std::optional<Image> image = LoadImageFile(kArtDir + name, 1, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_GT(image->width, 0);
        int opaque = 0;
        for (std::uint32_t p : image->pixels) opaque += (p >> 24) == 255;
        EXPECT_GT(opaque, 0) << name;
    }
}

class PictureErrors : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("makijam_render_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(PictureErrors, BadFilesGiveAMessageNamingTheFileAndTheFault) {
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {(dir / "missing.svg").string(), "Cannot read image " + (dir / "missing.svg").string() + ": no such file"},
        {Write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10'"), "Cannot read SVG " + (dir / "broken.svg").string() + ": "},
        {Write("nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'/>"),
         "Cannot read SVG " + (dir / "nosize.svg").string() + ": the root element needs a width and a height"},
        {Write("fake.png", "not a png"), "Cannot read PNG " + (dir / "fake.png").string() + ": "},
        {Write("photo.jpg", "jpeg"), "only .svg and .png files are supported"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadImageFile(c.path, 1, &error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(PictureErrors, TheCanvasLogsABadPictureOnceAndDrawsOn) {
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    std::string error;
    auto canvas = Canvas::CreateOffscreen(108, 192, &error);
    ASSERT_TRUE(canvas) << error;
    std::string path = Write("bad.svg", "<svg");
    EXPECT_EQ(canvas->LoadTexture(path, &error), nullptr);
    EXPECT_EQ(canvas->LoadTexture(path), nullptr);
    SetLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(error.find("Cannot read SVG " + path), std::string::npos) << error;
}

TEST_F(PictureErrors, AScreenshotIsThePngOfTheFrame) {
    std::string error;
    auto canvas = Canvas::CreateOffscreen(108, 192, &error);
    ASSERT_TRUE(canvas) << error;
    canvas->BeginFrame({10, 20, 30, 255});
    canvas->FillRect({0, 0, 540, 960}, {200, 100, 50, 255});
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(canvas->SaveScreenshot(path, &error)) << error;
    std::optional<Image> shot = LoadImageFile(path, 1, &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 108);
    EXPECT_EQ(shot->height, 192);
    EXPECT_EQ(shot->At(10, 10), (Color{200, 100, 50, 255}));
    EXPECT_EQ(shot->At(100, 180), (Color{10, 20, 30, 255}));

    std::string nowhere = (dir / "no" / "such" / "folder" / "shot.png").string();
    EXPECT_FALSE(canvas->SaveScreenshot(nowhere, &error));
    EXPECT_NE(error.find("Cannot write screenshot " + nowhere + ": the folder"), std::string::npos) << error;
}

// Stretched and turned pictures are drawn from kept copies once they hold still for a
// frame; the copies must bring the very pixels that stretching and turning afresh brings,
// on dense, half-density and letterboxed targets, clipped or not, tinted or not.
class KeptCopies : public testing::TestWithParam<std::pair<int, int>> {
protected:
    bool Letterboxed() const { return GetParam().first * 16 != GetParam().second * 9; }
    // An offscreen target of the case's size, keeping copies or drawing everything afresh.
    std::unique_ptr<Canvas> Target(bool keep) const {
        std::string error;
        auto canvas = Canvas::CreateOffscreen(GetParam().first, GetParam().second, &error);
        EXPECT_TRUE(canvas) << error;
        if (canvas) canvas->SetStretchCaching(keep);
        return canvas;
    }
    // The same frames drawn on a fresh target of the case, keeping copies or not: the last
    // frame's pixels, and how many pictures each frame drew from copies.
    struct Frames {
        std::vector<std::uint32_t> last;
        std::vector<int> kept;
    };
    Frames Draw(bool keep, const std::string& picture, int frames,
                const std::function<void(Canvas&, const CanvasTexture&)>& drawFrame) const {
        std::string error;
        auto canvas = Target(keep);
        const CanvasTexture* texture = canvas->LoadTexture(kArtDir + picture, &error);
        EXPECT_TRUE(texture) << error;
        Frames drawn;
        if (!texture) return drawn;
        for (int i = 0; i < frames; ++i) {
            canvas->BeginFrame({0xFF, 0xF6, 0xE8, 255});
            drawFrame(*canvas, *texture);
            drawn.last = canvas->ReadPixels().pixels;
            drawn.kept.push_back(canvas->FrameStats().keptDrawn);
            canvas->EndFrame();
        }
        return drawn;
    }
};

TEST_P(KeptCopies, DrawTheSamePixelsAsDrawingAfresh) {
    auto draw = [&](bool keep) {
        std::string error;
        auto canvas = Target(keep);
        const CanvasTexture* button = canvas->LoadTexture(kArtDir + "button.svg", &error);
        const CanvasTexture* logo = canvas->LoadTexture(kArtDir + "logo.svg", &error);
        EXPECT_TRUE(button && logo) << error;
        Image frame;
        int kept = 0;
        for (int i = 0; i < 4; ++i) {  // the first frames make the copies, the last draws from them
            canvas->BeginFrame({0xFF, 0xF6, 0xE8, 255});
            canvas->DrawTextureNineSlice(*button, {40.3f, 30.7f, 611.9f, 263.4f}, {56, 56, 56, 56});
            canvas->DrawTextureNineSlice(*button, {700.5f, 20.25f, 300, 100}, {56, 56, 56, 56}, {200, 230, 255, 160}, 0.7f);
            canvas->DrawTexture(*logo, {33.3f, 400.6f, 517.7f, 301.1f});
            canvas->DrawTexture(*logo, {600, 400, 400, 250}, {255, 255, 255, 128});
            canvas->DrawTextureRotated(*logo, {100.4f, 900.8f, 420, 260}, 8, kWhite);
            canvas->PushClip({0, 1300, 700, 200});
            canvas->DrawTextureNineSlice(*button, {150.5f, 1250.5f, 700, 300}, {56, 56, 56, 56});
            canvas->DrawTextureRotated(*logo, {500, 1350, 300, 200}, 30, kWhite);
            canvas->PopClip();
            frame = canvas->ReadPixels();
            kept = canvas->FrameStats().keptDrawn;
            canvas->EndFrame();
        }
        // Every stretched or turned picture of the last frame came from a copy (turned ones
        // are turned afresh in a letterboxed target).
        EXPECT_EQ(kept, keep ? (Letterboxed() ? 5 : 7) : 0);
        return frame.pixels;
    };
    const std::vector<std::uint32_t> afresh = draw(false), kept = draw(true);
    ASSERT_EQ(kept.size(), afresh.size());
    EXPECT_EQ(DifferingColours(kept, afresh), 0u);
}

// A screen that comes to rest with more stretched pictures than one frame should copy makes
// its copies over the next frames, drawing the rest afresh meanwhile, to the same pixels.
TEST_P(KeptCopies, AScreenComingToRestSpreadsItsCopiesOverFrames) {
    auto cards = [](Canvas& canvas, const CanvasTexture& button) {
        for (int card = 0; card < 12; ++card)
            canvas.DrawTextureNineSlice(button, {20.5f + 520 * (card % 2), 20.25f + 310 * (card / 2), 470 + card * 4.5f, 300},
                                        {56, 56, 56, 56});
    };
    const Frames afresh = Draw(false, "button.svg", 4, cards), fromCopies = Draw(true, "button.svg", 4, cards);
    const std::vector<int>& kept = fromCopies.kept;
    ASSERT_EQ(kept.size(), 4u);
    // None on the first frame; some but not all on the second; all from the fourth.
    EXPECT_EQ(kept[0], 0);
    EXPECT_GT(kept[1], 0);
    EXPECT_LT(kept[1], 12);
    EXPECT_EQ(kept[3], 12);
    ASSERT_EQ(fromCopies.last.size(), afresh.last.size());
    EXPECT_EQ(DifferingColours(fromCopies.last, afresh.last), 0u);
}

// A popup with tilted pictures coming to rest (a card's star slots and badges) turns its
// copies over the next frames, as many a frame as turning them costs, drawing the rest
// afresh meanwhile, to the same pixels.
TEST_P(KeptCopies, TiltedPicturesComingToRestTurnTheirCopiesOverFrames) {
    constexpr int kTilted = 6;
    auto tilted = [](Canvas& canvas, const CanvasTexture& logo) {
        for (int k = 0; k < kTilted; ++k)
            canvas.DrawTextureRotated(logo, {60.5f + 330 * (k % 3), 300.25f + 400 * (k / 3), 200 + 10.0f * k, 160}, k % 2 ? 12 : -12,
                                      kWhite);
    };
    const Frames afresh = Draw(false, "logo.svg", 8, tilted), fromCopies = Draw(true, "logo.svg", 8, tilted);
    const std::vector<int>& kept = fromCopies.kept;
    ASSERT_EQ(kept.size(), 8u);
    if (Letterboxed()) {
        EXPECT_EQ(kept.back(), 0);  // turned afresh there
    } else {
        // None on the first frame; some but not all on the second; all by the last.
        EXPECT_EQ(kept[0], 0);
        EXPECT_GT(kept[1], 0);
        EXPECT_LT(kept[1], kTilted);
        EXPECT_EQ(kept.back(), kTilted);
    }
    ASSERT_EQ(fromCopies.last.size(), afresh.last.size());
    EXPECT_EQ(DifferingColours(fromCopies.last, afresh.last), 0u);
}

// A popup over a screen that holds still: the screen under its veil is laid from a copy of
// the target once it held still, the veil fading in over it and then holding too, and laid
// afresh once the screen changes; every frame brings the pixels of drawing it all afresh.
TEST_P(KeptCopies, TheScreenUnderAVeilIsCopiedAsDrawn) {
    auto draw = [&](bool keep, std::vector<int>* callsPerFrame) {
        std::string error;
        auto canvas = Target(keep);
        const CanvasTexture* button = canvas->LoadTexture(kArtDir + "button.svg", &error);
        const CanvasTexture* logo = canvas->LoadTexture(kArtDir + "logo.svg", &error);
        EXPECT_TRUE(button && logo) << error;
        const TextStyle style{.font = std::string(kFontRefHeader), .size = 60};
        std::vector<std::vector<std::uint32_t>> frames;
        for (int i = 0; i < 8; ++i) {
            canvas->BeginFrame({0xFF, 0xF6, 0xE8, 255});
            // The screen: it moves once, on frame 5.
            canvas->DrawTextureNineSlice(*button, {40.3f, 30.7f + (i >= 5 ? 40 : 0), 611.9f, 263.4f}, {56, 56, 56, 56});
            canvas->DrawTextureRotated(*logo, {100.4f, 900.8f, 420, 260}, 8, kWhite);
            canvas->PushClip({0, 1300, 700, 200});
            canvas->DrawText("Stage 12", style, {0, 1300, 700, 200});
            canvas->PopClip();
            // The popup: its dim and its cover fade in over two frames, then hold; its card grows.
            const auto dim = static_cast<std::uint8_t>(std::min(i + 1, 3) * 40);
            canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, dim});
            canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, 60});
            canvas->DrawTextureNineSlice(*button, {200, 600 - 10.0f * i, 680, 400 + 20.0f * i}, {56, 56, 56, 56});
            frames.push_back(canvas->ReadPixels().pixels);
            if (callsPerFrame) callsPerFrame->push_back(canvas->FrameStats().drawCalls);
            canvas->EndFrame();
        }
        return frames;
    };
    std::vector<int> calls;
    const auto afresh = draw(false, nullptr), copied = draw(true, &calls);
    ASSERT_EQ(copied.size(), afresh.size());
    for (std::size_t f = 0; f < afresh.size(); ++f) {
        ASSERT_EQ(copied[f].size(), afresh[f].size());
        EXPECT_EQ(DifferingColours(copied[f], afresh[f]), 0u) << "frame " << f;
    }
    // The screen under the veils comes from the copy on frames 2 to 4 (with the veils too
    // on frame 4, once they held still on frame 3) and on frame 7, after it moved.
    EXPECT_LT(calls[2], calls[1]);
    EXPECT_EQ(calls[3], calls[2]);
    EXPECT_LT(calls[4], calls[3]);
    EXPECT_GT(calls[5], calls[4]);
    EXPECT_LT(calls[7], calls[6]);
}

// What an opaque picture or fill covering the whole screen hides is never drawn.
TEST_F(CanvasTest, WhatAFullScreenCoverHidesIsNotDrawn) {
    canvas->SetStretchCaching(false);  // both frames stretch afresh, so their calls compare
    std::string error;
    const CanvasTexture* button = canvas->LoadTexture(kArtDir + "button.svg", &error);
    ASSERT_TRUE(button) << error;
    for (int i = 0; i < 5; ++i) canvas->DrawTextureNineSlice(*button, {40.0f + 30 * i, 30, 600, 260}, {56, 56, 56, 56});
    canvas->FillRect({0, 0, 1080, 1920}, {30, 90, 160, 255});
    canvas->DrawTextureNineSlice(*button, {200, 600, 680, 400}, {56, 56, 56, 56});
    const Image covered = Frame();
    const int coveredCalls = canvas->FrameStats().drawCalls;
    canvas->BeginFrame(kPaper);
    canvas->FillRect({0, 0, 1080, 1920}, {30, 90, 160, 255});
    canvas->DrawTextureNineSlice(*button, {200, 600, 680, 400}, {56, 56, 56, 56});
    EXPECT_EQ(Frame().pixels, covered.pixels);
    EXPECT_EQ(canvas->FrameStats().drawCalls, coveredCalls);
}

// A picture held at one turn while it grows and fades is stretched from one copy turned at
// its own pixels, and so is one that keeps turning while it shows larger than its pixels
// (turned anew each frame): each lands where turning afresh puts it, and differs only where
// edges resample.
TEST_P(KeptCopies, TurnedPicturesThatChangeStayCloseToTurningAfresh) {
    std::string error;
    std::unique_ptr<Canvas> canvases[2];
    const CanvasTexture* buttons[2];
    for (int keep = 0; keep < 2; ++keep) {
        canvases[keep] = Canvas::CreateOffscreen(GetParam().first, GetParam().second, &error);
        ASSERT_TRUE(canvases[keep]) << error;
        canvases[keep]->SetStretchCaching(keep == 1);
        buttons[keep] = canvases[keep]->LoadTexture(kArtDir + "button.svg", &error);
        ASSERT_TRUE(buttons[keep]) << error;
    }
    for (int frame = 0; frame < 4; ++frame) {
        Image images[2];
        for (int keep = 0; keep < 2; ++keep) {
            Canvas& canvas = *canvases[keep];
            const float grow = 1 + 0.15f * frame;
            canvas.BeginFrame({0xFF, 0xF6, 0xE8, 255});
            canvas.DrawTextureRotated(*buttons[keep], {540 - 180 * grow, 960 - 70 * grow, 360 * grow, 140 * grow}, -14,
                                      {255, 255, 255, static_cast<std::uint8_t>(120 + 40 * frame)});
            canvas.DrawTextureRotated(*buttons[keep], {100, 300, 360, 140}, 20, {255, 200, 200, 255});
            const float w = buttons[keep]->LogicalWidth() * (2.6f - 0.3f * frame), h = buttons[keep]->LogicalHeight() * (2.6f - 0.3f * frame);
            canvas.DrawTextureRotated(*buttons[keep], {540 - w / 2, 1500 - h / 2, w, h}, -40.0f + 9 * frame,
                                      {255, 255, 255, static_cast<std::uint8_t>(60 + 60 * frame)});
            images[keep] = canvas.ReadPixels();
            canvas.EndFrame();
        }
        const Image& afresh = images[0];
        const Image& kept = images[1];
        const InkBox a = FindInk(afresh, {0xFF, 0xF6, 0xE8, 255}), k = FindInk(kept, {0xFF, 0xF6, 0xE8, 255});
        // Edges agree to two output pixels (three logical units on a dense target).
        const float edge = std::max(3.0f, 2 * kLogicalWidth / static_cast<float>(GetParam().first));
        EXPECT_NEAR(k.left, a.left, edge);
        EXPECT_NEAR(k.right, a.right, edge);
        EXPECT_NEAR(k.top, a.top, edge);
        EXPECT_NEAR(k.bottom, a.bottom, edge);
        std::size_t far = 0;
        for (std::size_t i = 0; i < kept.pixels.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>(kept.pixels[i] >> shift & 255) - static_cast<int>(afresh.pixels[i] >> shift & 255)) > 24) {
                    ++far;
                    break;
                }
            }
        }
        EXPECT_LT(far, static_cast<std::size_t>(a.count / 20)) << "frame " << frame << " of " << a.count << " inked pixels";
        // The turning one comes from a copy turned for its frame; the other two are turned
        // once they hold still, one a frame, and come from their kept turned copies from then
        // on (letterboxed targets turn afresh).
        EXPECT_EQ(canvases[1]->FrameStats().keptDrawn, Letterboxed() ? 0 : std::min(frame + 1, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptCopies, testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{700, 960}));

// A semi-transparent fill is laid through a copied strip, and two veils of one colour in a
// row are laid as one: both within two levels a channel of blending each veil by itself.
TEST_F(CanvasTest, VeilsBlendAsTheRendererWould) {
    canvas->FillRect({0, 0, 1080, 600}, {200, 40, 90, 255});
    canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, 90});
    canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, 140});
    canvas->FillRect({100.5f, 700.5f, 301.3f, 200.2f}, {10, 200, 30, 77});
    const Image merged = Frame();
    // Each veil by itself: a clip change between them lays the first before the second.
    canvas->BeginFrame(kPaper);
    canvas->FillRect({0, 0, 1080, 600}, {200, 40, 90, 255});
    canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, 90});
    canvas->PushClip({0, 0, 1080, 1920});
    canvas->PopClip();
    canvas->FillRect({0, 0, 1080, 1920}, {0x3B, 0x2A, 0x1A, 140});
    canvas->FillRect({100.5f, 700.5f, 301.3f, 200.2f}, {10, 200, 30, 77});
    const Image apart = Frame();
    // What the renderer itself blends: the same colours by hand, per channel.
    auto over = [](int under, int colour, int alpha) { return (colour * alpha + under * (255 - alpha)) / 255.0; };
    const Color top = PixelAt(merged, 500, 300), bottom = PixelAt(merged, 500, 1500), box = PixelAt(merged, 200, 800);
    EXPECT_NEAR(top.r, over(over(200, 0x3B, 90), 0x3B, 140), 2);
    EXPECT_NEAR(bottom.g, over(over(kPaper.g, 0x2A, 90), 0x2A, 140), 2);
    EXPECT_NEAR(box.g, over(over(over(kPaper.g, 0x2A, 90), 0x2A, 140), 200, 77), 2);
    for (std::size_t i = 0; i < merged.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int a = merged.pixels[i] >> shift & 255, b = apart.pixels[i] >> shift & 255;
            ASSERT_LE(std::abs(a - b), 2) << "pixel " << i;
        }
    }
}

TEST(CanvasTargets, AWideTargetLetterboxesTheLogicalScreen) {
    std::string error;
    auto canvas = Canvas::CreateOffscreen(400, 192, &error);
    ASSERT_TRUE(canvas) << error;
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 0.1f);
    Canvas::PixelRect v = canvas->Viewport();
    EXPECT_EQ(v.x, 146);
    EXPECT_EQ(v.w, 108);
    EXPECT_EQ(v.h, 192);
    canvas->BeginFrame({255, 255, 255, 255});
    Image frame = canvas->ReadPixels();
    EXPECT_EQ(frame.width, 108);
    EXPECT_EQ(frame.At(0, 0), (Color{255, 255, 255, 255}));
    EXPECT_FALSE(Canvas::CreateOffscreen(0, 10, &error));
    EXPECT_NE(error.find("0 x 10"), std::string::npos);
}

}  // namespace
