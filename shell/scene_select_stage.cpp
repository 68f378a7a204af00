// The stage list: the header of the pack, the list filled and placed, and the way back.
#include "shell/scene_select_stage.h"

#include <fmt/format.h>

#include <stdexcept>

#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/collider.h"
#include "engine/world.h"
#include "kit/custom_wrap_content.h"
#include "kit/enum_util.h"
#include "kit/event_bus.h"
#include "kit/style.h"
#include "shell/game_manager.h"
#include "shell/menu_parts.h"
#include "storage/user_storage.h"

using Marlo::EnumUtil;
using Marlo::EventBusSystem::EventBus;

namespace {

constexpr float kRowPitch = 200;
constexpr float kButtonSize = 176;
constexpr float kColumnPitch = 196;
constexpr float kListWidth = 1000;
constexpr float kListHeight = 1360;
constexpr float kListCentreY = -200;
// The scale effect: rows at the world's middle are full size, rows kScaleReach away and
// further are kEdgeScale of it.
constexpr float kEdgeScale = 0.9f;
constexpr float kScaleReach = 900;

}  // namespace

SceneSelectStage::ScrollViewInfo& SceneSelectStage::RecordOf(int pack) {
    for (ScrollViewInfo& info : stageScrollViews)
        if (info.modeType == pack) return info;
    throw std::out_of_range("SceneSelectStage: no list record for pack " + std::to_string(pack));
}

void SceneSelectStage::Init() {
    SceneBase::Init();
    btnPrev->onClick = [] {
        if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
    };
    btnShop->onClick = [] {
        if (GameManager* m = GameManager::instance()) m->OpenPopup(PopupType::playerSelect);
    };
    scrollView->Init();
}

engine::Color SceneSelectStage::ModeNameColor(int pack) const {
    if (EnumUtil::IsLevel(pack)) return LEVEL_COLOR;
    if (EnumUtil::IsTheme(pack)) return THEME_COLOR;
    return HARD_COLOR;
}

void SceneSelectStage::Enter() {
    SceneBase::Enter();
    const int pack = GlobalData::CurStageType();
    const TableStage& table = TableStage::instance();
    GameManager* m = GameManager::instance();
    const int count = m ? m->catalogue.GetPuzzelCount(pack) : 0;
    if (engine::Label* l = lblClearStage.Get()) l->text = fmt::format("{0}/{1}", table.GetClearedStageNum(pack), count);
    if (engine::Label* l = lblStar.Get())
        l->text = fmt::format("{0} / {1}", table.GetTotalMyStarNum(pack), table.GetTotalStarNum(pack));
    SetScrollView();
    const int current = UserStorage::CurStageType();
    if (m) {
        if (engine::Sprite* s = levelMark.Get()) s->picture = m->GetPlatePicture(current == daily ? beginner : current);
        if (engine::Label* l = lblModeName.Get()) {
            l->text = m->GetModeName(current);
            l->SetColor(ModeNameColor(current));
            // The light names keep to the plate's light pill by a dark rim.
            l->effect = EnumUtil::IsLevel(current) ? engine::TextEffect::None : engine::TextEffect::Outline;
        }
    }
    // The player list does not exist yet: its button leads nowhere until it does.
    if (engine::Button* b = btnShop.Get()) b->SetEnabled(menu::HasPopup(PopupType::playerSelect));
    EventBus::Dispatch(GameEventType::ChangeScene, SceneType::SelectStage);
}

void SceneSelectStage::SetScrollView() {
    StageScrollView& list = *scrollView;
    ScrollViewInfo& record = RecordOf(UserStorage::CurStageType());
    list.SetDataList(list.GetDatas(), !record.IsSet);
    if (!record.IsSet) record.Set(list.GetScrollBeginPos(), list.GetScrollbarValue());
    list.MoveDirectly(record.ScrollViewPos);
    list.SetScrollbarValue(record.ScrollbarValue);
    // Far to the side and straight back: what the panel clips is worked out afresh.
    if (engine::ScrollView* view = list.scrollView.Get()) {
        engine::SceneObject& moved = view->Object();
        const engine::Vector3 at = moved.LocalPosition();
        moved.SetLocalPosition({50000, at.y, at.z});
        moved.SetLocalPosition(at);
    }
    // Two frames on, once the rows have settled, just enough scrolling to show the row of
    // the next stage to play. The step is the list's own, not the screen's.
    engine::Ref<StageScrollView> ref(&list);
    GetWorld()->Steps().AfterFrames(2, [ref] {
        if (StageScrollView* l = ref.Get(); l && !l->itemList.empty()) l->SortToShowPerfectly(l->GetDataIdCenterOn());
    });
}

void SceneSelectStage::Exit() {
    SceneBase::Exit();
    StageScrollView& list = *scrollView;
    RecordOf(UserStorage::CurStageType()).Set(list.GetScrollViewPos(), list.GetScrollbarValue());
    list.Clear();
}

SceneSelectStage& SceneSelectStage::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("SceneSelectStage");
    engine::SceneObject& root = menu::ScreenRoot(object);
    SceneSelectStage& screen = object.AddComponent<SceneSelectStage>();
    screen.uiRoot = &root;

    engine::Button& prev = UiStyle::AddButton(root, "btnPrev", "MJ_BTN_BACK", 240, true);
    prev.Object().SetLocalPosition({-380, 860, 0});
    screen.btnPrev = &prev;
    engine::Button& shop = UiStyle::AddButton(root, "btnShop", "MJ_CHAR_TITLE", 300, true);
    shop.Object().SetLocalPosition({360, 860, 0});
    screen.btnShop = &shop;
    // The hints and coins held, between the two: a tap opens the shop.
    menu::WalletCounterToShop(root, {-20, 860, 0});
    for (ModeType pack : EnumUtil::GetAllStageType()) {
        ScrollViewInfo info;
        info.modeType = pack;
        screen.stageScrollViews.push_back(info);
    }

    // The pack's plate with its name, and the pack's progress under it.
    engine::Sprite& plate = menu::Picture(root, "imgLevelMark", "art/game/plates/level.svg", 0, 690, 760, 190, 1);
    screen.levelMark = &plate;
    engine::SceneObject& name = *plate.Object().CreateChild("lblModeName");
    name.SetLocalPosition({0, -4, 0});
    engine::Label& nameLabel = UiStyle::AddLabel(name, "", UiStyle::kFontHeader, 64, 640, 110);
    nameLabel.depth = 2;
    screen.lblModeName = &nameLabel;

    menu::Picture(root, "imgClear", "art/game/icons/sparkle.svg", -330, 545, 80, 80, 1).SetColor(engine::Color{78, 143, 16, 255});
    engine::SceneObject& clear = *root.CreateChild("lblClearStage");
    clear.SetLocalPosition({-170, 545, 0});
    screen.lblClearStage = &UiStyle::AddLabel(clear, "", UiStyle::kFontHeader, 50, 240, 80);
    menu::Picture(root, "imgStar", "art/game/icons/star.svg", 90, 545, 70, 70, 1);
    engine::SceneObject& star = *root.CreateChild("lblStar");
    star.SetLocalPosition({250, 545, 0});
    screen.lblStar = &UiStyle::AddLabel(star, "", UiStyle::kFontHeader, 50, 260, 80);

    // The list: a clipping panel that scrolls, rows below its top edge.
    const ScrollWindow window = MakeScrollWindow(root, "StageScrollView", "StageListArea", kListCentreY, kListWidth, kListHeight, kRowPitch);
    engine::ScrollView& view = *window.view;
    CustomWrapContent& wrap = *window.wrap;

    // The list's owner sits beside the panel, so its idle rows are outside what scrolls.
    engine::SceneObject& owner = *root.CreateChild("StageList");
    StageScrollView& list = owner.AddComponent<StageScrollView>();
    list.scrollView = &view;
    list.wrapContent = &wrap;
    // Rows ease down towards the list's ends and are full size around the screen's middle.
    list.itemScaleAct = true;
    list.scaleFactor = kEdgeScale;
    list.scaleMax = 1 / kEdgeScale - 1;
    list.distLimit = kScaleReach;
    list.itemPrefab = [](engine::SceneObject& parentOfRow) -> ScrollViewItemBase& {
        engine::SceneObject& row = *parentOfRow.CreateChild("row");
        auto& item = row.AddComponent<StageScrollViewItem>();
        // An unseen box of the row's full pitch: the list's bounds are whole rows whatever
        // the buttons' size, pulse or scale. It sits on a child of its own, since an alpha
        // of 0 on the row would fade the row's buttons out with it.
        auto& box = row.CreateChild("imgRowBox")->AddComponent<FilledRect>();
        box.width = kListWidth;
        box.height = kRowPitch;
        box.SetAlpha(0);
        engine::SceneObject& buttons = *row.CreateChild("buttons");
        item.visual = &buttons;
        for (int i = 0; i < StageScrollView::STAGE_COUNT_PER_VIEW; ++i) {
            StageButton& b = StageButton::Build(buttons, kButtonSize);
            b.Object().SetLocalPosition({(static_cast<float>(i) - 2) * kColumnPitch, 0, 0});
            b.Object().AddComponent<engine::DragScrollView>();
            item.stageButtons.push_back(&b);
        }
        return item;
    };
    // A thin bar at the right edge shows where the list stands.
    engine::Sprite& track = menu::Picture(root, "scrollBar", "art/progress_track.svg", kListWidth / 2 + 14, kListCentreY, 20,
                                          kListHeight - 40, 3);
    track.border = engine::Insets{10, 10, 10, 10};
    engine::Sprite& thumb = menu::Picture(track.Object(), "imgThumb", "art/progress_fill.svg", 0, 0, 20, 200, 4);
    thumb.border = engine::Insets{10, 10, 10, 10};
    auto& bar = track.Object().AddComponent<engine::ScrollBar>();
    bar.background = &track;
    bar.foreground = &thumb;
    bar.vertical = true;
    bar.barSize = 0.15f;
    list.scrollbar = &bar;
    screen.scrollView = &list;
    return screen;
}
