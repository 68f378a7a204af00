// Image files through librsvg and cairo; cairo works in premultiplied alpha, the engine does not.
#include "engine/render/image.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

#include "engine/folders.h"
#include "engine/localization.h"

namespace engine {
namespace {

// Loads .svg and .png files into the engine's straight-alpha Image and writes an Image back out as
// PNG. LoadImageFile resolves the path, checks extension, file and scale, then hands over to
// LoadSvg, which draws into the Image's own pixels, or LoadPng, which decodes to a cairo surface
// and copies it through FromCairo. Both ways end in Unpremultiply, and WritePng does the reverse
// multiplication. Failures come back as an empty result or false, with the reason left in *error.
// Fontconfig's configuration is process-wide, so it is set once, before the first SVG is read.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The false result lets a bool function report and leave in one statement; functions returning an
// optional ignore it and return nullopt themselves. A null error drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Undoes cairo's premultiplication in place: pixels holds cairo ARGB32 rows (hasAlpha) or RGB24
// rows, packed with no padding, and ends in the engine's straight-alpha layout.
void Unpremultiply(std::uint32_t* pixels, std::size_t count, bool hasAlpha) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = pixels[i];
        std::uint32_t a = hasAlpha ? p >> 24 : 255;
        std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Alpha 0 would divide by zero, and at 255 the colours are already straight. Adding a / 2
        // rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. The clamp keeps a
        // colour larger than its alpha from spilling into the neighbouring channel.
        if (a != 0 && a != 255) {
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Copies a cairo ARGB32 surface into an Image, undoing the premultiplication.
Image FromCairo(cairo_surface_t* surface, float logicalWidth, float logicalHeight) {
    // Cairo may hold drawing back, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.logicalWidth = logicalWidth;
    image.logicalHeight = logicalHeight;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo's stride may be wider than width * 4, while
    // Image rows are packed.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(image.width) * 4,
                    reinterpret_cast<unsigned char*>(image.pixels.data() + static_cast<std::size_t>(y) * image.width));
    Unpremultiply(image.pixels.data(), image.pixels.size(), cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    return image;
}

// librsvg lays out the text of an SVG (the logo's title) through Pango, whose first use would
// have fontconfig load the caches of every font on the system and keep them for the run. The
// art's text is set in the game's Latin face, so fontconfig is given the system's rules (its
// conf.d: hinting, aliases; Debian's cache folder) and that face's folder only. Failing that,
// it reads its own setup.
void UseOnlyTheGamesFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        const LanguageFont latin = FontFamilyFor("en");
        std::string setup = R"(<?xml version="1.0"?><fontconfig><include ignore_missing="yes">conf.d</include>)"
                            R"(<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix="xdg">fontconfig</cachedir>)";
        // A set, so that regular and bold faces sharing a folder list it once.
        const std::set<std::string> folders{std::filesystem::path(latin.regular).parent_path().string(),
                                            std::filesystem::path(latin.bold).parent_path().string()};
        for (const std::string& folder : folders) {
            setup += "<dir>";
            // The folder goes into XML text, where a bare & or < would make the whole setup
            // unparsable.
            for (const char c : folder) setup += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
            setup += "</dir>";
        }
        setup += "</fontconfig>";
        FcConfig* config = FcConfigCreate();
        if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(setup.c_str()), FcFalse) &&
            FcConfigBuildFonts(config))
            FcConfigSetCurrent(config);
        if (config) FcConfigDestroy(config);  // the current configuration keeps its own reference
    });
}

// The picture is rasterised at the SVG's own size times scale, while logicalWidth and
// logicalHeight keep the unscaled size: 100 x 50 at scale 1.5 gives 150 x 75 pixels that still
// cover 100 x 50 units.
std::optional<Image> LoadSvg(const std::string& path, float scale, std::string* error) {
    UseOnlyTheGamesFonts();
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!handle) {
        std::string reason = gerror ? gerror->message : "unreadable";
        if (gerror) g_error_free(gerror);
        Fail(error, "Cannot read SVG " + path + ": " + reason);
        return std::nullopt;
    }
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> owner(handle, g_object_unref);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        Fail(error, "Cannot read SVG " + path + ": the root element needs a width and a height in pixels");
        return std::nullopt;
    }
    // At least one pixel each way, so a tiny picture or small scale never rounds to an empty
    // surface.
    int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
    int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
    // librsvg draws straight into the picture's own pixels (cairo's rows of ARGB32 are packed
    // 4 bytes a pixel, as the engine's), so a large picture is not held twice while it is made.
    Image image;
    image.width = pw;
    image.height = ph;
    image.logicalWidth = static_cast<float>(w);
    image.logicalHeight = static_cast<float>(h);
    // Zeroed pixels are fully transparent, the background the SVG is drawn over. The surface made
    // next borrows this buffer, so the vector must not be resized until the surface is gone.
    image.pixels.assign(static_cast<std::size_t>(pw) * ph, 0);
    SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, pw, ph, pw * 4));
    cairo_t* cr = cairo_create(surface.get());
    // A viewport of the full pixel size makes librsvg scale the document to fill it; no cairo
    // scale is set besides.
    RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    // Cairo reports a failed creation or drawing through the surface's status, so one check after
    // drawing covers both. It has to be taken before the reset below releases the surface.
    const cairo_status_t status = cairo_surface_status(surface.get());
    surface.reset();
    if (!drawn || status != CAIRO_STATUS_SUCCESS) {
        std::string reason = gerror ? gerror->message : drawn ? cairo_status_to_string(status) : "cannot be drawn";
        if (gerror) g_error_free(gerror);
        Fail(error, "Cannot draw SVG " + path + ": " + reason);
        return std::nullopt;
    }
    Unpremultiply(image.pixels.data(), image.pixels.size(), true);
    return image;
}

std::optional<Image> LoadPng(const std::string& path, std::string* error) {
    // Cairo returns a surface in an error state rather than null when the file cannot be read,
    // hence the status check instead of a null check.
    SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        Fail(error, "Cannot read PNG " + path + ": " + cairo_status_to_string(status));
        return std::nullopt;
    }
    // Grey and palette PNGs come back as RGB24 or A8; paint them onto ARGB32 to read one layout.
    cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        int w = cairo_image_surface_get_width(surface.get()), h = cairo_image_surface_get_height(surface.get());
        // A new ARGB32 surface starts out transparent, so painting over it keeps the source's
        // alpha.
        SurfacePtr converted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_t* cr = cairo_create(converted.get());
        cairo_set_source_surface(cr, surface.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        surface = std::move(converted);
    }
    float w = static_cast<float>(cairo_image_surface_get_width(surface.get()));
    float h = static_cast<float>(cairo_image_surface_get_height(surface.get()));
    return FromCairo(surface.get(), w, h);
}

std::string Extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower case lets "ART.PNG" match ".png". The cast to unsigned char is needed because tolower
    // is undefined for negative values, which bytes of a non-ASCII name can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

// Each cast keeps the low 8 bits, so p >> 16 yields red without the alpha above it.
Color Image::At(int x, int y) const {
    std::uint32_t p = pixels.at(static_cast<std::size_t>(y) * width + x);
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
}

std::string ResolveAssetPath(const std::string& path) {
    // An empty path stays empty instead of turning into the assets folder itself; LoadImageFile
    // then refuses it for having no extension.
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    return (std::filesystem::path(AssetsFolder()) / path).string();
}

std::optional<Image> LoadImageFile(const std::string& path, float scale, std::string* error) {
    std::string full = ResolveAssetPath(path);
    std::string ext = Extension(full);
    if (ext != ".svg" && ext != ".png") {
        Fail(error, "Cannot read image " + full + ": only .svg and .png files are supported");
        return std::nullopt;
    }
    // The error_code overload reports trouble as false rather than throwing; a folder named like a
    // picture is refused here too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        Fail(error, "Cannot read image " + full + ": no such file");
        return std::nullopt;
    }
    // Written as !(scale > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negatives. A PNG is held to the same check although its pixels do not depend on
    // scale.
    if (!(scale > 0) || !std::isfinite(scale)) {
        Fail(error, "Cannot read image " + full + ": the scale must be a positive number");
        return std::nullopt;
    }
    return ext == ".svg" ? LoadSvg(full, scale, error) : LoadPng(full, error);
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    // A pixel count that disagrees with width * height is refused as well, since the loops below
    // index by those two.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return Fail(error, "Cannot write PNG " + path + ": the image is empty");
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            std::uint32_t a = p >> 24;
            // Premultiplies with rounding: colour 128 at alpha 128 gives (16384 + 127) / 255 = 64,
            // which Unpremultiply turns back into 128.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
        }
    }
    // Cairo has to be told that its memory was written directly, before it reads the surface
    // again.
    cairo_surface_mark_dirty(surface.get());
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return Fail(error, "Cannot write PNG " + path + ": " + cairo_status_to_string(status));
    return true;
}

}  // namespace engine
