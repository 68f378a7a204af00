// makijam: the game in a portrait window, or headless on a virtual clock driven by a script.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
#include "app/play_probe.h"
#include "app/scene_probe.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "app/window_trace.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/analytics_file.h"
#include "platform/desktop_device_platform.h"
#include "platform/desktop_game_service_kit.h"
#include "platform/device_util.h"
#include "platform/file_cloud_store.h"
#include "platform/flurry_control.h"
#include "platform/heyzap_control.h"
#include "platform/notification_file.h"
#include "platform/house_ad.h"
#include "shell/g.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"
#include "shell/scene_splash.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "time/notification_control.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

namespace {

// An account setting from the environment; empty when unset.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionError& e) {
        std::fprintf(stderr, "makijam: %s\n(makijam --help lists the options)\n", e.what());
        return 2;
    }
    if (options.help) return std::fputs(kUsage, stdout), 0;

    std::vector<ScriptCommand> script;
    if (options.headless) {
        try {
            script = ParseScript(ReadScriptFile(options.script));
        } catch (const ScriptError& e) {
            return std::fprintf(stderr, "makijam: %s: %s\n", options.script.c_str(), e.what()), 2;
        }
    }

    if (options.assetsDir) engine::SetAssetsFolder(*options.assetsDir);
    if (options.dataDir) engine::SetDataFolder(*options.dataDir);
    const engine::DataFolderLock dataFolderLock(engine::DataFolder());
    if (!dataFolderLock.Refusal().empty())
        return std::fprintf(stderr, "makijam: %s\n", dataFolderLock.Refusal().c_str()), 1;
    engine::Application application(options.headless ? engine::Application::UrlOpener::RecordOnly
                                                     : engine::Application::UrlOpener::System);
    if (options.noNetwork) application.SetNetworkReachable(false);

    // The device as the desktop reports it: its locale, and addresses opened through the
    // application (recorded only, headless).
    DesktopDevicePlatform device(&application);
    DeviceUtil::SetPlatform(&device);
    struct DeviceRelease {
        ~DeviceRelease() { DeviceUtil::SetPlatform(nullptr); }
    } deviceRelease;

    engine::Localization texts;
    texts.LoadFromAssets();
    texts.AddFromAssets("localization/game.tsv");
    if (options.language) texts.SetLanguage(*options.language);

    const std::unique_ptr<engine::KeyValueStore> store = engine::OpenPreferenceStore();
    const engine::Clock clock = options.headless ? engine::Clock::Virtual(options.date.value_or(engine::Clock::DefaultVirtualStart()))
                                                 : options.date ? engine::Clock::Real(*options.date) : engine::Clock::Real();
    // The desktop has no game service: sign-in says so, and nothing is reported. It outlives
    // the world that holds the service's wrapper.
    DesktopGameServiceKit gameService;
    // The cloud snapshot's store: a file in a folder of the player's choosing (a synced
    // folder carries it to their other machines), read at the first save or load.
    // It outlives the world, whose cloud adapter lets go of it.
    FileCloudKeyValueStore cloud(FileCloudKeyValueStore::FolderFromSetting(engine::DataFolder()));
    engine::World world(clock, options.seed);
    // Every offer's video is the house ad: it loads after a short delay and sometimes fails,
    // its fills drawn from --seed and its count-down on the world's clock, so a script sees
    // the same ads on every run. The ad service lets go of it before the world goes.
    HouseAdSdk houseAds(world, texts, {.seed = options.seed});
    HeyzapControl::instance().SetSdk(&houseAds);
    HeyzapControl::instance().SetApplication(&application);
    struct AdsRelease {
        ~AdsRelease() {
            if (HeyzapControl::IsExistInstance()) HeyzapControl::instance().SetSdk(nullptr);
        }
    } adsRelease;
    // What would be sent to the analytics and attribution services is written to a file of
    // the data folder instead, stamped with the world's clock. Their accounts are settings.
    AnalyticsFile analytics(engine::DataFile(AnalyticsFile::kFileName), [&world] { return world.GetClock().WallNow(); });
    FlurryControl::instance().SetSdk(&analytics);
    FlurryControl::instance().apiKey = Setting("MAKIJAM_ANALYTICS_KEY");
    AppsFlyerControl::instance().SetSdk(&analytics);
    AppsFlyerControl::instance().devKey = Setting("MAKIJAM_ATTRIBUTION_DEV_KEY");
    AppsFlyerControl::instance().appId = Setting("MAKIJAM_ATTRIBUTION_APP_ID");
    struct AnalyticsRelease {
        ~AnalyticsRelease() {
            if (FlurryControl::IsExistInstance()) FlurryControl::instance().SetSdk(nullptr);
            if (AppsFlyerControl::IsExistInstance()) AppsFlyerControl::instance().SetSdk(nullptr);
        }
    } analyticsRelease;
    // The reminders the desktop would schedule are written to a file of the data folder. They
    // are scheduled when the application leaves the screen and when it quits.
    NotificationFile notifications(engine::DataFile(NotificationFile::kFileName));
    NotificationControl::instance().SetPlatform(&notifications);
    NotificationControl::instance().SetLocalization(&texts);
    struct RemindersAtQuit {
        ~RemindersAtQuit() {
            if (!NotificationControl::IsExistInstance()) return;
            NotificationControl::instance().ScheduleReminders(TimeUtil::Now());
            NotificationControl::instance().SetPlatform(nullptr);
        }
    } remindersAtQuit;
    // The trusted clock: public time servers in the window, only a named one headless, so
    // a script never depends on the internet; device time until an answer is accepted.
    NtpDateTime& trustedTime = NtpDateTime::instance();
    trustedTime.application = &application;
    if (options.ntpHost) trustedTime.UseServer(*options.ntpHost, options.ntpPort);
    const bool askTimeServers = !options.headless || options.ntpHost;

    // Sound comes only from a window: headless runs stay silent and need no device.
    const std::unique_ptr<engine::Audio> audio = options.headless ? nullptr : engine::Audio::Open();
    // One start-up for every way in: the lobby's game manager runs its start-up steps, then
    // goes to the title, or with --play straight into that stage, so the back key, the popups
    // and the clear chain are those of the menus. --lang stores the language as the user's
    // choice.
    EncryptedPrefs::SetStore(store.get());
    UserStorage::SetLocalization(&texts);
    UiStyle::SetTexts(&texts);
    if (options.language) UserStorage::Language(*options.language);
    world.RegisterScene(SceneChanger::LOBBY_SCENE, [&](engine::World& lobby) {
        try {
            GameManager& manager = GameManager::Build(lobby, {store.get(), audio.get(), &texts, &application, &gameService, &cloud});
            if (options.playPack) manager.StartAtStage(*options.playPack, options.playStage);
            else manager.Start();
        } catch (const std::exception& e) {
            // The game cannot be played without its lobby (its catalogue above all).
            std::fprintf(stderr, "makijam: %s%s\n", options.playPack ? "--play: " : "", e.what());
            std::exit(2);
        }
    });
    // The window opens before the first screen is built, so that its art is made for the
    // window (ahead, in the background) rather than on its first frame.
    std::unique_ptr<engine::Canvas> canvas;
    if (!options.headless) {
        std::string error;
        canvas = engine::Canvas::OpenWindow("Maki Jam", 540, 960, &error);
        // SDL falls back to drivers that draw nowhere when there is no display: that is no window.
        if (const char* driver = SDL_GetCurrentVideoDriver(); canvas && driver &&
                                                              (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
            canvas.reset();
            error = std::string("only SDL's ") + driver + " video driver is available";
        }
        if (!canvas) {
            std::fprintf(stderr,
                         "makijam: no display to open a window on (%s); run without one with: makijam --headless --script FILE\n",
                         error.c_str());
            return 1;
        }
        engine::WidgetLayer::For(world).Attach(world, canvas.get());
    }
    if (options.playPack) {
        // What the splash does before it loads the lobby, without its logo.
        SceneSplash::PrepareRun(askTimeServers);
        world.LoadScene(SceneChanger::LOBBY_SCENE);
    } else {
        // The splash first: it applies the stored language and its fonts, starts the trusted
        // clock and, after its logo, loads the lobby.
        SceneSplash& splash = SceneSplash::Build(world);
        splash.startNetworkClock = askTimeServers;
        splash.readCatalogueAhead = !options.headless;
        splash.Begin();
    }
    auto prefs = std::make_shared<PlayProbe>(*store, nullptr);
    const LobbyProbe probe([prefs](const std::string& key) { return prefs->Pref(key); });

    if (options.headless) {
        // No canvas: nothing is drawn between screenshots, but the layer still orders the
        // widgets each frame, which gives popups' touch areas their depth over the screen.
        engine::WidgetLayer::For(world).Attach(world, nullptr);
        HeadlessDriver driver(world, probe);
        // A time server's answer is awaited before each frame, so it lands on the same
        // virtual moment on every run, under load too.
        driver.SetFrameRunner([](const ScriptCommand&, engine::World& w) {
            if (NtpDateTime::IsExistInstance()) NtpDateTime::instance().AwaitAnswer();
            w.Tick();
        });
        try {
            driver.Run(script);
        } catch (const ExpectationFailed& e) {
            std::fprintf(stderr, "makijam: %s: %s\n", options.script.c_str(), e.what());
            return 1;
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "makijam: %s: %s\n", options.script.c_str(), e.what());
            return 2;
        }
        return 0;
    }

    G::ApplyFonts(canvas->Text().Fonts());
    if (!options.playPack) audio->PlayMusic("BGM_Levels");
    std::optional<WindowTrace> trace;
    if (options.trace) trace.emplace(world, probe, stdout);
    RunWindow(
        world, *canvas, [&] { return application.QuitRequested(); },
        [&](float dt, bool paused) {
            audio->SetSuspended(paused);
            audio->Update(dt);
            if (trace) trace->AfterFrame();
        });
    return 0;
}
