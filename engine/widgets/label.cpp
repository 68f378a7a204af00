// Labels: rasterised at the widget's unscaled size and stretched by its scale, so a popup's opening scale makes no new texture per frame.
#include "engine/widgets/label.h"

namespace engine {

TextStyle Label::Style(float pixelsPerUnit) const {
    TextStyle style;
    style.font = font;
    style.size = fontSize * pixelsPerUnit;
    style.align = alignment;
    style.wrapWidth = wrapWidth * pixelsPerUnit;
    style.effect = effect;
    style.effectColor = effectColor;
    style.effectSize = effectSize * pixelsPerUnit;
    return style;
}

TextStyle Label::DrawnStyle(const WidgetPlacement& at) const {
    // The colour goes into the texture so that an outline or shadow keeps its own; alpha
    // alone is applied at drawing, so fades reuse the texture.
    TextStyle style = Style(at.pixelsPerUnit);
    style.color = {at.color.r, at.color.g, at.color.b, 255};
    return style;
}

const CanvasTexture* Label::Texture(Canvas& canvas, const WidgetPlacement& at) const {
    if (text.empty()) return nullptr;
    return canvas.TextTexture(text, DrawnStyle(at));
}

Label::Extent Label::Place(const CanvasTexture& texture, const WidgetPlacement& at) const {
    float w = texture.LogicalWidth() * at.scale.x, h = texture.LogicalHeight() * at.scale.y;
    const ScreenRect& box = at.rect;
    float fit = 1;
    if (shrinkToFit && box.w > 0 && box.h > 0) {
        if (wrapWidth <= 0 && w > box.w) fit = box.w / w;
        if (wrapWidth > 0 && h > box.h) fit = box.h / h;
    }
    w *= fit;
    h *= fit;
    const float x = alignment == TextAlign::Left     ? box.x
                    : alignment == TextAlign::Center ? box.x + (box.w - w) / 2
                                                     : box.Right() - w;
    return {{x, box.y + (box.h - h) / 2, w, h}, fit};
}

Label::Extent Label::TextExtent(Canvas& canvas, const WidgetPlacement& at) {
    const CanvasTexture* texture = Texture(canvas, at);
    return texture ? Place(*texture, at) : Extent{{at.rect.x + at.rect.w / 2, at.rect.y + at.rect.h / 2, 0, 0}, 1};
}

void Label::KeepMadeText(Canvas& canvas, const WidgetPlacement& at) const {
    if (!text.empty()) canvas.MadeTextTexture(text, DrawnStyle(at));
}

void Label::Draw(Canvas& canvas, const WidgetPlacement& at) {
    const CanvasTexture* texture = Texture(canvas, at);
    if (!texture) return;
    canvas.DrawTextureRotated(*texture, Place(*texture, at).rect, at.degrees, {255, 255, 255, at.color.a});
}

}  // namespace engine
