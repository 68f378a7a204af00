// The desktop house ad: loads that answer late and sometimes fail, the card's count-down, its close button and its look.
#include "platform/house_ad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/folders.h"
#include "engine/localization.h"
#include "engine/render/canvas.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "platform/heyzap_control.h"

namespace {

// What the ad reported, in order.
struct Journal {
    std::vector<std::string> lines;

    RewardedAdHandlers Handlers() {
        RewardedAdHandlers h;
        h.onLoaded = [this] { lines.push_back("loaded"); };
        h.onFailedToLoad = [this](const std::string&) { lines.push_back("failed to load"); };
        h.onOpening = [this] { lines.push_back("opening"); };
        h.onFailedToShow = [this](const std::string&) { lines.push_back("failed to show"); };
        h.onUserEarnedReward = [this] { lines.push_back("earned"); };
        h.onClosed = [this] { lines.push_back("closed"); };
        return h;
    }
};

class HouseAdTest : public ::testing::Test {
protected:
    HouseAdTest() {
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        texts.LoadFromAssets("localization/game.tsv");
        // Colliders take their picking depth from the widget layer's frame.
        engine::WidgetLayer::For(world).Attach(world, nullptr);
    }
    ~HouseAdTest() override { engine::SetAssetsFolder(""); }

    std::unique_ptr<RewardedAd> MakeAd(HouseAdSettings settings) {
        sdk = std::make_unique<HouseAdSdk>(world, texts, settings);
        return sdk->CreateRewardedAd(HeyzapControl::AD_OPTIONS["VIDEO"], journal.Handlers());
    }

    std::unique_ptr<RewardedAd> LoadedAd(HouseAdSettings settings = {.failureRate = 0}) {
        std::unique_ptr<RewardedAd> ad = MakeAd(settings);
        ad->Load();
        world.Run(settings.loadDelay + 0.1f);
        EXPECT_TRUE(ad->IsLoaded());
        journal.lines.clear();
        return ad;
    }

    void Tap(const std::string& name) {
        engine::SceneObject* target = world.FindObject(name);
        ASSERT_NE(target, nullptr) << name;
        const engine::Vector2 at = engine::WorldToScreen(world, engine::View::Interface, target->Position());
        world.GetGestures().PointerDown(at);
        world.Tick();
        world.GetGestures().PointerUp(at);
        world.Tick();
    }

    std::string Text(const std::string& name) {
        engine::SceneObject* object = world.FindObject(name);
        return object ? object->GetComponent<engine::Label>()->text : "(no " + name + ")";
    }

    engine::World world;
    engine::Localization texts;
    std::unique_ptr<HouseAdSdk> sdk;
    Journal journal;
};

struct Fill {
    float failureRate;
    std::string answer;
};

class HouseAdFillTest : public HouseAdTest, public ::testing::WithParamInterface<Fill> {};

TEST_P(HouseAdFillTest, ALoadAnswersAfterItsDelay) {
    std::unique_ptr<RewardedAd> ad = MakeAd({.loadDelay = 1.5f, .failureRate = GetParam().failureRate});
    ad->Load();
    world.Run(1.4f);
    EXPECT_TRUE(journal.lines.empty());
    world.Run(0.2f);
    EXPECT_EQ(journal.lines, std::vector<std::string>{GetParam().answer});
    EXPECT_EQ(ad->IsLoaded(), GetParam().answer == "loaded");
}

INSTANTIATE_TEST_SUITE_P(Rates, HouseAdFillTest, ::testing::Values(Fill{0, "loaded"}, Fill{1, "failed to load"}));

// The fills come from the world's generator: a seed replays them, and the rate holds.
TEST(HouseAdFills, FollowTheWorldsSeedAndTheFailureRate) {
    engine::Localization texts;
    auto failures = [&texts](std::uint64_t seed) {
        engine::World world(engine::Clock::Virtual(), seed);
        HouseAdSdk sdk(world, texts, {.loadDelay = 0, .failureRate = 0.25f});
        Journal journal;
        std::unique_ptr<RewardedAd> ad = sdk.CreateRewardedAd("house-video", journal.Handlers());
        std::string pattern;
        for (int i = 0; i < 400; ++i) {
            journal.lines.clear();
            ad->Load();
            world.Tick();
            pattern += journal.lines == std::vector<std::string>{"failed to load"} ? 'x' : '.';
        }
        return pattern;
    };
    const std::string first = failures(7);
    EXPECT_EQ(failures(7), first);
    EXPECT_NE(failures(8), first);
    const auto failed = std::count(first.begin(), first.end(), 'x');
    EXPECT_GT(failed, 70);
    EXPECT_LT(failed, 130);
}

TEST(HouseAdSettingsTest, SettingsThatCannotWorkAreRefusedByName) {
    engine::World world;
    engine::Localization texts;
    const struct {
        HouseAdSettings settings;
        const char* named;
    } cases[] = {
        {{.failureRate = 1.5f}, "failure rate"},
        {{.failureRate = -0.1f}, "failure rate"},
        {{.failureRate = std::nanf("")}, "failure rate"},
        {{.loadDelay = -1}, "load delay"},
        {{.loadDelay = INFINITY}, "load delay"},
        {{.countdownSeconds = 0}, "count-down"},
    };
    for (const auto& c : cases) {
        try {
            HouseAdSdk sdk(world, texts, c.settings);
            ADD_FAILURE() << "accepted settings with a bad " << c.named;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(HouseAdSdk(world, texts, {.loadDelay = 0, .failureRate = 1, .countdownSeconds = 1}));
}

TEST_F(HouseAdTest, TheCardCountsDownEarnsAndClosesOnTheButton) {
    std::unique_ptr<RewardedAd> ad = LoadedAd({.failureRate = 0, .countdownSeconds = 5});
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(journal.lines, std::vector<std::string>{"opening"});
    world.Tick();
    EXPECT_EQ(Text("lblCountdown"), "Reward in 5s");
    EXPECT_EQ(Text("lblLine"), texts.Get("MJ_AD_HOUSE"));
    world.Run(2.0f);
    EXPECT_EQ(Text("lblCountdown"), "Reward in 3s");

    world.Run(3.1f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "earned"}));
    EXPECT_EQ(Text("lblCountdown"), "Reward earned!");

    Tap("btnAdClose");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "earned", "closed"}));
    EXPECT_EQ(world.FindObject("HouseAd"), nullptr);

    // An ad shows once.
    ad->Show();
    EXPECT_EQ(journal.lines.back(), "failed to show");
}

TEST_F(HouseAdTest, ClosingEarlyEarnsNothingAndTheCardTakesEveryOtherTouch) {
    int gameTaps = 0;
    engine::SceneObject& underneath = *world.CreateObject("btnGame");
    engine::MakeButton(underneath, "art/button.svg", 1080, 1920).onClick = [&gameTaps] { ++gameTaps; };

    std::unique_ptr<RewardedAd> ad = LoadedAd();
    ad->Show();
    world.Run(1.0f);
    Tap("imgHero");
    EXPECT_EQ(gameTaps, 0);
    EXPECT_NE(world.FindObject("HouseAd"), nullptr);

    Tap("btnAdClose");
    world.Run(6.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "closed"}));
    Tap("btnGame");
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(HouseAdTest, ShowingBeforeTheLoadAnswersFails) {
    std::unique_ptr<RewardedAd> ad = MakeAd({.failureRate = 0});
    ad->Show();
    ad->Load();
    ad->Show();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"failed to show", "failed to show"}));
    EXPECT_EQ(world.FindObject("HouseAd"), nullptr);
}

// The whole path a reward button takes on the desktop.
TEST_F(HouseAdTest, TheAdServiceOverTheHouseAdGrantsOnceAfterTheCountDown) {
    HouseAdSdk house(world, texts, {.loadDelay = 1.0f, .failureRate = 0, .countdownSeconds = 3});
    engine::Application application;
    HeyzapControl& ads = HeyzapControl::instance();
    ads.SetSdk(&house);
    ads.SetApplication(&application);

    int rewards = 0;
    ads.ShowRewardVideo([&rewards] { ++rewards; });
    world.Run(1.2f);
    ASSERT_NE(world.FindObject("HouseAd"), nullptr);
    world.Run(3.1f);
    Tap("btnAdClose");
    world.Run(0.1f);
    EXPECT_EQ(rewards, 1);
    world.Run(1.2f);
    EXPECT_TRUE(ads.IsLoadedVideo());

    ads.ShowRewardVideo([&rewards] { ++rewards; });
    world.Run(1.0f);
    Tap("btnAdClose");
    world.Run(3.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(world.FindObject("HouseAd"), nullptr);
}

// Renders the card into the software target in a few languages; the PNGs are left in the
// test's folder for a look.
TEST_F(HouseAdTest, TheCardIsDrawnOverADimmedScreen) {
    std::string error;
    std::unique_ptr<engine::Canvas> canvas = engine::Canvas::CreateOffscreen(540, 960, &error);
    ASSERT_TRUE(canvas) << error;
    engine::WidgetLayer::For(world).SetCanvas(canvas.get());

    std::unique_ptr<RewardedAd> ad;
    for (const char* language : {"en", "ja", "th", "ru"}) {
        texts.SetLanguage(language);
        ad = LoadedAd();
        ad->Show();
        world.Run(1.5f);
        const std::string file = std::string("house_ad_") + language + ".png";
        ASSERT_TRUE(canvas->SaveScreenshot(file, &error)) << error;
        const engine::Image frame = canvas->ReadPixels();
        auto at = [&frame](float x, float y) { return frame.At(static_cast<int>(x / 2), static_cast<int>(y / 2)); };
        // The screen's corner is dimmed, the card's middle is cream, the close button is the accent.
        const engine::Color corner = at(20, 20), card = at(110, 1000), button = at(300, 1505);
        EXPECT_LT(corner.r, 0xB0) << language;
        EXPECT_GT(card.r, 0xF0) << language;
        EXPECT_GT(card.g, 0xE8) << language;
        EXPECT_GT(button.r, 0xE0) << language;
        EXPECT_LT(button.g, 0x90) << language;
    }
}

}  // namespace
