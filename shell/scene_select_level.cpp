// The pack list's tabs and pack buttons, and what tapping a pack does.
#include "shell/scene_select_level.h"

#include <fmt/format.h>

#include "catalogue/enum_util.h"
#include "catalogue/game_mode_control.h"
#include "catalogue/table_stage.h"
#include "shell/base/event_bus.h"
#include "shell/base/style.h"
#include "shell/game_manager.h"
#include "shell/menu_parts.h"
#include "storage/user_storage.h"

using Marlo::EnumUtil;
using Marlo::EventBusSystem::EventBus;

// ---- tabs ----

void TabBTN::Init(TabView& tabView, int index) {
    tabIndex = index;
    engine::Ref<TabView> view(&tabView);
    tabButton->onClick = [view, index] {
        if (view) view->Click_Tab(index);
    };
}

void TabBTN::SetState(bool clicked) {
    if (engine::Button* b = tabButton.Get()) b->Object().SetActive(!clicked);
    if (engine::SceneObject* pressed = pressedTabObject.Get()) pressed->SetActive(clicked);
    for (auto& page : contents)
        if (engine::SceneObject* p = page.Get()) p->SetActive(clicked);
}

void TabView::Init() {
    for (int i = 0; i < static_cast<int>(tabBtns.size()); ++i) tabBtns[static_cast<std::size_t>(i)]->Init(*this, i);
}

void TabView::Click_Tab(int tabIndex) {
    for (auto& tab : tabBtns) tab->SetState(false);
    tabBtns.at(static_cast<std::size_t>(tabIndex))->SetState(true);
    current_ = tabIndex;
    onClickTab(tabIndex);
}

// ---- pack buttons ----

void ModeSelectButtonBase::Init(int pack) {
    stageType = pack;
    btn->onClick = [this] { OnClickBTN(); };
}

void ModeSelectButtonBase::Set(int clearedStageNum, int stageNum) {
    if (GameManager* m = GameManager::instance()) {
        const std::string plate = m->GetPlatePicture(stageType);
        if (engine::Button* b = btn.Get()) b->normalPicture = plate;
        if (auto* sprite = Object().GetComponent<engine::Sprite>()) sprite->picture = plate;
        if (engine::Label* l = lblName.Get()) l->text = m->GetModeName(stageType);
    }
    const bool locked = IsLocked();
    // Alone on the pill while locked; over the progress otherwise.
    if (engine::Label* l = lblName.Get()) {
        engine::Vector3 at = l->Object().LocalPosition();
        at.y = locked ? 0 : l->height * 0.33f;
        l->Object().SetLocalPosition(at);
    }
    if (engine::Label* l = lblStage.Get()) {
        l->text = fmt::format("{0}/{1}", clearedStageNum, stageNum);
        l->Object().SetActive(!locked);
    }
    if (engine::SceneObject* o = lockObj.Get()) o->SetActive(locked);
    if (engine::SceneObject* o = selectedObj.Get()) o->SetActive(IsSelected());
    if (engine::SceneObject* o = newObj.Get()) o->SetActive(false);
}

bool ModeSelectButtonBase::IsSelected() const { return UserStorage::CurStageType() == stageType; }

void ModeSelectButtonBase::OnClickBTN() { UserStorage::AddOldMode(stageType); }

void ModeSelectButtonBase::OpenPack() {
    UserStorage::CurStageType(stageType);
    if (GameManager* m = GameManager::instance()) m->ChangeToSelectStage(static_cast<ModeType>(stageType));
}

bool LevelSelectButton::IsLocked() const { return UserStorage::OpenLevel() < stageType; }

void LevelSelectButton::OnClickBTN() {
    ModeSelectButtonBase::OnClickBTN();
    GameManager* m = GameManager::instance();
    if (!m) return;
    // The locked-level popup is not built yet: a notice says what opens the level.
    if (IsLocked())
        m->OpenNotice(fmt::format(fmt::runtime(m->Text("QB_UI_0030")), m->GetNeededStarCountForLevelOpen(stageType)));
    else
        OpenPack();
}

bool ThemeSelectButton::IsLocked() const {
    for (int bought : UserStorage::PurchasedStage())
        if (bought == stageType) return false;
    return true;
}

void ThemeSelectButton::OnClickBTN() {
    ModeSelectButtonBase::OnClickBTN();
    GameManager* m = GameManager::instance();
    if (!m) return;
    // The pack's purchase popup is not built yet: a notice says what the pack costs.
    if (IsLocked())
        m->OpenNotice(fmt::format(fmt::runtime(m->Text("QB_UI_0069")), m->gameModeControl->GetModePrice(stageType)));
    else
        OpenPack();
}

// ---- the screen ----

int SceneSelectLevel::TabOf(int pack) {
    if (EnumUtil::IsLevel(pack)) return 0;
    if (EnumUtil::IsTheme(pack)) return 1;
    return 2;
}

void SceneSelectLevel::Init() {
    SceneBase::Init();
    tabView->Init();
    const std::vector<ModeType> levels = EnumUtil::GetAllLevelType(), themes = EnumUtil::GetAllThemeType(),
                                hards = EnumUtil::GetAllHardType();
    for (std::size_t i = 0; i < selectButtonsLevel.size(); ++i) selectButtonsLevel[i]->Init(levels.at(i));
    for (std::size_t i = 0; i < selectButtonsTheme.size(); ++i) selectButtonsTheme[i]->Init(themes.at(i));
    for (std::size_t i = 0; i < selectButtonsHard.size(); ++i) selectButtonsHard[i]->Init(hards.at(i));
    btnPrev->onClick = [] {
        if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::title);
    };
}

void SceneSelectLevel::Enter() {
    SceneBase::Enter();
    tabView->Click_Tab(TabOf(UserStorage::CurStageType()));
    GameManager* m = GameManager::instance();
    for (auto* list : {&selectButtonsLevel, &selectButtonsTheme, &selectButtonsHard})
        for (auto& ref : *list)
            if (ModeSelectButtonBase* b = ref.Get())
                b->Set(TableStage::instance().GetClearedStageNum(b->stageType), m ? m->catalogue.GetPuzzelCount(b->stageType) : 0);
    EventBus::Dispatch(GameEventType::ChangeScene, SceneType::SelectLevel);
}

namespace {

// A pack button: the plate, the pack's name on it, its progress or its lock, and a mark
// while it is the current pack.
template <class T>
T& PackButton(engine::SceneObject& page, int pack, float x, float y, float width, float height, float nameSize) {
    engine::SceneObject& object = *page.CreateChild(fmt::format("btnPack_{}", GameModeControl::ModeTypeName(pack)));
    object.SetLocalPosition({x, y, 0});
    engine::Button& button = engine::MakeButton(object, "art/game/plates/level.svg", width, height);
    object.GetComponent<engine::Sprite>()->depth = 1;
    T& view = object.AddComponent<T>();
    view.btn = &button;

    engine::SceneObject& name = *object.CreateChild("lblName");
    // The name on the plate's pill, the progress under it.
    name.SetLocalPosition({0, height * 0.11f, 0});
    engine::Label& nameLabel = UiStyle::AddLabel(name, "", UiStyle::kFontHeader, nameSize, width * 0.56f, height * 0.36f);
    nameLabel.depth = 3;
    view.lblName = &nameLabel;

    engine::SceneObject& stage = *object.CreateChild("lblStage");
    stage.SetLocalPosition({0, -height * 0.2f, 0});
    engine::Label& stageLabel = UiStyle::AddLabel(stage, "", UiStyle::kFontNormal, nameSize * 0.62f, width * 0.5f, height * 0.26f);
    stageLabel.depth = 3;
    view.lblStage = &stageLabel;

    engine::Sprite& lock = menu::Picture(object, "imgLock", "art/game/icons/lock.svg", width * 0.36f, height * 0.04f,
                                         height * 0.62f, height * 0.62f, 4);
    view.lockObj = &lock.Object();

    engine::Sprite& selected = menu::Picture(object, "imgSelected", "art/game/icons/star.svg", -width * 0.47f, height * 0.3f,
                                             height * 0.42f, height * 0.42f, 4);
    view.selectedObj = &selected.Object();
    return view;
}

}  // namespace

SceneSelectLevel& SceneSelectLevel::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("SceneSelectLevel");
    engine::SceneObject& root = menu::ScreenRoot(object);
    SceneSelectLevel& screen = object.AddComponent<SceneSelectLevel>();
    screen.uiRoot = &root;

    engine::Button& prev = UiStyle::AddButton(root, "btnPrev", "MJ_BTN_BACK", 240, true);
    prev.Object().SetLocalPosition({-380, 860, 0});
    screen.btnPrev = &prev;
    engine::SceneObject& header = *root.CreateChild("lblHeader");
    header.SetLocalPosition({130, 860, 0});
    UiStyle::AddText(header, "MJ_SELECT_TITLE", UiStyle::kFontHeader, UiStyle::kTitleSize, 700, 110);

    TabView& tabs = root.AddComponent<TabView>();
    screen.tabView = &tabs;
    const char* tabKeys[] = {"MJ_SELECT_TAB_LEVELS", "MJ_SELECT_TAB_THEMES", "MJ_SELECT_TAB_HARD"};
    const char* tabNames[] = {"Levels", "Themes", "Hard"};
    std::vector<engine::SceneObject*> pages;
    for (int i = 0; i < 3; ++i) {
        const float x = -348.0f + 348 * i;
        engine::SceneObject& tabObject = *root.CreateChild(std::string("tab") + tabNames[i]);
        TabBTN& tab = tabObject.AddComponent<TabBTN>();
        engine::Button& idle = UiStyle::AddButton(tabObject, std::string("btnTab") + tabNames[i], tabKeys[i], 336, true);
        idle.Object().SetLocalPosition({x, 690, 0});
        engine::Button& chosen = UiStyle::AddButton(tabObject, std::string("imgTab") + tabNames[i] + "On", tabKeys[i], 336);
        chosen.Object().SetLocalPosition({x, 690, 0});
        chosen.SetEnabled(true);
        // Tab names run long in some languages: a size smaller than other buttons' text.
        for (engine::Button* b : {&idle, &chosen})
            for (engine::Label* l : b->Object().GetComponentsInChildren<engine::Label>(true)) l->fontSize = 44;
        tab.tabButton = &idle;
        tab.pressedTabObject = &chosen.Object();
        engine::SceneObject& page = *root.CreateChild(std::string("page") + tabNames[i]);
        tab.contents.push_back(&page);
        tabs.tabBtns.push_back(&tab);
        pages.push_back(&page);
    }

    const std::vector<ModeType> levels = EnumUtil::GetAllLevelType();
    for (std::size_t i = 0; i < levels.size(); ++i)
        screen.selectButtonsLevel.push_back(
            &PackButton<LevelSelectButton>(*pages[0], levels[i], 0, 460 - 230.0f * static_cast<float>(i), 860, 215, 52));
    // Themed and hard packs: two columns of smaller plates.
    auto grid = [&](engine::SceneObject& page, const std::vector<ModeType>& packs,
                    std::vector<engine::Ref<ModeSelectButtonBase>>& into) {
        for (std::size_t i = 0; i < packs.size(); ++i) {
            const float x = i % 2 == 0 ? -262.0f : 262.0f;
            const float y = 530 - 150.0f * static_cast<float>(i / 2);
            into.push_back(&PackButton<ThemeSelectButton>(page, packs[i], x, y, 512, 128, 38));
        }
    };
    grid(*pages[1], EnumUtil::GetAllThemeType(), screen.selectButtonsTheme);
    grid(*pages[2], EnumUtil::GetAllHardType(), screen.selectButtonsHard);
    return screen;
}
