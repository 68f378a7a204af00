// The first screen of a run: the logo (and, in one region, a health notice) with their wipes, then the loading sign while the lobby loads.
#pragma once

#include <string>

#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/widgets/label.h"

namespace engine {
class World;
}

// Lives in the first engine scene, before the lobby exists. Begin applies the stored
// language and its fonts, starts the network clock, sets the engine up and plays the logo
// sequence; its last step loads the lobby (SceneChanger::ChangeToLobby), which replaces
// this scene. The whole sequence runs on the world's clock: 2.9 seconds to the lobby, 5.7
// with the health notice.
class SceneSplash : public engine::Component {
public:
    static constexpr float LOGO_TIME = 2.5f;
    static constexpr float HEALTH_TIME = 2.5f;
    static constexpr float WIPE_TIME = 0.3f;
    static constexpr float LOADING_TIME = 0.1f;

    engine::Ref<engine::SceneObject> widLogo, widHealth, widMaskTtoB01, widMaskBtoT02, widMaskTtoB03, loading;
    engine::Ref<engine::Label> loadingText;
    std::string key = "MJ_LOADING_WAIT";  // the loading label's text
    // The network clock asks its time servers from here; headless runs without a server
    // of their own leave it off, so they never depend on the internet.
    bool startNetworkClock = true;
    // The lobby's catalogue is read on a worker thread while the logo shows (CatalogueAhead),
    // when asked: the window's runs ask, headless runs read it as the lobby loads, so that
    // their log lines keep one order.
    bool readCatalogueAhead = false;

    void Begin();
    // What every run does before the lobby loads: the stored language, applied by storing it
    // back, and its fonts; the network clock, when asked; the engine's settings.
    static void PrepareRun(bool startNetworkClock);
    // Whether this run shows the health notice (DeviceUtil::IsChina).
    static bool ShowsHealthNotice();

    static SceneSplash& Build(engine::World& world);

private:
    engine::Routine LogoSequence(bool withHealthNotice);
    // A wipe mask slides over the whole screen (cover) or off it (uncover) in the wipe's time.
    void PlayWipe(engine::SceneObject& mask, bool cover);
};
