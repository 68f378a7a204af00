// Panels that would make room for a banner, kept in their no-banner places since no banner is shown.
#pragma once

#include <vector>

#include "engine/scene_object.h"
#include "engine/vector.h"

// One container and its two local positions on each screen shape. Only the no-banner ones
// are used in this game; the others are kept for a build that shows a banner.
struct PanelBannerCheck {
    engine::Ref<engine::SceneObject> container;
    engine::Vector3 posNoBanner{0, 138, 0};
    engine::Vector3 posBanner{0, 238, 0};
    engine::Vector3 posNoBannerS8{0, 138, 0};  // tall screens (height over width above 2)
    engine::Vector3 posBannerS8{0, 308, 0};
};

class BannerCheck : public engine::Component {
public:
    std::vector<PanelBannerCheck> panels;
    // The tall-screen flag the start-up works out from the screen's shape.
    bool isGalaxyS8 = false;

    // At start-up: every container to its no-banner position.
    void Init();
    // When a banner has loaded: the same again, since none is ever shown.
    void UpdateBannerPosition();

private:
    void PlaceWithoutBanner();
};
