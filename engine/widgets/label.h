// A line or block of text on a scene object, in a font reference that the interface language can redirect.
#pragma once

#include <string>

#include "engine/render/text.h"
#include "engine/widgets/widget.h"

namespace engine {

// The text is drawn in the object's colour (its ColorHolder) inside the widget's box:
// aligned left, centred or right, and centred vertically. Sizes are in the widget's units.
class Label : public Widget {
public:
    std::string text;
    std::string font = std::string(kFontRefNormal);
    float fontSize = 40;
    TextAlign alignment = TextAlign::Center;
    float wrapWidth = 0;  // 0: only '\n' breaks lines
    TextEffect effect = TextEffect::None;
    Color effectColor{0x3B, 0x2A, 0x1A, 255};
    float effectSize = 3;
    // A single line wider than the box, or wrapped lines taller than it, are drawn smaller
    // to fit it, so a long translation stays inside its button instead of running past the
    // edges. On for every label unless it is meant to spill.
    bool shrinkToFit = true;

    // The style the text is rasterised in for pixelsPerUnit logical pixels per unit.
    TextStyle Style(float pixelsPerUnit) const;
    void Draw(Canvas& canvas, const WidgetPlacement& at) override;

    // Where the text lands on the logical screen for a placement (unturned), and the share
    // of its natural size it is drawn at (below 1 when shrunk to fit). Empty for no text.
    struct Extent {
        ScreenRect rect;
        float scale = 1;
    };
    Extent TextExtent(Canvas& canvas, const WidgetPlacement& at);

    // For a label hidden this frame: the text already made for it is kept on as if drawn,
    // and none is made.
    void KeepMadeText(Canvas& canvas, const WidgetPlacement& at) const;

private:
    TextStyle DrawnStyle(const WidgetPlacement& at) const;
    Extent Place(const CanvasTexture& texture, const WidgetPlacement& at) const;
    const CanvasTexture* Texture(Canvas& canvas, const WidgetPlacement& at) const;
};

}  // namespace engine
