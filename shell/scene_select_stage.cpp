// The stage list: the header of the pack, the list filled and placed, and the way back.
#include "shell/scene_select_stage.h"

#include <fmt/format.h>

#include <stdexcept>

#include "catalogue/enum_util.h"
#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/collider.h"
#include "engine/world.h"
#include "shell/base/event_bus.h"
#include "shell/base/style.h"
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

}  // namespace

SceneSelectStage::ScrollViewInfo& SceneSelectStage::RecordOf(int pack) {
    for (ScrollViewInfo& info : stageScrollViews)
        if (info.modeType == pack) return info;
    throw std::out_of_range("SceneSelectStage: no list record for pack " + std::to_string(pack));
}

void SceneSelectStage::Init() {
    SceneBase::Init();
    for (ModeType pack : EnumUtil::GetAllStageType()) {
        ScrollViewInfo info;
        info.modeType = pack;
        stageScrollViews.push_back(info);
    }
    btnPrev->onClick = [] {
        if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
    };
    scrollView->Init();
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
            l->SetColor(LEVEL_COLOR);
        }
    }
    EventBus::Dispatch(GameEventType::ChangeScene, SceneType::SelectStage);
}

void SceneSelectStage::SetScrollView() {
    StageScrollView& list = *scrollView;
    ScrollViewInfo& record = RecordOf(GlobalData::CurStageType());
    list.SetDatas(!record.IsSet);
    if (!record.IsSet) record.Set(list.GetScrollBeginPos(), list.GetScrollbarValue());
    list.MoveDirectly(record.ScrollViewPos);
    list.SetScrollbarValue(record.ScrollbarValue);
    // Two frames on, once the rows have settled, just enough scrolling to show the row of
    // the next stage to play.
    engine::Ref<StageScrollView> ref(&list);
    GetWorld()->Steps().AfterFrames(
        2,
        [ref] {
            if (StageScrollView* l = ref.Get()) l->SortToShowPerfectly(l->GetDataIdCenterOn());
        },
        &Object());
}

void SceneSelectStage::Exit() {
    SceneBase::Exit();
    StageScrollView& list = *scrollView;
    RecordOf(GlobalData::CurStageType()).Set(list.GetScrollViewPos(), list.GetScrollbarValue());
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
    engine::SceneObject& listObject = *root.CreateChild("StageScrollView");
    listObject.SetLocalPosition({0, kListCentreY, 0});
    auto& panel = listObject.AddComponent<engine::Panel>();
    panel.depth = 2;
    panel.clipping = engine::Panel::Clipping::Soft;
    panel.clipRegion = {{0, 0}, {kListWidth, kListHeight}};
    auto& view = listObject.AddComponent<engine::ScrollView>();
    view.movement = engine::ScrollView::Movement::Vertical;
    auto& area = listObject.AddComponent<engine::Collider2D>();
    area.rect = panel.clipRegion;
    area.view = engine::View::Interface;
    engine::SceneObject& rows = *listObject.CreateChild("rows");
    rows.SetLocalPosition({0, kListHeight / 2 - kRowPitch / 2, 0});
    auto& wrap = rows.AddComponent<engine::WrapContent>();
    wrap.itemSize = kRowPitch;

    // The list's owner sits beside the panel, so its idle rows are outside what scrolls.
    engine::SceneObject& owner = *root.CreateChild("StageList");
    StageScrollView& list = owner.AddComponent<StageScrollView>();
    list.scrollView = &view;
    list.wrapContent = &wrap;
    engine::Ref<engine::ScrollView> viewRef(&view);
    list.itemPrefab = [viewRef](engine::SceneObject& parentOfRow) -> ScrollViewItemBase& {
        engine::SceneObject& row = *parentOfRow.CreateChild("row");
        auto& item = row.AddComponent<StageScrollViewItem>();
        for (int i = 0; i < StageScrollView::STAGE_COUNT_PER_VIEW; ++i) {
            StageButton& b = StageButton::Build(row, kButtonSize);
            b.Object().SetLocalPosition({(static_cast<float>(i) - 2) * kColumnPitch, 0, 0});
            b.Object().AddComponent<engine::DragScrollView>().scrollView = viewRef;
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
