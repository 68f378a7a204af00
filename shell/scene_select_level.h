// The pack list: three tabs (levels, themed packs, hard packs) of pack buttons with their plates, progress, lock and selection.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/mode_type.h"
#include "kit/scene_base.h"

// One tab: its button (quiet while another tab is chosen), the accent pill shown while it
// is chosen, and the page it shows.
class TabBTN : public engine::Component {
public:
    struct TabInfo {
        engine::Ref<engine::Button> tabButton;
        engine::Ref<engine::SceneObject> pressedTabObject;
        std::vector<engine::Ref<engine::SceneObject>> contents;
    };

    TabInfo info;
    engine::Ref<class TabView> tabView;
    int tabIndex = 0;

    virtual void Init(TabView& view, int index);
    virtual void SetState(bool clicked);
};

// A tab of one pack family, with a "new" mark that this version never shows.
class ModeTabBTN : public TabBTN {
public:
    GameModeType gameMode = GameModeType::Level;
    engine::Ref<engine::SceneObject> newMark;

    void Init(TabView& view, int index) override;
    void SetState(bool clicked) override;
    std::vector<ModeType> GetAllModeOfGameMode() const;

private:
    void OnGameEvent_NoParam(GameEventType e);
};

class TabView : public engine::Component {
public:
    std::vector<engine::Ref<TabBTN>> tabBtns;  // index = tab index
    std::function<void(int)> onClickTab = [](int) {};

    void Init();
    void Click_Tab(int tabIndex);
    int CurrentTab() const { return current_; }

private:
    int current_ = -1;
};

// One pack's button. The view reports; what a tap means (open the pack, or tell what
// opens it) is the subclass's.
class ModeSelectButtonBase : public engine::Component {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Label> lblStage, lblName;
    engine::Ref<engine::SceneObject> lockObj, selectedObj, newObj;
    int stageType = -1;

    // Stores the pack, binds the button and listens for a purchase of the pack and for
    // the list of packs seen.
    void Init(int pack);
    // "{0}/{1}": cleared stages of the pack's stages, or the lock while locked.
    void Set(int clearedStageNum, int stageNum);
    void SetStage(int clearedStageNum, int stageNum);
    void SetLock();
    void SetSelected();
    void SetNew();
    virtual bool IsLocked() const = 0;
    virtual bool IsSelected() const;
    virtual void OnClickBTN();
    bool IsNew() const { return false; }

protected:
    // Opens the pack's stage list.
    void OpenPack();

private:
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);
    void OnGameEvent_NoParam(GameEventType e);
};

// A level pack: open once the user's open level has reached it.
class LevelSelectButton : public ModeSelectButtonBase {
public:
    bool IsLocked() const override;
    bool IsSelected() const override;
    void OnClickBTN() override;
};

// A themed or hard pack: open once bought.
class ThemeSelectButton : public ModeSelectButtonBase {
public:
    bool IsLocked() const override;
    void OnClickBTN() override;
};

class SceneSelectLevel : public SceneBase {
public:
    engine::Ref<engine::Button> btnPrev, btnShop, btnPlayerSelect;
    engine::Ref<TabView> tabView;
    std::vector<engine::Ref<ModeSelectButtonBase>> selectButtonsLevel, selectButtonsTheme, selectButtonsHard;

    SceneType GetSceneType() const override { return SceneType::SelectLevel; }
    void Init() override;
    void Enter() override;

    // The tab of a pack: 0 for a level, 1 for a themed pack, 2 otherwise.
    static int TabOf(int pack);

    static SceneSelectLevel& Build(engine::SceneObject& parent);
};
