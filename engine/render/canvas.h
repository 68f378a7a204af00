// The drawing surface of the game: a portrait window or an offscreen software target, both showing
// the logical 1080 x 1920 screen scaled to their pixels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/text.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

inline constexpr float kLogicalWidth = 1080;
inline constexpr float kLogicalHeight = 1920;

// A picture on the GPU (or in the software target) and the logical size it was made for.
class CanvasTexture {
public:
    // opaque: every pixel has full alpha, so drawing it untinted may copy instead of blend.
    CanvasTexture(SDL_Texture* texture, int width, int height, float logicalWidth, float logicalHeight, bool opaque = false);
    ~CanvasTexture();
    CanvasTexture(const CanvasTexture&) = delete;
    CanvasTexture& operator=(const CanvasTexture&) = delete;

    SDL_Texture* Handle() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    float LogicalWidth() const { return logicalWidth_; }
    float LogicalHeight() const { return logicalHeight_; }
    bool Opaque() const { return opaque_; }
    // Unique to this picture among all made in the run, unlike its address.
    unsigned long Serial() const { return serial_; }
    // Every pixel of that part of the picture has full alpha (known for pictures made from
    // an Image; a part of an opaque picture always).
    bool OpaqueIn(int x, int y, int w, int h) const;
    // Each row's longest run of pixels with full alpha, as its first and one-past-last column.
    void SetOpaqueRuns(std::vector<std::pair<int, int>> runs) { opaqueRuns_ = std::move(runs); }

private:
    static unsigned long NextSerial();

    unsigned long serial_;
    SDL_Texture* texture_;
    int width_, height_;
    float logicalWidth_, logicalHeight_;
    bool opaque_;
    std::vector<std::pair<int, int>> opaqueRuns_;
};

// Edges of a nine-slice picture, in its logical units: the corners keep their size, the
// edges stretch along one axis and the middle along both.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

class Canvas {
public:
    // A resizable portrait window of width x height screen points; the picture keeps its
    // 9:16 shape inside it (letterboxed). Presents with vsync when the driver offers it.
    static std::unique_ptr<Canvas> OpenWindow(const std::string& title, int width, int height, std::string* error);
    // A software renderer into memory, for runs without a display: nothing is shown, frames
    // are read back or written as screenshots.
    static std::unique_ptr<Canvas> CreateOffscreen(int width, int height, std::string* error);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Window* Window() const { return window_; }
    // Output pixels per logical unit, after letterboxing; pictures and text are made for it.
    float PixelScale() const;
    // The output pixels the logical screen covers.
    struct PixelRect {
        int x, y, w, h;
    };
    PixelRect Viewport() const;

    void BeginFrame(Color background);
    // Shows the frame in the window; the offscreen target keeps it for reading.
    void EndFrame();

    void FillRect(const ScreenRect& rect, Color color);
    void FillRoundedRect(const ScreenRect& rect, float radius, Color color);
    // tint multiplies the picture's colours and alpha.
    void DrawTexture(const CanvasTexture& texture, const ScreenRect& dst, Color tint = kWhite);
    // Turned by degrees clockwise about the centre of dst.
    void DrawTextureRotated(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint = kWhite);
    // border is in the picture's logical units; on screen the edges are borderScale times that.
    void DrawTextureNineSlice(const CanvasTexture& texture, const ScreenRect& dst, const Insets& border, Color tint = kWhite,
                              float borderScale = 1);
    // Lines are placed in box by style.align; the block is centred in box vertically (or
    // hangs from its top when box.h is 0). tint multiplies the style's colours.
    void DrawText(std::string_view text, const TextStyle& style, const ScreenRect& box, Color tint = kWhite);

    // Clipping nests: each rectangle pushed is cut by the ones already in force.
    void PushClip(const ScreenRect& rect);
    void PopClip();
    // The logical screen when nothing is pushed.
    ScreenRect CurrentClip() const;

    // An SVG or PNG (path relative to the assets folder, or absolute), rasterised for this
    // output and kept. Null when the file cannot be read: the reason is logged once and
    // given in *error on every call.
    const CanvasTexture* LoadTexture(const std::string& path, std::string* error = nullptr);
    // Starts rasterising pictures for this output on a worker thread, one after the other in
    // the order given, so that a screen shown later draws its first frame without making
    // them. LoadTexture of a picture still waiting makes it there and then, of the one being
    // made waits for it. Pictures already kept or listed are skipped.
    void Prefetch(const std::vector<std::string>& paths);
    // A texture for text, made on first use and kept while it is drawn.
    const CanvasTexture* TextTexture(std::string_view text, const TextStyle& style);
    // The texture TextTexture has made for text, kept on as if drawn; null when none is made
    // (and none is made here).
    const CanvasTexture* MadeTextTexture(std::string_view text, const TextStyle& style);

    TextEngine& Text() { return text_; }

    // The current frame (the logical screen's pixels only); call before EndFrame for a window.
    // Drawing is laid onto the target here and at EndFrame, not call by call.
    Image ReadPixels();
    // The current frame as a PNG file; false with *error naming the file and the reason.
    bool SaveScreenshot(const std::string& path, std::string* error);

    struct Stats {
        int drawCalls = 0;
        int textsMade = 0;  // text textures rasterised this frame
        int keptDrawn = 0;  // pictures drawn from kept copies this frame
    };
    const Stats& FrameStats() const { return stats_; }

    // Pictures drawn stretched (nine-slices, sprites at another size) or turned are kept as
    // they show on screen while they hold still, and copied from there; off, every frame
    // stretches and turns them again. On by default with the software renderer. The two draw
    // the same pixels, but for the edges of a picture that turns while it grows or fades
    // (see DrawTurnedCopy).
    void SetStretchCaching(bool on) { caching_ = on; }

private:
    // One drawing call of the frame, laid later (see Lay).
    struct Command {
        enum class Kind { Clip, Fill, RoundedFill, Picture, Turned, NineSlice } kind;
        ScreenRect rect{};
        Color color{};  // the fill's colour or the picture's tint
        const CanvasTexture* texture = nullptr;
        float value = 0;  // the corner radius, the turn or the border scale
        Insets border{};
        std::optional<ScreenRect> clip{};  // the clip in force; none for the whole screen
        unsigned long textureSerial = 0;
        // The same drawing: the picture is told by its serial, never by its address.
        bool operator==(const Command& o) const {
            return kind == o.kind && rect == o.rect && color == o.color && textureSerial == o.textureSerial &&
                   value == o.value && border == o.border && clip == o.clip;
        }
    };

    Canvas() = default;
    bool Setup(std::string* error);
    void Record(Command command);
    // Lays the frame's drawing not yet laid. The first time in a frame it leaves out what
    // an opaque full-screen picture covers, and lays what is under the last full-screen veil
    // from the copy of the frame before when it is drawn the same.
    void Lay();
    void Execute(const Command& command);
    bool Covers(const Command& command) const;
    bool IsVeil(const Command& command) const;
    void LayBackground();
    // Readies the memory for the copy of a target of bytes: allocated when there is none of
    // that size, and written once up to upTo bytes. A fresh block of megabytes costs its
    // first writes a page fault every four kilobytes, several milliseconds for a dense
    // screen: while a popup's veil holds still over a screen that still moves, a slice a
    // frame is readied, so the frame the screen comes to rest only copies it.
    void ReadyUnder(std::size_t bytes, std::size_t upTo);
    void ReleaseUnder();
    static constexpr std::size_t kUnderSlice = 512 * 1024;
    void LayFill(const ScreenRect& rect, Color color);
    void LayRoundedFill(const ScreenRect& rect, float radius, Color color);
    void LayPicture(const CanvasTexture& texture, const ScreenRect& dst, Color tint);
    void LayTurned(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint);
    void LayNineSlice(const CanvasTexture& texture, const ScreenRect& dst, const Insets& border, Color tint, float borderScale);
    std::unique_ptr<CanvasTexture> MakeTexture(const Image& image);
    static std::string PictureKey(const std::string& path, float scale);
    // The end of the keys of pictures made for scale.
    static std::string ScaleSuffix(float scale);
    std::string TextKey(std::string_view text, const TextStyle& style);
    void ApplyClip();
    bool Culled(const ScreenRect& rect) const;
    // Sets the texture's tint and the cheapest blend that draws it the same: an opaque
    // picture at full alpha covers what is under it, so it is copied rather than blended.
    void PrepareCopy(const CanvasTexture& texture, Color tint);
    // A semi-transparent fill laid as copies of a strip of its colour under its alpha: the
    // renderer blends such a picture several times faster than a filled rectangle, to within
    // two levels a channel. False when the strip cannot be made.
    bool BlendFill(const ScreenRect& rect, Color color);
    // Lays the semi-transparent fill held back for merging; every other drawing and any
    // change of clip or target calls it first.
    void FlushFill();
    // A part of a picture and where it goes on the logical screen.
    struct Piece;
    // Where the renderer puts a logical rectangle: it scales the corner and the size and
    // truncates each.
    SDL_Rect OutputPixels(const SDL_FRect& rect) const;
    // Draws the pieces of texture, from their stretched copy when there is one.
    void DrawPieces(const CanvasTexture& texture, const Piece* pieces, int count, Color tint);
    // The kept copy of the pieces at their size on screen, made when the same layout is
    // drawn a second frame running; null when nothing is stretched or none is kept yet.
    // *at is where the copy goes, in output pixels.
    // *core is the part of the copy known to be opaque, empty when none is.
    const CanvasTexture* Stretched(const CanvasTexture& texture, const Piece* pieces, int count, SDL_Rect* at, SDL_Rect* core);
    // The copy kept under key, covering at (output pixels): made by paint, drawing texture
    // onto it, when key is drawn a second frame running; null until then. turned: paint
    // turns the picture, which costs kTurnCost times a stretch of as many pixels.
    const CanvasTexture* Kept(const std::string& key, const SDL_Rect& at, bool opaque, const std::function<void()>& paint,
                              const CanvasTexture& texture, bool turned = false);
    // What the copies one frame may make cost, in output pixels stretched; the first copy of
    // a frame is always made.
    long KeptBudget() const;
    // The renderer turns a picture about sixteen times slower a pixel than it stretches one
    // (measured on its software target): a popup coming to rest with several tilted pictures
    // makes their turned copies over a few frames rather than all in one.
    static constexpr long kTurnCost = 16;
    // A copy covering at, made by paint drawing texture onto a transparent picture.
    std::unique_ptr<CanvasTexture> MakeCopy(const SDL_Rect& at, bool opaque, const std::function<void()>& paint,
                                            const CanvasTexture& texture);
    // How much larger than its own pixels a turning picture shows before it is turned at them.
    static constexpr float kTurnOnceAbove = 1.5f;
    // A picture held at one turn while it grows, fades or is tinted (a seal slammed down)
    // is turned once at its own pixels and that copy stretched to the screen every frame:
    // stretching costs a fraction of turning afresh, and the two differ only in how the
    // edges are resampled. False when the stretch is uneven, which turning would shear, and
    // on the first frame of a turn (a picture that keeps turning is turned afresh).
    bool DrawTurnedCopy(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint);
    // core, when given, is a part of the copy known to be opaque (in its pixels).
    void DrawKept(const CanvasTexture& copy, const SDL_Rect& at, Color tint, const SDL_Rect* core = nullptr);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the offscreen target's pixels
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    TextEngine text_;
    std::vector<ScreenRect> clips_;             // as drawing calls push them
    std::optional<ScreenRect> appliedClip_;     // as laid onto the target
    std::vector<Command> commands_;             // this frame's
    std::size_t laid_ = 0;                      // how many of them are laid
    bool laying_ = false;                       // this frame's laying has begun
    Color background_;
    // The screen under the last full-screen veils as last drawn, and the target's pixels
    // with it once it held still, with the kept copies it drew.
    std::vector<Command> under_;
    std::vector<Command> veils_;  // the veils over it last frame
    Color underBackground_;
    std::unique_ptr<std::uint8_t[]> underPixels_;  // allocated ahead, see ReadyUnder
    std::size_t underBytes_ = 0;                   // their size
    std::size_t underReady_ = 0;                   // how many of them are written once, so resident
    bool underHeld_ = false;                       // they hold the screen under the veils
    bool underWithVeils_ = false;  // the pixels hold the veils too
    std::vector<std::string> underKept_;
    bool keepingUnder_ = false;  // the screen under the veil is being laid for keeping
    std::vector<SDL_FRect> roundedRows_;  // FillRoundedRect's rows, kept to spare an allocation a call
    Stats stats_;
    unsigned long frame_ = 0;

    struct ImageEntry {
        std::unique_ptr<CanvasTexture> texture;
        std::string error;
    };
    std::unordered_map<std::string, ImageEntry> images_;
    float picturesScale_ = 0;  // the pixel scale of the pictures kept, as of the last frame
    class Prefetcher;
    std::unique_ptr<Prefetcher> prefetcher_;  // made by the first Prefetch
    struct TextEntry {
        std::unique_ptr<CanvasTexture> texture;
        unsigned long lastFrame = 0;
    };
    std::unordered_map<std::string, TextEntry> texts_;
    struct KeptEntry {
        std::unique_ptr<CanvasTexture> texture;
        unsigned long lastFrame = 0;
        int streak = 0;  // frames running it was drawn
    };
    std::unordered_map<std::string, KeptEntry> kept_;  // stretched and turned copies
    long keptMadeCost_ = 0;  // what the copies made this frame cost (see KeptBudget)
    bool software_ = false;  // the software renderer draws
    bool caching_ = false;
    struct PendingFill {
        ScreenRect rect;
        Color color;
    };
    std::optional<PendingFill> pendingFill_;
    std::unique_ptr<CanvasTexture> blendStrip_;  // BlendFill's strip, in blendStripColor_
    std::optional<Color> blendStripColor_;
};

}  // namespace engine
