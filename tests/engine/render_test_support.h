// For the render and widget suites: an offscreen canvas at half density and pixel questions in logical units.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/canvas.h"

// Gives rendering tests a canvas to draw on and ways to question the resulting pixels. The fixture
// opens one frame before each test; the test draws, takes the finished image and hands it to the
// helpers. These work out the scale from the image width, so on the 540-pixel canvas logical x 100
// is column 50.
inline const std::string kArtDir = std::string(MAKIJAM_ASSETS_DIR) + "/art/";

// Where the pixels that differ from a background lie, in logical units.
struct InkBox {
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    int count = 0;
};

// The area is clipped to the image, and its right and bottom edges are exclusive.
inline InkBox FindInk(const engine::Image& frame, engine::Color background, engine::ScreenRect area = {0, 0, 1080, 1920},
                      int tolerance = 24) {
    InkBox box;
    float scale = frame.width / engine::kLogicalWidth;
    int x0 = static_cast<int>(area.x * scale), y0 = static_cast<int>(area.y * scale);
    int x1 = std::min(frame.width, static_cast<int>(area.Right() * scale));
    int y1 = std::min(frame.height, static_cast<int>(area.Bottom() * scale));
    for (int y = std::max(0, y0); y < y1; ++y) {
        for (int x = std::max(0, x0); x < x1; ++x) {
            engine::Color c = frame.At(x, y);
            // The channel differences are summed and alpha is ignored: 8 in each channel makes 24,
            // which still counts as background.
            if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) <= tolerance)
                continue;
            float lx = x / scale, ly = y / scale;
            // The first hit seeds the box; otherwise left and top would stay at 0.
            if (!box.any) box = {true, lx, ly, lx, ly, 0};
            box.left = std::min(box.left, lx);
            box.top = std::min(box.top, ly);
            // Adds the pixel's own width: at scale 0.5 column 10 alone spans 20 to 22.
            box.right = std::max(box.right, lx + 1 / scale);
            box.bottom = std::max(box.bottom, ly + 1 / scale);
            ++box.count;
        }
    }
    return box;
}

// The colour at a logical point of the frame.
inline engine::Color PixelAt(const engine::Image& frame, float x, float y) {
    float scale = frame.width / engine::kLogicalWidth;
    return frame.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

class CanvasTest : public testing::Test {
protected:
    static constexpr engine::Color kPaper{0xFF, 0xF6, 0xE8, 255};

    void SetUp() override {
        std::string error;
        canvas = engine::Canvas::CreateOffscreen(540, 960, &error);
        ASSERT_TRUE(canvas) << error;
        canvas->BeginFrame(kPaper);
    }

    // Closes the frame opened in SetUp, so another call needs a new BeginFrame first.
    engine::Image Frame() {
        canvas->EndFrame();
        return canvas->ReadPixels();
    }

    std::unique_ptr<engine::Canvas> canvas;
};
