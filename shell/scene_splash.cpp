// The splash's start-up steps, its logo sequences with their wipes, and the hand-over to the lobby.
#include "shell/scene_splash.h"

#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/easing_util.h"
#include "kit/style.h"
#include "platform/device_util.h"
#include "platform/flurry_control.h"
#include "shell/catalogue_ahead.h"
#include "shell/g.h"
#include "shell/scene_changer.h"
#include "shell/scene_title.h"
#include "storage/user_storage.h"
#include "time/ntp_date_time.h"

namespace {

constexpr const char* kSpinnerPicture = "art/game/characters/Sushi_01.svg";
constexpr const char* kSpinnerEyes = "art/game/characters/eyes/Sushi_Face_Eye_00_Open.svg";

FilledRect& FullScreen(engine::SceneObject& object, engine::Color color, int depth) {
    auto& rect = object.AddComponent<FilledRect>();
    rect.width = UiStyle::kScreenWidth;
    rect.height = UiStyle::kScreenHeight;
    rect.SetColor(color);
    rect.depth = depth;
    return rect;
}

}  // namespace

bool SceneSplash::ShowsHealthNotice() { return DeviceUtil::IsChina(); }

void SceneSplash::PrepareRun(bool startNetworkClock) {
    const std::string language = UserStorage::Language();
    UserStorage::Language(language);
    G::SetupFonts(UserStorage::Language());
    // Analytics and attribution start here; the network clock starts synchronising.
    FlurryControl::instance().Init();
    AppsFlyerControl::instance().Init();
    if (startNetworkClock) NtpDateTime::instance().Init();
    G::InitEngineSetting();
}

void SceneSplash::Begin() {
    if (engine::SceneObject* o = loading.Get()) o->SetActive(false);
    PrepareRun(startNetworkClock);
    if (readCatalogueAhead) CatalogueAhead::StartForLobby(*GetWorld());
    for (const auto& widget : {widMaskTtoB01, widMaskBtoT02, widMaskTtoB03, widLogo, widHealth})
        if (engine::SceneObject* o = widget.Get()) o->SetActive(false);
    // The loading sign's picture is ready by the time it shows, and the title's art by the
    // time the lobby loads.
    engine::WidgetLayer& layer = engine::WidgetLayer::For(*GetWorld());
    layer.PrefetchPictures(*GetWorld(), SceneTitle::StartUpPictures());
    GetWorld()->Steps().Start(LogoSequence(ShowsHealthNotice()), &Object());
    // The backdrop and the logo are made before the first frame, which a slow first frame
    // would otherwise hold back and whose time the logo's animation would then skip.
    layer.MakeShownPictures(*GetWorld());
}

void SceneSplash::PlayWipe(engine::SceneObject& mask, bool cover) {
    // Covering, the mask comes down from above the screen; uncovering, it leaves upwards:
    // either way its lower edge sweeps the screen.
    const float off = UiStyle::kScreenHeight;
    mask.SetLocalPosition({0, cover ? off : 0, 0});
    mask.SetActive(true);
    engine::MoveTo(mask, {0, cover ? 0 : off, 0}, WIPE_TIME, {.name = "wipe", .easing = EasingUtil::QuadOut});
}

engine::Routine SceneSplash::LogoSequence(bool withHealthNotice) {
    auto show = [](const engine::Ref<engine::SceneObject>& o, bool on) {
        if (engine::SceneObject* object = o.Get()) object->SetActive(on);
    };
    show(widLogo, true);
    co_await engine::WaitForSeconds{LOGO_TIME};
    if (engine::SceneObject* mask = widMaskTtoB01.Get()) PlayWipe(*mask, true);
    co_await engine::WaitForSeconds{WIPE_TIME};
    show(widMaskTtoB01, false);
    show(widLogo, false);
    if (withHealthNotice) {
        if (engine::SceneObject* mask = widMaskBtoT02.Get()) PlayWipe(*mask, false);
        show(widHealth, true);
        co_await engine::WaitForSeconds{HEALTH_TIME};
        show(widMaskBtoT02, false);
        if (engine::SceneObject* mask = widMaskTtoB03.Get()) PlayWipe(*mask, true);
        co_await engine::WaitForSeconds{WIPE_TIME};
        show(widMaskTtoB03, false);
        show(widHealth, false);
    }
    if (engine::Label* label = loadingText.Get()) label->text = UiStyle::Text(key);
    show(loading, true);
    co_await engine::WaitForSeconds{LOADING_TIME};
    SceneChanger::ChangeToLobby();
}

SceneSplash& SceneSplash::Build(engine::World& world) {
    engine::SceneObject& object = *world.CreateObject("SceneSplash");
    object.AddComponent<engine::Panel>().depth = 0;
    SceneSplash& splash = object.AddComponent<SceneSplash>();

    // The warm backdrop stays for the whole splash; everything else comes and goes on it.
    engine::SceneObject& back = *object.CreateChild("imgBackground");
    auto& pattern = back.AddComponent<engine::Sprite>();
    pattern.picture = UiStyle::kBackgroundPicture;
    pattern.width = UiStyle::kScreenWidth;
    pattern.height = UiStyle::kScreenHeight;
    pattern.depth = -10;

    engine::SceneObject& logo = *object.CreateChild("widLogo");
    logo.SetLocalPosition({0, 80, 0});
    auto& picture = logo.AddComponent<engine::Sprite>();
    picture.picture = UiStyle::kLogoPicture;
    picture.width = 860;
    picture.height = 538;
    picture.depth = 1;
    engine::ScaleTo(logo, {1.04f, 1.04f, 1}, 1.2f,
                    {.name = "breathe", .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});
    splash.widLogo = &logo;

    // The health notice: a cream card with the two lines, centred.
    engine::SceneObject& health = *object.CreateChild("widHealth");
    auto& card = health.AddComponent<engine::Sprite>();
    card.picture = UiStyle::kCardPicture;
    card.border = UiStyle::kCardBorder;
    card.width = 900;
    card.height = 420;
    card.depth = 1;
    engine::SceneObject& lines = *health.CreateChild("lblHealth");
    engine::Label& notice = UiStyle::AddText(lines, "MJ_SPLASH_HEALTH", UiStyle::kFontNormal, 46, 780, 340);
    notice.wrapWidth = 780;
    notice.depth = 2;
    splash.widHealth = &health;

    // The wipes: the backdrop's cream sweeping over the screen, with an accent edge leading.
    auto mask = [&](const char* name) -> engine::SceneObject& {
        engine::SceneObject& m = *object.CreateChild(name);
        FullScreen(m, UiStyle::kCream, 5);
        engine::SceneObject& edge = *m.CreateChild("imgEdge");
        edge.SetLocalPosition({0, -UiStyle::kScreenHeight / 2, 0});
        auto& band = edge.AddComponent<FilledRect>();
        band.width = UiStyle::kScreenWidth;
        band.height = 24;
        band.SetColor(UiStyle::kAccent);
        band.depth = 6;
        return m;
    };
    splash.widMaskTtoB01 = &mask("widMaskTtoB01");
    splash.widMaskBtoT02 = &mask("widMaskBtoT02");
    splash.widMaskTtoB03 = &mask("widMaskTtoB03");

    // Loading: the sushi hopping above its label, low on the screen.
    engine::SceneObject& load = *object.CreateChild("loading");
    load.SetLocalPosition({0, -620, 0});
    engine::SceneObject& hopper = *load.CreateChild("imgSpinner");
    auto& sushi = hopper.AddComponent<engine::Sprite>();
    sushi.picture = kSpinnerPicture;
    sushi.overlay = kSpinnerEyes;
    sushi.width = 200;
    sushi.height = 100;
    sushi.depth = 7;
    engine::MoveTo(hopper, {0, 40, 0}, 0.35f,
                   {.name = "hop", .easing = EasingUtil::QuadOut, .loop = engine::TweenLoop::PingPong});
    engine::SceneObject& text = *load.CreateChild("lblLoading");
    text.SetLocalPosition({0, -110, 0});
    engine::Label& label = UiStyle::AddLabel(text, "", UiStyle::kFontHeader, 52, 800, 80);
    label.depth = 7;
    splash.loadingText = &label;
    splash.loading = &load;
    return splash;
}
