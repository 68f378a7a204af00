// The menus' texts over the real table: every key they show is in it, and no screen or popup of the road shows a raw key or an empty keyed text, in several languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/widgets/label.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_levelup.h"
#include "rewards/panel_lock_level_info.h"
#include "shell/game_manager.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"

#include "shell/menu_lobby_fixture.h"

namespace {

namespace fs = std::filesystem;

// Takes the started lobby with its text table and looks for keys in two ways. One test compares
// the keys held by labels and packs with the table itself; the other walks through scenes and
// popups in five languages and reads the labels as the player would see them. Open and
// ExpectNoRawText are used in turn: the first lets a popup settle, the second scans whatever is
// active at that moment, so popups are closed before the walk moves on.
const std::regex kKeyLike("(QB_UI_[0-9]{4}|MJ_[A-Z0-9_]+|ENGINE_[A-Z0-9_]+)");

class MenuTexts : public MenuLobbyTest {
protected:
    // Without the table keys show as themselves and every scan would fail. startAtOnce keeps its
    // default, so the tests find the lobby already running.
    MenuTexts() : MenuLobbyTest({.withTexts = true}) {}
    void Open(PopupType type) {
        ASSERT_NE(manager_->OpenPopup(type), nullptr) << EnumName(type);
        // Gives the popup's opening time to finish before its labels are read.
        world_->Run(0.6f);
    }
    // Every active label of the screen now shown: none reads as a key, none that is keyed is empty.
    void ExpectNoRawText(const std::string& where) {
        int shown = 0;
        for (const engine::Label* label : world_->FindComponents<engine::Label>(false)) {
            // A label can be active itself under a hidden parent; the player does not see it, so
            // it is not judged.
            if (!label->Object().ActiveInHierarchy()) continue;
            ++shown;
            // The whole text has to look like a key: "MJ_SETTINGS_TITLE" is caught, ordinary words
            // are not.
            EXPECT_FALSE(std::regex_match(label->text, kKeyLike))
                << where << ": " << label->Object().Name() << " shows the raw key " << label->text;
            // Only labels with a key must have text; a plain label may rightly be empty until
            // something fills it.
            if (const auto* keyed = label->Object().GetComponent<LocalizedLabel>()) {
                EXPECT_FALSE(label->text.empty()) << where << ": " << label->Object().Name() << " (" << keyed->key << ") is empty";
            }
        }
        // Guards against an empty pass: a screen that did not come up would have no label to fail
        // on.
        EXPECT_GT(shown, 2) << where << ": hardly any text is shown";
    }
};

TEST_F(MenuTexts, EveryKeyTheLobbyShowsIsInTheTable) {
    // Collected instead of failing at the first, so one run names all the missing keys with their
    // owners.
    std::vector<std::string> missing;
    for (const LocalizedLabel* keyed : world_->FindComponents<LocalizedLabel>(true))
        if (!texts_.HasKey(keyed->key)) missing.push_back(keyed->Object().Name() + ": " + keyed->key);
    // Pack names are keys kept in the mode table and not in a LocalizedLabel, so the loop above
    // does not reach them.
    for (const GameModeControl::ModeInfo& info : manager_->gameModeControl->modeInfos)
        if (!texts_.HasKey(info.name)) missing.push_back("pack " + std::to_string(info.modeType) + ": " + info.name);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(MenuTexts, NoScreenOrPopupOfTheMenusShowsARawKey) {
    for (const char* language : {"en", "ja", "ru", "de", "th"}) {
        SCOPED_TRACE(language);
        UserStorage::Language(language);
        Go(SceneType::title);
        ExpectNoRawText("title");
        Go(SceneType::Option);
        ExpectNoRawText("settings");
        Open(PopupType::language);
        ExpectNoRawText("language popup");
        // Closed without its tween, so the popup's labels are not still fading out when the next
        // screen is scanned.
        manager_->ClosePopupWithoutTween(PopupType::language);
        Go(SceneType::SelectLevel);
        ExpectNoRawText("pack list");
        Open(PopupType::lockLevelInfo);
        (*manager_->GetOpeningPopup<PanelLockLevelInfo>(PopupType::lockLevelInfo)).Set(advanced);
        ExpectNoRawText("locked-level popup");
        manager_->ClosePopupWithoutTween(PopupType::lockLevelInfo);
        for (ModeType pack : {beginner, paris, hard_001}) {
            manager_->ChangeToSelectStage(pack);
            world_->Run(1);
            ExpectNoRawText("stage list " + std::to_string(pack));
            for (PopupType type : {PopupType::StageAllClear}) {
                Open(type);
                ExpectNoRawText("pack-completed popup " + std::to_string(pack));
                manager_->ClosePopupWithoutTween(type);
            }
        }
        Open(PopupType::levelUp);
        (*manager_->GetOpeningPopup<PanelLevelup>(PopupType::levelUp)).Set(ultimate);
        ExpectNoRawText("level-up popup");
        manager_->ClosePopupWithoutTween(PopupType::levelUp);
        // Chosen before the clear panels are opened, so that a current stage is set for them.
        GlobalData::CurStageID(1);
        for (GameClearResult result : {GameClearResult::good, GameClearResult::great, GameClearResult::wonderful, GameClearResult::perfect}) {
            Open(PopupType::clear);
            (*manager_->GetOpeningPopup<PanelClear>(PopupType::clear))
                .Set(12, 3, 3, result, false, [] {}, [] {}, [] {}, [] {});
            // The clear panel gets four seconds on top of Open's 0.6, so that texts appearing late
            // in its sequence are scanned too.
            world_->Run(4);
            ExpectNoRawText("clear panel " + std::to_string(static_cast<int>(result)));
            manager_->ClosePopupWithoutTween(PopupType::clear);
        }
    }
}

}  // namespace
