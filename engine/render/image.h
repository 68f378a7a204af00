// Pictures in memory: SVG art rasterised by librsvg, PNG files read and written through cairo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace engine {

// Straight (not premultiplied) alpha, one 0xAARRGGBB word per pixel, rows top to bottom:
// the layout of SDL_PIXELFORMAT_ARGB8888, so it becomes a texture without conversion.
struct Image {
    int width = 0;
    int height = 0;
    // The size the picture is meant to cover on the logical screen: an SVG's own size, a
    // PNG's size in pixels. Rasterising for a denser output changes width and height only.
    float logicalWidth = 0;
    float logicalHeight = 0;
    std::vector<std::uint32_t> pixels;

    Color At(int x, int y) const;
};

// A relative path is looked up under the assets folder.
std::string ResolveAssetPath(const std::string& path);

// Reads an .svg (rasterised at its own size times scale, the output's pixels per logical
// unit) or a .png (at its own pixels). On failure gives nothing and *error names the file
// and what is wrong with it.
std::optional<Image> LoadImageFile(const std::string& path, float scale, std::string* error);

// Writes image as a PNG file; false with *error naming the file and the reason.
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace engine
