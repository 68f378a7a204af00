// The menu screens in a fresh lobby: the title's entry chain and reward ad, the daily button's rule, the options' switches, the language popup with its fonts, the pack plate; and makijam from its splash, across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/table_stage.h"
#include "engine/application.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/render/fonts.h"
#include "engine/world.h"
#include "game/level_mark.h"
#include "kit/event_bus.h"
#include "kit/panel_notice.h"
#include "kit/popup_control.h"
#include "platform/desktop_device_platform.h"
#include "platform/device_util.h"
#include "platform/heyzap_control.h"
#include "platform/scripted_ad_sdk.h"
#include "rewards/panel_attendance.h"
#include "shell/g.h"
#include "shell/game_manager.h"
#include "shell/panel_language.h"
#include "shell/scene_changer.h"
#include "shell/scene_option.h"
#include "shell/scene_title.h"
#include "storage/constants.h"
#include "storage/user_storage.h"
#include "time/review_control.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

// Builds the real game manager in a new world for each test, over a memory store, the text table
// and a scratch data folder, then plays it by pressing buttons and running the world's clock.
// Results are read back from UserStorage, the popups, the labels and the last address the
// application opened. HeyzapControl and DeviceUtil are reached through static access, so whatever
// a test lends them from its own stack has to be taken out again. The last group works from
// outside instead: it hands scripts to the makijam program and judges it by its exit status.
class MenuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("makijam-menu-screens-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could otherwise pass its
        // saved data to this test.
        fs::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_ / "data");
        texts_.LoadFromAssets();
        texts_.AddFromAssets("localization/game.tsv");
        world_ = std::make_unique<engine::World>();
        // Builds without starting, which lets a test store its preconditions (attendance, stars,
        // language, switches) before the start-up reads them.
        manager_ = &GameManager::Build(*world_, {&store_, nullptr, &texts_, &application_});
        UserStorage::SetLocalization(&texts_);
    }
    void TearDown() override {
        // The ad tests lend HeyzapControl an SDK that lives on the test body's stack. Clearing the
        // pointer here keeps the next test from finding it.
        HeyzapControl::instance().SetSdk(nullptr);
        world_.reset();
        fs::remove_all(dir_);
    }
    // The start-up, up to the frame in which the title is entered.
    void StartToTitle() {
        manager_->Start();
        // Ticks frame by frame and stops in the very frame the title becomes current, so a test
        // can watch what follows from its beginning. The limit of 120 frames turns a start-up that
        // never gets there into a failed assertion instead of an endless loop.
        for (int i = 0; i < 120 && manager_->GetCurSceneType() != SceneType::title; ++i) world_->Tick();
        ASSERT_EQ(manager_->GetCurSceneType(), SceneType::title);
    }
    void Begin() {
        manager_->Start();
        // Unlike StartToTitle, this runs a whole second, long enough to pass the title's entry
        // chain when nothing in it waits.
        world_->Run(1);
    }
    void Go(SceneType type) {
        manager_->ChangeTo(type);
        world_->Run(1);
    }
    template <class T>
    T& Screen(SceneType type) {
        // The scenes are indexed by the number of their SceneType, so T has to be the class that
        // sits in that slot, as SceneTitle does for SceneType::title. With another class the cast
        // yields null and there is nothing to refer to.
        return *dynamic_cast<T*>(manager_->sceneChanger->scenes[static_cast<int>(type)].Get());
    }
    engine::SceneObject* Find(const std::string& name) { return world_->FindObject(name, true); }
    void ClearBeginner(int stages) {
        // Ids count from 1 and include the last, so ClearBeginner(4) after ClearBeginner(3) clears
        // stages 1 to 3 again and adds the fourth.
        for (int id = 1; id <= stages; ++id) TableStage::instance().SetStageClear(beginner, id, 3, 5, GameClearResult::perfect);
    }

    fs::path dir_;
    engine::Localization texts_;
    engine::Application application_;
    engine::MemoryKeyValueStore store_;
    // Declared after the store, the texts and the application, whose addresses the manager was
    // given: members are destroyed in reverse order, so the world goes first even if TearDown has
    // not reset it.
    std::unique_ptr<engine::World> world_;
    GameManager* manager_ = nullptr;
};

// ---- the title's entry chain ----

// Enough stars for the second level: the chain's level step opens it when it runs.
TEST_F(MenuScreensTest, WithAttendanceDueTheChainHoldsInputForATenthsThreeThenGoesOn) {
    UserStorage::Attendance(true);
    UserStorage::TotalStar(manager_->GetNeededStarCountForLevelOpen(1));
    // Begin would not do here, as its full second runs past the three tenths this test measures.
    StartToTitle();
    EXPECT_EQ(UserStorage::OpenLevel(), 0);
    EXPECT_TRUE(manager_->popupControl->block->ActiveSelf());
    // 0.25 s is still inside the hold of 0.3 s. The 0.1 s that follows makes 0.35 s, just past it,
    // so the two runs bracket the moment the attendance popup opens.
    world_->Run(0.25f);
    EXPECT_EQ(UserStorage::OpenLevel(), 0) << "the level step waits for the attendance step";
    world_->Run(0.1f);
    ASSERT_TRUE(manager_->popupControl->IsOpen(PopupType::attendance));
    EXPECT_EQ(UserStorage::OpenLevel(), 0) << "the level step waits for the attendance popup to close";
    auto& attendance = manager_->popupControl->PopupAt<PanelAttendance>(PopupType::attendance);
    attendance.btnGetOn->onClick();
    world_->Run(6);  // the reward popup's act
    // The close button is pressed only once it is shown, because calling onClick directly would
    // run the handler of a hidden button as well.
    ASSERT_TRUE(attendance.btnClose->Object().ActiveSelf());
    attendance.btnClose->onClick();
    world_->Run(0.5f);
    EXPECT_FALSE(manager_->popupControl->IsOpen(PopupType::attendance));
    // The stars sufficed from the start, so the rise from 0 to 1 only now shows that the level
    // step was held back by the popup and not by a lack of stars.
    EXPECT_EQ(UserStorage::OpenLevel(), 1);
}

TEST_F(MenuScreensTest, WithoutAttendanceTheLevelStepRunsAtOnce) {
    UserStorage::Attendance(false);
    UserStorage::TotalStar(manager_->GetNeededStarCountForLevelOpen(1));
    StartToTitle();
    // No time is run after the title is entered: the level is already open in that same frame, so
    // without attendance there is no hold before the step.
    EXPECT_EQ(UserStorage::OpenLevel(), 1);
}

TEST_F(MenuScreensTest, TheDailyPuzzleOpensOnceTheFourthBeginnerStageIsCleared) {
    Begin();
    ClearBeginner(3);
    EXPECT_FALSE(SceneTitle::IsDailyPuzzleOpen());
    ClearBeginner(4);
    EXPECT_TRUE(SceneTitle::IsDailyPuzzleOpen());
    // The static rule answers at once, while the button is looked at after leaving the title and
    // entering it again.
    Go(SceneType::SelectLevel);
    Go(SceneType::title);
    ASSERT_NE(Find("btnDailyPuzzle"), nullptr);
    EXPECT_TRUE(Find("btnDailyPuzzle")->ActiveSelf());
}

TEST_F(MenuScreensTest, TheButtonsOfThePopupsShowAndOptionsLeadsToTheSettings) {
    Begin();
    ASSERT_NE(Find("btnAttendance"), nullptr);
    EXPECT_TRUE(Find("btnAttendance")->ActiveInHierarchy()) << "the attendance popup exists";
    EXPECT_TRUE(Find("btnRecord")->ActiveInHierarchy()) << "the records popup exists";
    EXPECT_TRUE(Find("btnShop")->ActiveInHierarchy());
    EXPECT_TRUE(Find("btnPlayerSelect")->ActiveInHierarchy());
    Find("btnOption")->GetComponent<engine::Button>()->onClick();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::Option);
}

// ---- the title's reward ad ----

struct AdCase {
    PuzzleRewardType offered;
    // What the store holds after one watched video: an offer of hints leaves 3 hints and 0 coins,
    // an offer of coins 0 hints and 20 coins.
    int hints, coins;
};

class TitleAdTest : public MenuScreensTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(TitleAdTest, GrantsThroughTheRewardPopupOnlyOnceTheVideoIsWatched) {
    ScriptedAdSdk sdk;
    HeyzapControl::instance().SetSdk(&sdk);
    HeyzapControl::instance().SetApplication(&application_);
    Begin();
    // The grant goes through this popup, so its slot has to be filled before the video is worth
    // playing.
    ASSERT_TRUE(manager_->popupControl->popups[static_cast<int>(PopupType::hintStageReward)]);
    std::vector<std::string> events;
    EventBus::Subscribe(Marlo::EventBusSystem::ParamHandler<GameEventType>{
        Marlo::EventBusSystem::HandlerIdentity{.receiver = this}, [&](GameEventType e, const EventParam& p) {
            // Keeps just the two ad events, each as its name and its text, such as "CLICK_AD
            // title". Other events on the bus would make the exact comparisons below depend on
            // unrelated parts of the game.
            if (e == GameEventType::CLICK_AD || e == GameEventType::AD_END) events.push_back(std::string(EnumName(e)) + " " + p.Text());
        }});
    // The SDK and the application are set before Init, after which the scripted SDK has an ad to
    // report on. The report comes from another thread, and a frame is run before the button is
    // pressed.
    HeyzapControl::instance().Init();
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world_->Tick();

    Screen<SceneTitle>(SceneType::title).OnClick_AD(GetParam().offered);
    // With the video still open, the click has been announced but hints, coins and the reward time
    // are untouched. This rules out a grant made on the press.
    world_->Run(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"CLICK_AD title"});
    EXPECT_EQ(UserStorage::Hint(), 0);
    EXPECT_EQ(UserStorage::Coin(), 0);
    EXPECT_EQ(UserStorage::RewardedTimeFromTitle(), "");

    // Asked for again after the press, so that the ad being ended is the newest one the SDK knows
    // at this point.
    ScriptedAdSdk::Ad& ad = sdk.Latest();
    ad.Watched();
    world_->Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"CLICK_AD title", "AD_END title"}));
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::hintStageReward);
    // Both amounts are checked in both cases, so an offer that paid out the other kind, or both
    // kinds, would fail.
    EXPECT_EQ(UserStorage::Hint(), GetParam().hints);
    EXPECT_EQ(UserStorage::Coin(), GetParam().coins);
    EXPECT_FALSE(UserStorage::RewardedTimeFromTitle().empty());
}

INSTANTIATE_TEST_SUITE_P(Offers, TitleAdTest,
                         ::testing::Values(AdCase{PuzzleRewardType::Hint, 3, 0}, AdCase{PuzzleRewardType::Coin, 0, 20}));

TEST_F(MenuScreensTest, AVideoClosedEarlyGrantsNothing) {
    ScriptedAdSdk sdk;
    HeyzapControl::instance().SetSdk(&sdk);
    HeyzapControl::instance().SetApplication(&application_);
    Begin();
    HeyzapControl::instance().Init();
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world_->Tick();
    Screen<SceneTitle>(SceneType::title).OnClick_AD(PuzzleRewardType::Coin);
    ScriptedAdSdk::Ad& ad = sdk.Latest();
    // False ends the video without its having been watched. The reward time has to stay empty too,
    // or the player would count as rewarded without having received anything.
    ad.Watched(false);
    world_->Run(1);
    EXPECT_EQ(UserStorage::Coin(), 0);
    EXPECT_EQ(UserStorage::RewardedTimeFromTitle(), "");
    EXPECT_EQ(manager_->GetTopPopupType(), PopupType::none);
}

// ---- fonts and the language popup ----

struct FontCase {
    const char* language;
    // The ending of the local font names, shared by several languages: "no" serves zh-cn, zh-tw,
    // vi and ru.
    const char* suffix;
    const char* headerFace;
};

TEST(MenuFonts, EachLanguageGetsItsLocalFontsLeadingToAnInstalledFace) {
    // The suffix alone does not settle the face: zh-cn and zh-tw both use "no" but lead to the SC
    // and the TC face. The unknown code "xx" stands for any language without an entry and falls
    // back to the Latin fonts, as "en" does.
    const FontCase cases[] = {
        {"ko", "ko", "Noto Sans CJK KR Bold"},    {"ja", "ja", "Noto Sans CJK JP Bold"},
        {"zh-cn", "no", "Noto Sans CJK SC Bold"}, {"zh-tw", "no", "Noto Sans CJK TC Bold"},
        {"vi", "no", "Noto Sans CJK SC Bold"},    {"ru", "no", "Noto Sans CJK SC Bold"},
        {"th", "th", "Noto Sans Thai Bold"},      {"en", "latin", "DejaVu Sans Bold"},
        {"pt", "latin", "DejaVu Sans Bold"},      {"xx", "latin", "DejaVu Sans Bold"},
    };
    engine::World world;
    for (const FontCase& c : cases) {
        // A new library for each language, so that no reference can resolve through an entry left
        // by the case before.
        engine::FontLibrary fonts;
        G::SetupFonts(c.language);
        G::ApplyFonts(fonts);
        const G::LocalFonts local = G::FontsFor(c.language);
        EXPECT_EQ(local.header, std::string("Fonts/Local/Font_Header_") + c.suffix) << c.language;
        EXPECT_EQ(local.normal, std::string("Fonts/Local/Font_Normal_") + c.suffix) << c.language;
        // The general header reference and the local font's own name have to end at the same face.
        // For "ko" these are kFontRefHeader and "Fonts/Local/Font_Header_ko", both leading to Noto
        // Sans CJK KR Bold.
        EXPECT_EQ(fonts.Resolve(engine::kFontRefHeader), c.headerFace) << c.language;
        EXPECT_EQ(fonts.Resolve(local.header), c.headerFace) << c.language;
        for (std::string_view ref : {engine::kFontRefHeader, engine::kFontRefNormal}) {
            const engine::FontFace* face = fonts.Face(fonts.Resolve(ref));
            ASSERT_NE(face, nullptr) << c.language;
            // Looks for the font file on the machine running the test, so the faces named above
            // have to be installed there.
            EXPECT_TRUE(fs::exists(face->path)) << c.language << ": " << face->path;
        }
    }
}

TEST_F(MenuScreensTest, ChoosingJapaneseSwitchesTextsFontsAndTheMark) {
    // Stored before the start, so the popup opens with its mark on English and the later move to
    // Japanese is a real change.
    UserStorage::Language("en");
    Begin();
    Go(SceneType::Option);
    Find("btnLanguage")->GetComponent<engine::Button>()->onClick();
    world_->Run(0.5f);
    ASSERT_EQ(manager_->GetTopPopupType(), PopupType::language);
    auto& panel = manager_->popupControl->PopupAt<PanelLanguage>(PopupType::language);
    // Equal counts together with a button found for every code mean that no language is missing
    // and no button is left over.
    ASSERT_EQ(panel.btnLanguageList.size(), engine::Localization::KnownLanguages().size());
    for (std::string_view code : engine::Localization::KnownLanguages())
        EXPECT_NE(panel.FindLanguageButton(std::string(code)), nullptr) << code;
    EXPECT_EQ(panel.FindLanguageButton("xx"), nullptr);
    // The mark shows the choice by hanging under the chosen button, so its parent tells which
    // language is selected.
    EXPECT_EQ(panel.selectMark->Parent(), &panel.FindLanguageButton("en")->Object());

    // No time is run between this press and the checks: the stored language, the texts, the fonts
    // and the mark all change within the click itself.
    panel.FindLanguageButton("ja")->btnLanguage->onClick();
    EXPECT_EQ(UserStorage::Language(), "ja");
    EXPECT_EQ(texts_.Language(), "ja");
    EXPECT_EQ(G::FontLanguage(), "ja");
    EXPECT_EQ(panel.selectMark->Parent(), &panel.FindLanguageButton("ja")->Object());
    // A new parent alone would not prove the mark is in place; a zero offset puts it at the
    // button's own origin.
    EXPECT_EQ(panel.selectMark->LocalPosition(), (engine::Vector3{0, 0, 0}));
    // The texts on screen now read Japanese: the popup's title and the screen behind it.
    EXPECT_EQ(Find("lblTitle")->GetComponent<engine::Label>()->text, texts_.Get("MJ_SETTINGS_TITLE", "ja"));
    EXPECT_EQ(panel.Object().FindChild("card/lblTitle")->GetComponent<engine::Label>()->text,
              texts_.Get("MJ_SETTINGS_LANGUAGE", "ja"));
}

// ---- the plate and the switches ----

TEST_F(MenuScreensTest, ThePlateShowsTheDailyPackAsBeginnerAndThemesOnTheirOwnIcon) {
    Begin();
    LevelMark& mark = *Screen<SceneTitle>(SceneType::title).playButton->levelMark;
    // The pack that is stored, the pack whose picture and name the plate should show, and whether
    // the level icon or the theme icon carries it. Only daily differs between the first two.
    const struct {
        ModeType pack, shown;
        bool level;
    } cases[] = {{daily, beginner, true}, {master, master, true}, {paris, paris, false}};
    for (const auto& c : cases) {
        UserStorage::CurStageType(c.pack);
        // The stored pack is changed behind the plate's back, so Set has to be called for the mark
        // to read it again.
        mark.Set();
        EXPECT_EQ(mark.iconLevel->Object().ActiveSelf(), c.level) << c.pack;
        EXPECT_EQ(mark.icon->Object().ActiveSelf(), !c.level) << c.pack;
        engine::Sprite& shown = c.level ? *mark.iconLevel : *mark.icon;
        EXPECT_EQ(shown.picture, manager_->GetPlatePicture(c.shown)) << c.pack;
        EXPECT_EQ(mark.lblName->text, manager_->GetModeName(c.shown)) << c.pack;
    }
}

TEST_F(MenuScreensTest, ASwitchPressedTwiceIsBackWhereItWasWithBothChangesStored) {
    // UserStorage overloads these names as getter and setter, as in SFX() and SFX(false). The
    // member's type, a function taking nothing and returning bool, picks the getter.
    const struct {
        const char* name;
        bool (*stored)();
    } cases[] = {{"toggleBgm", &UserStorage::Bgm}, {"toggleSfx", &UserStorage::SFX}, {"toggleTaptic", &UserStorage::Taptic}};
    Begin();
    Go(SceneType::Option);
    for (const auto& c : cases) {
        auto* toggle = Find(c.name)->GetComponent<CustomToggle>();
        ASSERT_NE(toggle, nullptr) << c.name;
        // The test relies on a fresh store having the switches on; the first press then means off
        // and the second on.
        ASSERT_TRUE(toggle->On()) << c.name;
        EXPECT_TRUE(toggle->imgOn->ActiveSelf());
        toggle->button->onClick();
        EXPECT_FALSE(toggle->On()) << c.name;
        // Read from the store after each press and not just at the end, since a switch that stored
        // nothing would also finish with the value it began with.
        EXPECT_FALSE(c.stored()) << c.name;
        EXPECT_TRUE(toggle->imgOff->ActiveSelf()) << c.name;
        EXPECT_FALSE(toggle->imgOn->ActiveSelf()) << c.name;
        toggle->button->onClick();
        EXPECT_TRUE(toggle->On()) << c.name;
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_TRUE(toggle->imgOn->ActiveSelf()) << c.name;
    }
}

TEST_F(MenuScreensTest, EnteringTheSettingsShowsTheStoredSwitchesWithoutStoringAndOneSignInButton) {
    UserStorage::SFX(false);
    Begin();
    int reported = 0;
    auto& screen = Screen<SceneOption>(SceneType::Option);
    // Put in place before the screen is entered. If entering set the switch by way of its click
    // handler, the count would rise and the stored value could be overwritten merely by looking at
    // it.
    screen.toggleSfx->onClick = [&](bool) { ++reported; };
    Go(SceneType::Option);
    EXPECT_TRUE(screen.toggleBgm->On());
    EXPECT_FALSE(screen.toggleSfx->On());
    EXPECT_EQ(reported, 0);
    // Different values mean that exactly one of the two buttons is shown; the next check says
    // which.
    EXPECT_NE(screen.btnSocialLogin->Object().ActiveSelf(), screen.btnSocialLogout->Object().ActiveSelf());
    EXPECT_TRUE(screen.btnSocialLogin->Object().ActiveSelf()) << "the game service reports nobody signed in";
    EXPECT_TRUE(screen.btnCloud->Object().ActiveSelf());
    screen.btnGood->onClick();
    EXPECT_EQ(application_.LastOpenedURL(), Marlo::Constants::GOOD_URL_ANDROID);
    // Rating: the store's page of this application.
    DesktopDevicePlatform device(&application_);
    // DeviceUtil is lent an object from this test's stack, so it is set back to null before the
    // object goes out of scope.
    DeviceUtil::SetPlatform(&device);
    ASSERT_TRUE(screen.btnReview->Object().ActiveInHierarchy());
    screen.btnReview->onClick();
    EXPECT_EQ(application_.LastOpenedURL(), std::string("market://details?id=") + DesktopDevicePlatform::kPackageName);
    DeviceUtil::SetPlatform(nullptr);
    world_->GetGestures().BackKey();
    world_->Run(1);
    EXPECT_EQ(manager_->GetCurSceneType(), SceneType::title);
}

// A device with no handler for any address, as a desktop has none for the store.
struct NoHandlerDevice final : DevicePlatform {
    std::string DefaultLocale() override { return "en_US"; }
    std::string TimeZoneId() override { return "UTC"; }
    std::string DeviceModel() override { return "test"; }
    std::string DeviceName() override { return "test"; }
    std::string PackageName() override { return DesktopDevicePlatform::kPackageName; }
    bool RequestAdvertisingIdentifier(AdvertisingAnswer) override { return false; }
    // The answer this device exists for: refusing every address is what makes the game show its
    // notice.
    bool OpenURL(const std::string&) override { return false; }
};

TEST_F(MenuScreensTest, AnAddressTheDeviceCannotOpenIsNamedInANotice) {
    Begin();
    auto& screen = Screen<SceneOption>(SceneType::Option);
    Go(SceneType::Option);
    NoHandlerDevice device;
    DeviceUtil::SetPlatform(&device);
    screen.btnReview->onClick();
    world_->Run(0.5f);
    ASSERT_TRUE(manager_->popupControl->IsOpen(PopupType::notice));
    // The notice carries the full address on a line of its own, the store prefix followed by the
    // package name, so the player can still read where the button leads.
    EXPECT_EQ(manager_->popupControl->PopupAt<PanelNotice>(PopupType::notice).lblMessage->text,
              std::string("This page can't be opened on this device:\nmarket://details?id=") + DesktopDevicePlatform::kPackageName);
    DeviceUtil::SetPlatform(nullptr);
}

TEST_F(MenuScreensTest, TheRatingQuestionOpensTheStoreOnlyOnYesAndRemembersIt) {
    Begin();
    DesktopDevicePlatform device(&application_);
    DeviceUtil::SetPlatform(&device);
    // No has to come first. The stored answer and the last opened address both outlast a pass, so
    // after a yes the checks for no, a false Review and an empty address, could not hold.
    for (const bool yes : {false, true}) {
        auto* panel = manager_->OpenPopup<PanelReview>(PopupType::Review);
        ASSERT_TRUE(panel);
        world_->Run(0.5f);
        (yes ? panel->btnYes : panel->btnNo)->onClick();
        world_->Run(0.5f);
        EXPECT_FALSE(manager_->popupControl->IsOpen(PopupType::Review));
        EXPECT_EQ(UserStorage::Review(), yes);
        EXPECT_EQ(application_.LastOpenedURL().empty(), !yes);
    }
    DeviceUtil::SetPlatform(nullptr);
}

// ---- makijam itself ----

class MakijamMenus : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-menus-run-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Every run within a test gets the same folder, which makes a second call a restart over the
    // data the first one left.
    HeadlessOutcome Run(const std::string& script) { return RunHeadless(MAKIJAM, dir_, script); }
    fs::path dir_;
};

TEST_F(MakijamMenus, TheSplashLeadsToTheTitleOnTheVirtualClock) {
    // The waits add up: at 2.4 s the splash still stands, at 3.1 s there is no scene and the
    // transition covers the change, at 3.4 s the title is current, and at 4.2 s the transition has
    // gone and Play can be read.
    const HeadlessOutcome run = Run(
        "expect-scene splash\nwait 2.4\nexpect-scene splash\nexpect-popup none\n"
        "wait 0.7\nexpect-scene none\nexpect-popup transition\nwait 0.3\nexpect-scene title\nwait 0.8\n"
        "expect-popup none\nexpect-text Play\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(MakijamMenus, TheChosenLanguageSurvivesARestart) {
    const std::string script = std::string(MENU_SCRIPTS) + "/menu_language.txt";
    std::ifstream in(script);
    const std::string choose((std::istreambuf_iterator<char>(in)), {});
    // The first run only makes the choice. It has to succeed, or the restart would say nothing
    // about what was kept.
    HeadlessOutcome run = Run(choose);
    ASSERT_EQ(run.status, 0) << run.err;
    // Four seconds reach past the 3.4 s at which the title is entered after the splash. The stored
    // preference and a visible text are both checked, as the one could survive without being
    // applied.
    run = Run("wait 4\nexpect-scene title\nexpect-pref Language ja\nexpect-text プレイ\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
