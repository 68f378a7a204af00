// Banner-aware layout without a banner: every container goes to its no-banner position.
#include "platform/banner_check.h"

void BannerCheck::Init() { PlaceWithoutBanner(); }

void BannerCheck::UpdateBannerPosition() { PlaceWithoutBanner(); }

void BannerCheck::PlaceWithoutBanner() {
    for (const PanelBannerCheck& panel : panels)
        if (engine::SceneObject* container = panel.container.Get())
            container->SetLocalPosition(isGalaxyS8 ? panel.posNoBannerS8 : panel.posNoBanner);
}
