// SDL2's renderer with a logical size: SDL letterboxes and scales every call; pictures are made at output density.
#include "engine/render/canvas.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace {

SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Output pixels (from the viewport's corner) as the logical rectangle that lands on exactly
// those pixels: the renderer scales what it is given and truncates, so a quarter pixel in
// keeps rounding errors from moving an edge by a whole pixel, and a copy of that many
// pixels goes one to one, never stretched.
SDL_FRect FromPixels(int x, int y, int w, int h, float scale) {
    auto logical = [scale](int pixels) { return (static_cast<float>(pixels) + 0.25f) / scale; };
    return {logical(x), logical(y), logical(w), logical(h)};
}

bool SameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Making a picture frees megabytes at once: librsvg's scratch pictures, and the picture itself
// once it is a texture. glibc keeps freed blocks of that size in its heaps, resident and
// counted as the process's memory, unless asked to hand them back, which costs far less than
// the picture did. (A fixed mmap threshold would hand each back as it is freed, but the
// renderer's own per-frame scratch blocks are as large, and mapping them afresh every frame
// costs a millisecond a frame in page faults.)
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Pictures are made on the picture worker and freed on the drawing thread, and librsvg and
// fontconfig start threads of their own: each thread would get a heap of its own from glibc,
// whose freed pages stay with it. One heap for the whole process holds a few megabytes less
// at the peak; the threads rarely allocate at the same moment, so they seldom wait on it.
void UseOneHeap() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

void AppendKey(std::string& key, float value) {
    key += std::to_string(static_cast<long>(std::lround(value * 16)));
    key += '|';
}

// Whether the machine has a graphics device OpenGL could draw with. Without one, Mesa draws
// OpenGL on the processor (llvmpipe), which loads tens of megabytes of compiler to do what
// SDL's own software renderer does. Only Linux is asked; elsewhere the answer is yes.
bool HasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

struct Canvas::Piece {
    SDL_Rect src;   // in the picture's pixels
    SDL_FRect dst;  // on the logical screen
};

// The worker behind Prefetch. It only rasterises into memory (librsvg and cairo on images of
// its own); textures are made on the drawing thread when a picture is first asked for.
class Canvas::Prefetcher {
public:
    struct Made {
        std::optional<Image> image;
        std::string error;
    };

    Prefetcher() : worker_([this] { Work(); }) {}
    ~Prefetcher() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    bool Knows(const std::string& key) {
        std::lock_guard lock(mutex_);
        return making_ == key || made_.contains(key) ||
               std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& job) { return job.key == key; });
    }
    void Add(std::string key, std::string path, float scale) {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back({std::move(key), std::move(path), scale});
        }
        wake_.notify_one();
    }
    // The picture of key when the worker has it or is making it (waiting for it then); none
    // when it is unknown or still waiting, which takes it off the list for the caller to make.
    std::optional<Made> Take(const std::string& key) {
        std::unique_lock lock(mutex_);
        std::erase_if(waiting_, [&](const Job& job) { return job.key == key; });
        done_.wait(lock, [&] { return making_ != key; });
        auto it = made_.find(key);
        if (it == made_.end()) return std::nullopt;
        Made made = std::move(it->second);
        made_.erase(it);
        return made;
    }

    // Drops the pictures, made or waiting, whose key does not end in suffix.
    void KeepOnly(const std::string& suffix) {
        std::lock_guard lock(mutex_);
        std::erase_if(waiting_, [&](const Job& job) { return !job.key.ends_with(suffix); });
        std::erase_if(made_, [&](const auto& entry) { return !entry.first.ends_with(suffix); });
    }

private:
    struct Job {
        std::string key, path;
        float scale;
    };

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
            if (stop_) return;
            Job job = std::move(waiting_.front());
            waiting_.pop_front();
            making_ = job.key;
            lock.unlock();
            Made made;
            made.image = LoadImageFile(job.path, job.scale, &made.error);
            ReturnFreedMemory();
            lock.lock();
            made_.emplace(std::move(making_), std::move(made));
            making_.clear();
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> waiting_;
    std::string making_;  // the key being made, empty when none
    std::unordered_map<std::string, Made> made_;
    bool stop_ = false;
    std::thread worker_;  // last: it starts once everything above is ready
};

CanvasTexture::CanvasTexture(SDL_Texture* texture, int width, int height, float logicalWidth, float logicalHeight, bool opaque)
    : serial_(NextSerial()),
      texture_(texture),
      width_(width),
      height_(height),
      logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      opaque_(opaque) {}

unsigned long CanvasTexture::NextSerial() {
    static std::atomic<unsigned long> last{0};
    return ++last;
}

bool CanvasTexture::OpaqueIn(int x, int y, int w, int h) const {
    if (opaque_) return true;
    if (w <= 0 || h <= 0 || y < 0 || y + h > static_cast<int>(opaqueRuns_.size())) return false;
    for (int row = y; row < y + h; ++row) {
        const auto [first, end] = opaqueRuns_[static_cast<std::size_t>(row)];
        if (first > x || end < x + w) return false;
    }
    return true;
}

CanvasTexture::~CanvasTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

std::unique_ptr<Canvas> Canvas::OpenWindow(const std::string& title, int width, int height, std::string* error) {
    std::unique_ptr<Canvas> r(new Canvas());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("Cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    r->videoStarted_ = true;
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Fail(error, std::string("Cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    if (HasGraphicsDevice()) {
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
    } else {
        // The frame is composed in memory and shown through the window system's own image
        // (X11 shared memory), not through a texture of an OpenGL renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Fail(error, std::string("Cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->Setup(error)) return nullptr;
    return r;
}

std::unique_ptr<Canvas> Canvas::CreateOffscreen(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        Fail(error, "Cannot make an offscreen target of " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<Canvas> r(new Canvas());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Fail(error, std::string("Cannot make an offscreen target: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Fail(error, std::string("Cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->Setup(error)) return nullptr;
    return r;
}

bool Canvas::Setup(std::string* error) {
    UseOneHeap();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_RenderSetLogicalSize(renderer_, static_cast<int>(kLogicalWidth), static_cast<int>(kLogicalHeight)) != 0)
        return Fail(error, std::string("Cannot set the logical screen size: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The copies and strips below spare the software renderer's pixel loops and rely on
    // how it truncates coordinates; a graphics card draws at fractions of a pixel and needs
    // neither.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    caching_ = software_;
    return true;
}

Canvas::~Canvas() {
    prefetcher_.reset();
    images_.clear();
    texts_.clear();
    kept_.clear();
    blendStrip_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Canvas::PixelScale() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return std::min(sx, sy);
}

Canvas::PixelRect Canvas::Viewport() const {
    // The same letterbox SDL computes for a logical size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    float scale = std::min(w / kLogicalWidth, h / kLogicalHeight);
    int vw = static_cast<int>(std::floor(kLogicalWidth * scale)), vh = static_cast<int>(std::floor(kLogicalHeight * scale));
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

void Canvas::BeginFrame(Color background) {
    // Pictures made for another pixel scale (before the window was resized) show no more.
    if (const float scale = PixelScale(); scale != picturesScale_) {
        picturesScale_ = scale;
        const std::string suffix = ScaleSuffix(scale);
        std::erase_if(images_, [&](const auto& entry) { return !entry.first.ends_with(suffix); });
        if (prefetcher_) prefetcher_->KeepOnly(suffix);
        ReturnFreedMemory();
    }
    pendingFill_.reset();
    ++frame_;
    stats_ = {};
    keptMadeCost_ = 0;
    clips_.clear();
    commands_.clear();
    laid_ = 0;
    laying_ = false;
    background_ = background;
}

void Canvas::LayBackground() {
    appliedClip_.reset();
    ApplyClip();
    const Color background = background_;
    // Clearing writes every pixel at memory speed; blending the background over it would
    // read them all again. Without a letterbox an opaque background is the clear itself.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect v = Viewport();
    if (background.a == 255 && v.x == 0 && v.y == 0 && v.w == w && v.h == h) {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    LayFill({0, 0, kLogicalWidth, kLogicalHeight}, background);
    stats_ = {};
}

void Canvas::ReadyUnder(std::size_t bytes, std::size_t upTo) {
    if (underBytes_ != bytes) {
        // Left unwritten: a block this large is mapped afresh and costs nothing until touched.
        underPixels_.reset(new std::uint8_t[bytes]);
        underBytes_ = bytes;
        underReady_ = 0;
        underHeld_ = false;
    }
    upTo = std::min(upTo, bytes);
    if (upTo > underReady_) std::memset(underPixels_.get() + underReady_, 0, upTo - underReady_);
    underReady_ = std::max(underReady_, upTo);
}

void Canvas::ReleaseUnder() {
    underPixels_.reset();
    underBytes_ = underReady_ = 0;
    underHeld_ = false;
}

void Canvas::Record(Command command) {
    if (!clips_.empty()) command.clip = clips_.back();
    if (command.texture) command.textureSerial = command.texture->Serial();
    commands_.push_back(command);
}

bool Canvas::Covers(const Command& c) const {
    if (c.clip || c.color.a != 255 || c.rect.x > 0 || c.rect.y > 0 || c.rect.Right() < kLogicalWidth ||
        c.rect.Bottom() < kLogicalHeight)
        return false;
    return c.kind == Command::Kind::Fill || (c.kind == Command::Kind::Picture && c.texture->Opaque());
}

bool Canvas::IsVeil(const Command& c) const {
    return c.kind == Command::Kind::Fill && !c.clip && c.color.a < 255 && c.rect.x <= 0 && c.rect.y <= 0 &&
           c.rect.Right() >= kLogicalWidth && c.rect.Bottom() >= kLogicalHeight;
}

void Canvas::Lay() {
    std::size_t from = laid_;
    if (!laying_) {
        laying_ = true;
        // What an opaque picture or fill covers whole is never seen.
        std::size_t start = 0;
        for (std::size_t i = commands_.size(); i-- > 0;)
            if (Covers(commands_[i])) {
                start = i;
                break;
            }
        from = start;
        // Under the last full-screen veil lies the screen a popup dims, which mostly holds
        // still: when it is drawn the same as the frame before, it is copied from a copy of
        // the target taken then (once it held still two frames).
        std::size_t veil = commands_.size();
        if (surface_ && caching_)
            for (std::size_t i = commands_.size(); i-- > start;)
                if (IsVeil(commands_[i])) {
                    veil = i;
                    break;
                }
        if (veil == commands_.size()) {
            under_.clear();
            ReleaseUnder();
            underKept_.clear();
            LayBackground();
        } else {
            // The veils laid one over the other there merge: they go after the copy, which
            // may hold them too while they also hold still (not while one fades in).
            std::size_t firstVeil = veil;
            while (firstVeil > start && IsVeil(commands_[firstVeil - 1])) --firstVeil;
            const auto at = [&](std::size_t i) { return commands_.begin() + static_cast<long>(i); };
            const bool sameUnder = underBackground_ == background_ && std::equal(at(start), at(firstVeil), under_.begin(), under_.end());
            const bool veilsStill = std::equal(at(firstVeil), at(veil + 1), veils_.begin(), veils_.end());
            const bool sameVeils = sameUnder && veilsStill;
            const std::size_t bytes = static_cast<std::size_t>(surface_->pitch) * surface_->h;
            const auto keep = [&](bool withVeils) {
                FlushFill();
                SDL_RenderFlush(renderer_);
                ReadyUnder(bytes, 0);
                std::memcpy(underPixels_.get(), surface_->pixels, bytes);
                underReady_ = bytes;
                underHeld_ = true;
                underWithVeils_ = withVeils;
            };
            const bool restored = sameUnder && underHeld_ && underBytes_ == bytes && (!underWithVeils_ || sameVeils);
            if (restored) {
                SDL_RenderFlush(renderer_);
                std::memcpy(surface_->pixels, underPixels_.get(), bytes);
                for (const std::string& key : underKept_)
                    if (auto it = kept_.find(key); it != kept_.end()) it->second.lastFrame = frame_;
                appliedClip_.reset();
                ApplyClip();
            } else {
                underKept_.clear();
                keepingUnder_ = sameUnder;
                LayBackground();
                for (std::size_t i = start; i < firstVeil; ++i) Execute(commands_[i]);
                keepingUnder_ = false;
                if (sameUnder) {
                    keep(false);
                } else {
                    under_.assign(at(start), at(firstVeil));
                    underBackground_ = background_;
                    underHeld_ = false;
                    // Not while the veil fades in: the popup's opening frames are its busiest.
                    if (veilsStill) ReadyUnder(bytes, underReady_ + kUnderSlice);
                }
            }
            if (!restored || !underWithVeils_) {
                for (std::size_t i = firstVeil; i <= veil; ++i) Execute(commands_[i]);
                if (sameVeils) keep(true);
            }
            veils_.assign(at(firstVeil), at(veil + 1));
            from = veil + 1;
        }
    }
    for (std::size_t i = from; i < commands_.size(); ++i) Execute(commands_[i]);
    laid_ = commands_.size();
}

void Canvas::Execute(const Command& c) {
    if (c.kind == Command::Kind::Clip || c.clip != appliedClip_) {
        // A change of clip lays the fill held back first.
        FlushFill();
        appliedClip_ = c.clip;
        ApplyClip();
    }
    switch (c.kind) {
        case Command::Kind::Clip: break;
        case Command::Kind::Fill: LayFill(c.rect, c.color); break;
        case Command::Kind::RoundedFill: LayRoundedFill(c.rect, c.value, c.color); break;
        case Command::Kind::Picture: LayPicture(*c.texture, c.rect, c.color); break;
        case Command::Kind::Turned: LayTurned(*c.texture, c.rect, c.value, c.color); break;
        case Command::Kind::NineSlice: LayNineSlice(*c.texture, c.rect, c.border, c.color, c.value); break;
    }
}

void Canvas::EndFrame() {
    Lay();
    commands_.clear();
    laid_ = 0;
    FlushFill();
    if (window_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
    // Text that changes (timers, counters) would otherwise pile up: drop what was not drawn lately.
    constexpr unsigned long kKeepFrames = 120;
    if (frame_ % kKeepFrames == 0)
        std::erase_if(texts_, [&](const auto& entry) { return frame_ - entry.second.lastFrame > kKeepFrames; });
    // Stretched copies live while they are drawn frame after frame.
    std::erase_if(kept_, [&](const auto& entry) { return entry.second.lastFrame != frame_; });
}

bool Canvas::Culled(const ScreenRect& rect) const {
    ScreenRect clip = CurrentClip();
    return clip.Empty() || rect.Intersect(clip).Empty();
}

void Canvas::FillRect(const ScreenRect& rect, Color color) {
    if (color.a == 0 || Culled(rect)) return;
    Record({.kind = Command::Kind::Fill, .rect = rect, .color = color});
}

void Canvas::LayFill(const ScreenRect& rect, Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect r = ToSdl(rect);
    ++stats_.drawCalls;
    if (color.a < 255) {
        // Two veils of one colour over the same box, one straight after the other (a
        // screen's cover under a popup's dim), are laid as one of their combined alpha.
        if (pendingFill_ && pendingFill_->rect == rect && SameColour(pendingFill_->color, color)) {
            const int a = pendingFill_->color.a, b = color.a;
            pendingFill_->color.a = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
            return;
        }
        FlushFill();
        pendingFill_ = PendingFill{rect, color};
        return;
    }
    FlushFill();
    // An opaque colour replaces what is under it: writing it is far cheaper than blending.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Canvas::FlushFill() {
    if (!pendingFill_) return;
    const PendingFill fill = *pendingFill_;
    pendingFill_.reset();
    if (software_ && BlendFill(fill.rect, fill.color)) return;
    SDL_SetRenderDrawColor(renderer_, fill.color.r, fill.color.g, fill.color.b, fill.color.a);
    const SDL_FRect r = ToSdl(fill.rect);
    SDL_RenderFillRectF(renderer_, &r);
}

bool Canvas::BlendFill(const ScreenRect& rect, Color color) {
    // The pixels the renderer's own fill covers: it truncates the scaled corner and size.
    const float scale = PixelScale();
    const PixelRect v = Viewport();
    const int x = static_cast<int>(rect.x * scale), y = static_cast<int>(rect.y * scale);
    const int x0 = std::max(0, x), x1 = std::min(v.w, x + std::max(1, static_cast<int>(rect.w * scale)));
    const int y0 = std::max(0, y), y1 = std::min(v.h, y + std::max(1, static_cast<int>(rect.h * scale)));
    if (x1 <= x0 || y1 <= y0) return true;
    constexpr int kStripRows = 32;
    if (!blendStrip_ || blendStrip_->Width() < v.w) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, v.w, kStripRows);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        blendStrip_ = std::make_unique<CanvasTexture>(t, v.w, kStripRows, v.w / scale, kStripRows / scale);
        blendStripColor_.reset();
    }
    const Color rgb{color.r, color.g, color.b, 255};
    if (blendStripColor_ != rgb) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(blendStrip_->Width()) * kStripRows,
                                                0xFF000000u | color.r << 16 | color.g << 8 | color.b);
        SDL_UpdateTexture(blendStrip_->Handle(), nullptr, pixels.data(), blendStrip_->Width() * 4);
        blendStripColor_ = rgb;
    }
    SDL_SetTextureAlphaMod(blendStrip_->Handle(), color.a);
    for (int top = y0; top < y1; top += kStripRows) {
        const int rows = std::min(kStripRows, y1 - top);
        const SDL_Rect src{0, 0, x1 - x0, rows};
        const SDL_FRect dst = FromPixels(x0, top, x1 - x0, rows, scale);
        SDL_RenderCopyF(renderer_, blendStrip_->Handle(), &src, &dst);
    }
    return true;
}

void Canvas::FillRoundedRect(const ScreenRect& rect, float radius, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    if (radius < 0.5f) return FillRect(rect, color);
    if (color.a == 0 || Culled(rect)) return;
    Record({.kind = Command::Kind::RoundedFill, .rect = rect, .color = color, .value = radius});
}

void Canvas::LayRoundedFill(const ScreenRect& rect, float radius, Color color) {
    FlushFill();
    // One rectangle per output pixel row through the rounded ends and one for the straight
    // middle, each pixel written once: the renderer fills rectangles row by row, while
    // triangles would have it test every pixel of each triangle's bounding box. A pixel is
    // in when its centre is.
    const float scale = PixelScale();
    const float left = rect.x * scale, right = rect.Right() * scale, top = rect.y * scale, bottom = rect.Bottom() * scale;
    const float r = radius * scale;
    auto span = [&](int row, float inset, int rows) {
        const int x0 = static_cast<int>(std::ceil(left + inset - 0.5f)), x1 = static_cast<int>(std::ceil(right - inset - 0.5f));
        if (x1 > x0) roundedRows_.push_back(FromPixels(x0, row, x1 - x0, rows, scale));
    };
    // Through a rounded end, a row is cut in by how far its centre lies into the arc.
    auto arcRow = [&](int row, float into) { span(row, r - std::sqrt(std::max(0.0f, r * r - into * into)), 1); };
    roundedRows_.clear();
    const int firstRow = static_cast<int>(std::ceil(top - 0.5f)), endRow = static_cast<int>(std::ceil(bottom - 0.5f));
    const int middleTop = static_cast<int>(std::ceil(top + r - 0.5f));
    const int middleBottom = std::max(middleTop, static_cast<int>(std::ceil(bottom - r - 0.5f)));
    for (int row = firstRow; row < middleTop; ++row) arcRow(row, top + r - (row + 0.5f));
    if (middleBottom > middleTop) span(middleTop, 0, middleBottom - middleTop);
    for (int row = middleBottom; row < endRow; ++row) arcRow(row, row + 0.5f - (bottom - r));
    if (roundedRows_.empty()) return;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectsF(renderer_, roundedRows_.data(), static_cast<int>(roundedRows_.size()));
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.drawCalls;
}

void Canvas::DrawTexture(const CanvasTexture& texture, const ScreenRect& dst, Color tint) {
    if (tint.a == 0 || Culled(dst)) return;
    Record({.kind = Command::Kind::Picture, .rect = dst, .color = tint, .texture = &texture});
}

void Canvas::LayPicture(const CanvasTexture& texture, const ScreenRect& dst, Color tint) {
    const Piece whole{{0, 0, texture.Width(), texture.Height()}, ToSdl(dst)};
    DrawPieces(texture, &whole, 1, tint);
}

void Canvas::DrawTextureRotated(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint) {
    if (std::abs(degrees) < 0.01f) return DrawTexture(texture, dst, tint);
    // The turned picture can reach past dst by up to its half diagonal.
    float reach = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2;
    if (tint.a == 0 || Culled({dst.x + dst.w / 2 - reach, dst.y + dst.h / 2 - reach, reach * 2, reach * 2})) return;
    Record({.kind = Command::Kind::Turned, .rect = dst, .color = tint, .texture = &texture, .value = degrees});
}

void Canvas::LayTurned(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint) {
    const float reach = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2;
    FlushFill();
    SDL_FRect d = ToSdl(dst);
    const PixelRect v = Viewport();
    // In a letterboxed target the renderer places turned pictures by rules of its own: there
    // they are always turned afresh.
    const bool keep = caching_ && v.x == 0 && v.y == 0;
    // It also turns a tinted or faded picture with edges of its own: those are never kept
    // as they show.
    if (keep && tint == kWhite) {
        // Turned onto a copy whose corner is a whole output pixel, at the screen's scale:
        // the picture keeps its place inside the copy to the fraction of a pixel, so the
        // copy holds the very pixels the renderer would turn onto the screen. Kept while it
        // holds its turn, size and place.
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        const float cx = v.x + (dst.x + dst.w / 2) * sx, cy = v.y + (dst.y + dst.h / 2) * sy;
        const float reachX = reach * sx + 2, reachY = reach * sy + 2;
        const SDL_Rect at{static_cast<int>(std::floor(cx - reachX)), static_cast<int>(std::floor(cy - reachY)),
                          static_cast<int>(std::ceil(2 * reachX)) + 1, static_cast<int>(std::ceil(2 * reachY)) + 1};
        const SDL_FRect inCopy{d.x - (at.x - v.x) / sx, d.y - (at.y - v.y) / sy, d.w, d.h};
        std::string key = std::to_string(texture.Serial());
        for (float value : {degrees, inCopy.x, inCopy.y, inCopy.w, inCopy.h}) {
            key += '|';
            key += std::to_string(std::bit_cast<std::uint32_t>(value));
        }
        if (const CanvasTexture* made = Kept(key, at, false, [&] {
                SDL_RenderSetScale(renderer_, sx, sy);
                SDL_RenderCopyExF(renderer_, texture.Handle(), nullptr, &inCopy, degrees, nullptr, SDL_FLIP_NONE);
            }, texture, true))
            return DrawKept(*made, at, tint);
    }
    if (keep && DrawTurnedCopy(texture, dst, degrees, tint)) return;
    PrepareCopy(texture, tint);
    SDL_RenderCopyExF(renderer_, texture.Handle(), nullptr, &d, degrees, nullptr, SDL_FLIP_NONE);
    ++stats_.drawCalls;
}

void Canvas::DrawTextureNineSlice(const CanvasTexture& texture, const ScreenRect& dst, const Insets& border, Color tint,
                                  float borderScale) {
    if (tint.a == 0 || Culled(dst)) return;
    Record({.kind = Command::Kind::NineSlice, .rect = dst, .color = tint, .texture = &texture, .value = borderScale, .border = border});
}

void Canvas::LayNineSlice(const CanvasTexture& texture, const ScreenRect& dst, const Insets& border, Color tint,
                          float borderScale) {
    // Source edges in texture pixels, destination edges in logical units; a box smaller
    // than its corners shrinks them in proportion.
    float sx = texture.Width() / std::max(1.0f, texture.LogicalWidth());
    float sy = texture.Height() / std::max(1.0f, texture.LogicalHeight());
    float fitX = borderScale * std::min(1.0f, dst.w / std::max(1.0f, (border.left + border.right) * borderScale));
    float fitY = borderScale * std::min(1.0f, dst.h / std::max(1.0f, (border.top + border.bottom) * borderScale));
    const float srcX[4] = {0, border.left * sx, texture.Width() - border.right * sx, static_cast<float>(texture.Width())};
    const float srcY[4] = {0, border.top * sy, texture.Height() - border.bottom * sy, static_cast<float>(texture.Height())};
    // The nine pieces meet on whole output pixels: edges left between pixels are rounded
    // differently for neighbouring pieces and show as seams.
    const float scale = PixelScale();
    auto snap = [scale](float v) { return scale > 0 ? std::round(v * scale) / scale : v; };
    const float dstX[4] = {snap(dst.x), snap(dst.x + border.left * fitX), snap(dst.Right() - border.right * fitX),
                           snap(dst.Right())};
    const float dstY[4] = {snap(dst.y), snap(dst.y + border.top * fitY), snap(dst.Bottom() - border.bottom * fitY),
                           snap(dst.Bottom())};
    Piece pieces[9];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{static_cast<int>(srcX[col]), static_cast<int>(srcY[row]),
                       static_cast<int>(srcX[col + 1] - srcX[col]), static_cast<int>(srcY[row + 1] - srcY[row])};
            SDL_FRect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            pieces[count++] = {s, d};
        }
    }
    DrawPieces(texture, pieces, count, tint);
}

bool Canvas::DrawTurnedCopy(const CanvasTexture& texture, const ScreenRect& dst, float degrees, Color tint) {
    // Turning goes with the picture's pixels only when it is stretched evenly both ways.
    const float kx = dst.w / static_cast<float>(texture.Width()), ky = dst.h / static_cast<float>(texture.Height());
    if (std::abs(kx / ky - 1) > 0.02f) return false;
    constexpr float kPi = 3.14159265f;
    const float c = std::abs(std::cos(degrees * kPi / 180)), sn = std::abs(std::sin(degrees * kPi / 180));
    const int w = static_cast<int>(std::ceil(texture.Width() * c + texture.Height() * sn)) + 2;
    const int h = static_cast<int>(std::ceil(texture.Width() * sn + texture.Height() * c)) + 2;
    std::string key = "turned|" + std::to_string(texture.Serial()) + '|' +
                      std::to_string(std::bit_cast<std::uint32_t>(degrees));
    const auto turn = [&] {
        SDL_RenderSetScale(renderer_, 1, 1);
        const SDL_FRect centred{(w - texture.Width()) / 2.0f, (h - texture.Height()) / 2.0f, static_cast<float>(texture.Width()),
                                static_cast<float>(texture.Height())};
        SDL_RenderCopyExF(renderer_, texture.Handle(), nullptr, &centred, degrees, nullptr, SDL_FLIP_NONE);
    };
    const CanvasTexture* made = Kept(key, {0, 0, w, h}, false, turn, texture, true);
    // A picture that keeps turning while it shows larger than its own pixels (a seal slammed
    // down from above) is turned at its own pixels for this frame only: the renderer would
    // stretch it first and turn every pixel of the larger picture. Its tint is laid on while
    // it turns: the renderer tints a stretched picture many times slower than a plain one.
    std::unique_ptr<CanvasTexture> once;
    const float scale = PixelScale();
    if (!made && kx * ky * scale * scale > kTurnOnceAbove) {
        once = MakeCopy({0, 0, w, h}, false, [&] {
            SDL_SetTextureColorMod(texture.Handle(), tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture.Handle(), tint.a);
            turn();
        }, texture);
        made = once.get();
        tint = kWhite;
    }
    if (!made) return false;
    PrepareCopy(*made, tint);
    const SDL_FRect d{dst.x + dst.w / 2 - w * kx / 2, dst.y + dst.h / 2 - h * ky / 2, w * kx, h * ky};
    SDL_RenderCopyF(renderer_, made->Handle(), nullptr, &d);

    ++stats_.drawCalls;
    ++stats_.keptDrawn;
    return true;
}

void Canvas::DrawKept(const CanvasTexture& copy, const SDL_Rect& at, Color tint, const SDL_Rect* core) {
    PrepareCopy(copy, tint);
    const PixelRect v = Viewport();
    const float scale = PixelScale();
    if (core && core->w > 0 && core->h > 0 && tint.a == 255 && !copy.Opaque()) {
        // The opaque core is copied and only the edges around it are blended, each part
        // landing one to one on the pixels the whole copy would.
        const SDL_Rect& c = *core;
        const SDL_Rect parts[] = {{0, 0, at.w, c.y},
                                  {0, c.y + c.h, at.w, at.h - c.y - c.h},
                                  {0, c.y, c.x, c.h},
                                  {c.x + c.w, c.y, at.w - c.x - c.w, c.h},
                                  c};
        for (const SDL_Rect& part : parts) {
            if (part.w <= 0 || part.h <= 0) continue;
            if (&part == &parts[4]) SDL_SetTextureBlendMode(copy.Handle(), SDL_BLENDMODE_NONE);
            const SDL_FRect d = FromPixels(at.x - v.x + part.x, at.y - v.y + part.y, part.w, part.h, scale);
            SDL_RenderCopyF(renderer_, copy.Handle(), &part, &d);
        }
        SDL_SetTextureBlendMode(copy.Handle(), SDL_BLENDMODE_BLEND);
    } else {
        const SDL_FRect d = FromPixels(at.x - v.x, at.y - v.y, at.w, at.h, scale);
        SDL_RenderCopyF(renderer_, copy.Handle(), nullptr, &d);
    }
    ++stats_.drawCalls;
    ++stats_.keptDrawn;
}

SDL_Rect Canvas::OutputPixels(const SDL_FRect& rect) const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const PixelRect v = Viewport();
    return {static_cast<int>(static_cast<float>(v.x) + rect.x * sx), static_cast<int>(static_cast<float>(v.y) + rect.y * sy),
            static_cast<int>(rect.w * sx), static_cast<int>(rect.h * sy)};
}

void Canvas::DrawPieces(const CanvasTexture& texture, const Piece* pieces, int count, Color tint) {
    FlushFill();
    SDL_Rect at{}, core{};
    if (const CanvasTexture* made = caching_ ? Stretched(texture, pieces, count, &at, &core) : nullptr)
        return DrawKept(*made, at, tint, &core);
    PrepareCopy(texture, tint);
    for (int i = 0; i < count; ++i) {
        // An opaque part of a picture (a card's middle) covers what is under it: it is
        // copied, which spares the renderer blending every pixel of its stretch.
        const SDL_Rect& s = pieces[i].src;
        const bool copy = tint.a == 255 && !texture.Opaque() && texture.OpaqueIn(s.x, s.y, s.w, s.h);
        if (copy) SDL_SetTextureBlendMode(texture.Handle(), SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, texture.Handle(), &s, &pieces[i].dst);
        if (copy) SDL_SetTextureBlendMode(texture.Handle(), SDL_BLENDMODE_BLEND);
        ++stats_.drawCalls;
    }
}

const CanvasTexture* Canvas::Stretched(const CanvasTexture& texture, const Piece* pieces, int count, SDL_Rect* at,
                                       SDL_Rect* core) {
    // The output pixels of each piece, as the renderer would place them, and their bounds.
    SDL_Rect out[9];
    bool stretched = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    long area = 0;
    for (int i = 0; i < count; ++i) {
        out[i] = OutputPixels(pieces[i].dst);
        area += static_cast<long>(std::max(0, out[i].w)) * std::max(0, out[i].h);
        stretched = stretched || out[i].w != pieces[i].src.w || out[i].h != pieces[i].src.h;
        const SDL_Rect& o = out[i];
        left = i ? std::min(left, o.x) : o.x, top = i ? std::min(top, o.y) : o.y;
        right = i ? std::max(right, o.x + o.w) : o.x + o.w, bottom = i ? std::max(bottom, o.y + o.h) : o.y + o.h;
    }
    if (!stretched || right <= left || bottom <= top) return nullptr;
    // Keyed by the picture (by its serial: a freed picture's address may come back for
    // another) and where every piece lands relative to the bounds: the same layout
    // stretches to the same pixels wherever it is on screen.
    std::string key = std::to_string(texture.Serial());
    for (int i = 0; i < count; ++i) {
        for (int v : {pieces[i].src.x, pieces[i].src.y, pieces[i].src.w, pieces[i].src.h, out[i].x - left, out[i].y - top,
                      out[i].w, out[i].h}) {
            key += '|';
            key += std::to_string(v);
        }
    }
    // Opaque when an opaque picture's pieces tile the whole copy.
    const bool opaque = texture.Opaque() && area == static_cast<long>(right - left) * (bottom - top);
    *at = {left, top, right - left, bottom - top};
    // Otherwise the largest piece opaque through that no other piece overlaps (a card's
    // middle) is opaque in the copy too.
    *core = {};
    for (int i = 0; i < count && !opaque; ++i) {
        const SDL_Rect& s = pieces[i].src;
        if (static_cast<long>(out[i].w) * out[i].h <= static_cast<long>(core->w) * core->h || !texture.OpaqueIn(s.x, s.y, s.w, s.h))
            continue;
        bool alone = true;
        for (int j = 0; j < count && alone; ++j) alone = j == i || !SDL_HasIntersection(&out[i], &out[j]);
        if (alone) *core = {out[i].x - left, out[i].y - top, out[i].w, out[i].h};
    }
    return Kept(key, *at, opaque, [&] {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect d{out[i].x - left, out[i].y - top, out[i].w, out[i].h};
            SDL_RenderCopy(renderer_, texture.Handle(), &pieces[i].src, &d);
        }
    }, texture);
}

const CanvasTexture* Canvas::Kept(const std::string& key, const SDL_Rect& at, bool opaque, const std::function<void()>& paint,
                                  const CanvasTexture& texture, bool turned) {
    if (keepingUnder_) underKept_.push_back(key);
    KeptEntry& entry = kept_[key];
    entry.streak = entry.lastFrame + 1 == frame_ ? entry.streak + 1 : entry.lastFrame == frame_ ? entry.streak : 1;
    entry.lastFrame = frame_;
    // Only what holds still: what changes every frame (a popup opening) would be made and
    // thrown away each time.
    if (entry.texture || entry.streak < 2) return entry.texture.get();
    // A screen that has just come to rest would make all its copies in one frame: past the
    // budget they wait for the frames after, drawn afresh meanwhile.
    const long cost = static_cast<long>(at.w) * at.h * (turned ? kTurnCost : 1);
    if (keptMadeCost_ > 0 && keptMadeCost_ + cost > KeptBudget()) return nullptr;
    keptMadeCost_ += cost;
    entry.texture = MakeCopy(at, opaque, paint, texture);
    return entry.texture.get();
}

long Canvas::KeptBudget() const {
    const PixelRect v = Viewport();
    return static_cast<long>(v.w) * v.h / 2;
}

std::unique_ptr<CanvasTexture> Canvas::MakeCopy(const SDL_Rect& at, bool opaque, const std::function<void()>& paint,
                                                const CanvasTexture& texture) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!t) return nullptr;
    auto copy = std::make_unique<CanvasTexture>(t, at.w, at.h, at.w / PixelScale(), at.h / PixelScale(), opaque);
    // The picture copied, not blended, onto a transparent one: the copy then holds exactly
    // the pixels the renderer would have brought to the screen, alpha and all.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    PrepareCopy(texture, kWhite);
    SDL_SetTextureBlendMode(texture.Handle(), SDL_BLENDMODE_NONE);
    paint();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, sx, sy);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ApplyClip();
    return copy;
}

void Canvas::PrepareCopy(const CanvasTexture& texture, Color tint) {
    SDL_SetTextureColorMod(texture.Handle(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.Handle(), tint.a);
    SDL_SetTextureBlendMode(texture.Handle(), texture.Opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

std::string Canvas::TextKey(std::string_view text, const TextStyle& style) {
    float scale = PixelScale();
    std::string key = text_.Fonts().Resolve(style.font);
    key += '|';
    key += std::to_string(text_.Fonts().Generation());
    key += '|';
    AppendKey(key, style.size * scale);
    AppendKey(key, style.wrapWidth * scale);
    AppendKey(key, style.effectSize * scale);
    for (Color c : {style.color, style.effectColor})
        key += std::to_string((c.r << 24 | c.g << 16 | c.b << 8 | c.a) & 0xFFFFFFFFu) + '|';
    key += static_cast<char>('0' + static_cast<int>(style.align));
    key += static_cast<char>('0' + static_cast<int>(style.effect));
    key += '|';
    key += text;
    return key;
}

const CanvasTexture* Canvas::TextTexture(std::string_view text, const TextStyle& style) {
    TextEntry& entry = texts_[TextKey(text, style)];
    entry.lastFrame = frame_;
    if (!entry.texture) {
        entry.texture = MakeTexture(text_.Rasterize(text, style, PixelScale()));
        ++stats_.textsMade;
    }
    return entry.texture.get();
}

const CanvasTexture* Canvas::MadeTextTexture(std::string_view text, const TextStyle& style) {
    const auto found = texts_.find(TextKey(text, style));
    if (found == texts_.end() || !found->second.texture) return nullptr;
    found->second.lastFrame = frame_;
    return found->second.texture.get();
}

void Canvas::DrawText(std::string_view text, const TextStyle& style, const ScreenRect& box, Color tint) {
    if (text.empty() || tint.a == 0) return;
    if (Culled({box.x - box.w, box.y - std::max(box.h, style.size * 4), box.w * 3 + 1, std::max(box.h, style.size * 4) * 3}))
        return;
    const CanvasTexture* texture = TextTexture(text, style);
    if (!texture) return;
    float w = texture->LogicalWidth(), h = texture->LogicalHeight();
    float x = style.align == TextAlign::Left ? box.x : style.align == TextAlign::Center ? box.x + (box.w - w) / 2 : box.Right() - w;
    float y = box.h > 0 ? box.y + (box.h - h) / 2 : box.y;
    DrawTexture(*texture, {x, y, w, h}, tint);
}

void Canvas::PushClip(const ScreenRect& rect) {
    clips_.push_back(rect.Intersect(CurrentClip()));
    Record({.kind = Command::Kind::Clip});
}

void Canvas::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    Record({.kind = Command::Kind::Clip});
}

ScreenRect Canvas::CurrentClip() const { return clips_.empty() ? ScreenRect{0, 0, kLogicalWidth, kLogicalHeight} : clips_.back(); }

void Canvas::ApplyClip() {
    FlushFill();
    if (!appliedClip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ScreenRect& c = *appliedClip_;
    // Whole logical units, rounded outwards; an empty clip is skipped by Culled before SDL sees it.
    int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
    SDL_Rect r{left, top, static_cast<int>(std::ceil(c.Right())) - left, static_cast<int>(std::ceil(c.Bottom())) - top};
    SDL_RenderSetClipRect(renderer_, &r);
}

std::unique_ptr<CanvasTexture> Canvas::MakeTexture(const Image& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        LogError(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
    auto texture = std::make_unique<CanvasTexture>(t, image.width, image.height, image.logicalWidth, image.logicalHeight, opaque);
    if (!opaque) {
        std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y) {
            const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
            for (int x = 0, start = 0; x <= image.width; ++x) {
                if (x < image.width && row[x] >> 24 == 255) continue;
                if (x - start > runs[static_cast<std::size_t>(y)].second - runs[static_cast<std::size_t>(y)].first)
                    runs[static_cast<std::size_t>(y)] = {start, x};
                start = x + 1;
            }
        }
        texture->SetOpaqueRuns(std::move(runs));
    }
    return texture;
}

std::string Canvas::ScaleSuffix(float scale) { return '|' + std::to_string(std::lround(scale * 1000)); }

std::string Canvas::PictureKey(const std::string& path, float scale) { return path + ScaleSuffix(scale); }

void Canvas::Prefetch(const std::vector<std::string>& paths) {
    const float scale = PixelScale();
    if (!prefetcher_) prefetcher_ = std::make_unique<Prefetcher>();
    for (const std::string& path : paths) {
        std::string key = PictureKey(path, scale);
        if (path.empty() || images_.contains(key) || prefetcher_->Knows(key)) continue;
        prefetcher_->Add(std::move(key), path, scale);
    }
}

const CanvasTexture* Canvas::LoadTexture(const std::string& path, std::string* error) {
    float scale = PixelScale();
    std::string key = PictureKey(path, scale);
    auto it = images_.find(key);
    if (it == images_.end()) {
        ImageEntry entry;
        std::optional<Prefetcher::Made> made;
        if (prefetcher_) made = prefetcher_->Take(key);
        if (!made) {
            made.emplace();
            made->image = LoadImageFile(path, scale, &made->error);
        }
        entry.error = std::move(made->error);
        if (made->image) entry.texture = MakeTexture(*made->image);
        else LogError(entry.error);
        made.reset();
        ReturnFreedMemory();
        it = images_.emplace(key, std::move(entry)).first;
    }
    if (!it->second.texture && error) *error = it->second.error;
    return it->second.texture.get();
}

Image Canvas::ReadPixels() {
    Lay();
    FlushFill();
    PixelRect v = Viewport();
    Image image;
    image.width = v.w;
    image.height = v.h;
    image.logicalWidth = kLogicalWidth;
    image.logicalHeight = kLogicalHeight;
    image.pixels.assign(static_cast<std::size_t>(v.w) * v.h, 0);
    SDL_Rect rect{v.x, v.y, v.w, v.h};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), v.w * 4) != 0) {
        LogError(std::string("Cannot read the frame back: ") + SDL_GetError());
        image.pixels.assign(image.pixels.size(), 0);
    }
    return image;
}

bool Canvas::SaveScreenshot(const std::string& path, std::string* error) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return Fail(error, "Cannot write screenshot " + path + ": the folder " + folder.string() + " does not exist");
    Image frame = ReadPixels();
    // The frame is opaque; the readback's alpha channel is whatever the target kept.
    for (std::uint32_t& p : frame.pixels) p |= 0xFF000000u;
    return WritePng(frame, path, error);
}

}  // namespace engine
