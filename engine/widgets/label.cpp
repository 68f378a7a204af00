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

void Label::Draw(Canvas& canvas, const WidgetPlacement& at) {
    if (text.empty()) return;
    // The colour goes into the texture so that an outline or shadow keeps its own; alpha
    // alone is applied at drawing, so fades reuse the texture.
    TextStyle style = Style(at.pixelsPerUnit);
    style.color = {at.color.r, at.color.g, at.color.b, 255};
    const CanvasTexture* texture = canvas.TextTexture(text, style);
    if (!texture) return;
    float w = texture->LogicalWidth() * at.scale.x, h = texture->LogicalHeight() * at.scale.y;
    const ScreenRect& box = at.rect;
    if (shrinkToFit && wrapWidth <= 0 && w > box.w && box.w > 0) {
        h *= box.w / w;
        w = box.w;
    }
    float x = alignment == TextAlign::Left ? box.x : alignment == TextAlign::Center ? box.x + (box.w - w) / 2 : box.Right() - w;
    canvas.DrawTextureRotated(*texture, {x, box.y + (box.h - h) / 2, w, h}, at.degrees, {255, 255, 255, at.color.a});
}

}  // namespace engine
