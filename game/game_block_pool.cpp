// The block pool: making block objects from the skins' pictures, handing them out, growing and rebuilding.
#include "game/game_block_pool.h"

#include <string>

#include "engine/collider.h"
#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "game/block_looks.h"
#include "game/block_state.h"
#include "kit/easing_util.h"
#include "kit/player_blink.h"
#include "storage/user_storage.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

// The player sits on a round-ended plate: its lift shadow and settle glow follow that outline.
constexpr float kPlateRadius = 0.5f;

engine::Sprite& AddSprite(engine::SceneObject& object, const std::string& picture, float width, float height, int depth) {
    auto& sprite = object.AddComponent<engine::Sprite>();
    sprite.picture = picture;
    sprite.width = width;
    sprite.height = height;
    sprite.pivot = {0, 1};  // the anchor is the top-left corner
    sprite.view = engine::View::Main;
    sprite.depth = depth;
    return sprite;
}

// A look: an object holding BlockState, filled by add, inactive until shown.
engine::SceneObject& AddLook(engine::SceneObject& block, const char* name) {
    engine::SceneObject& look = *block.CreateChild(name);
    look.SetActive(false);
    return look;
}

}  // namespace

void GameBlockPool::Init(BlockTheme theme) {
    if (!themeInfos) throw std::logic_error("GameBlockPool::Init needs the block skins");
    blockTheme = theme;
    if (!subscribed_) {
        EventBus::Subscribe(this, &GameBlockPool::OnGameEvent);
        subscribed_ = true;
    }
    UpdatePlayer();
    if (!hintObj_2) hintObj_2 = MakeGhost(2);
    if (!hintObj_3) hintObj_3 = MakeGhost(3);
    MakeObstacles();
}

void GameBlockPool::OnDestroyed() {
    if (subscribed_ && Marlo::EventBusSystem::EventBusInternal::IsExistInstance())
        EventBus::Unsubscribe(this, &GameBlockPool::OnGameEvent);
    subscribed_ = false;
}

int GameBlockPool::CurrentPlayerId() const {
    if (playerIdSource) return playerIdSource();
    int id = UserStorage::CurPlayer();
    if (id == -1) {
        const std::vector<int> owned = UserStorage::MyPlayers();
        id = owned.empty() ? 0 : owned[static_cast<std::size_t>(GetWorld()->Random().Range(0, static_cast<int>(owned.size())))];
    }
    return id;
}

engine::SceneObject* GameBlockPool::MakeBlock(const BlockPrefab& prefab, BlockType type,
                                              BlockOrientation::Orientation orientation, int length) {
    const float c = cellSize;
    const float w = prefab.cellsX * c, h = prefab.cellsY * c;
    engine::SceneObject& block = *Object().CreateChild("block");
    block.SetActive(false);

    engine::SceneObject& body = *block.CreateChild("_");
    const bool isPlayer = type == ::player;
    const std::size_t made = type == obstacleFixed || isPlayer ? 0 : ListFor(orientation, length).size();
    const std::size_t variant = made % prefab.pictures.size();
    engine::Sprite& sprite = AddSprite(body, prefab.pictures.at(variant), w, h, DEPTH_BLOCK);

    if (isPlayer) {
        sprite.overlay = prefab.openEyes;
        if (!prefab.closedEyes.empty()) {
            auto& blink = block.AddComponent<PlayerBlink>();
            blink.body = &sprite;
            blink.openEyes = prefab.openEyes;
            blink.closedEyes = prefab.closedEyes;
        }
    }

    // At rest the block shows nothing more.
    AddLook(block, "init").AddComponent<BlockState>();

    // Picked up: a soft shadow under the block, as if lifted off the tray.
    engine::SceneObject& moveLook = AddLook(block, "move");
    engine::SceneObject& shadow = *moveLook.CreateChild("shadow");
    shadow.SetLocalPosition({0.03f * w + 0.02f * c, -0.03f * h - 0.07f * c, 0});
    auto& shade = shadow.AddComponent<RoundedBox>();
    shade.color = engine::Color{0x3B, 0x2A, 0x1A, 70};
    shade.radius = isPlayer ? kPlateRadius : shade.radius;
    shade.width = w * 0.94f;
    shade.height = h * 0.94f;
    shade.pivot = {0, 1};
    shade.view = engine::View::Main;
    shade.depth = DEPTH_SHADOW;
    auto& lift = shadow.AddComponent<engine::ScaleTween>();
    lift.from = {0.96f, 0.96f, 1};
    lift.to = {1, 1, 1};
    lift.duration = 0.1f;
    lift.easing = EasingUtil::QuadOut;
    moveLook.AddComponent<BlockState>();

    // Set down: a short warm glow over the block that fades as it settles into its cell.
    engine::SceneObject& releasedLook = AddLook(block, "released");
    engine::SceneObject& glow = *releasedLook.CreateChild("glow");
    glow.SetLocalPosition({0.06f * w, -0.06f * h, 0});
    auto& light = glow.AddComponent<RoundedBox>();
    light.color = engine::Color{0xFF, 0xFD, 0xF7, 255};
    light.radius = isPlayer ? kPlateRadius : light.radius;
    light.width = w * 0.88f;
    light.height = h * 0.88f;
    light.pivot = {0, 1};
    light.view = engine::View::Main;
    light.depth = DEPTH_BLOCK_MOVING + 1;
    light.SetAlpha(0);
    auto& fade = glow.AddComponent<engine::AlphaTween>();
    fade.from = 0.28f;
    fade.to = 0;
    fade.duration = 0.22f;
    fade.easing = EasingUtil::QuadOut;
    releasedLook.AddComponent<BlockState>();

    std::vector<BlockState*> states;
    for (const char* name : {"init", "move", "released"}) states.push_back(block.FindChild(name)->GetComponent<BlockState>());
    if (makeMovable) makeMovable(block, std::move(states));
    if (type != obstacleFixed) {
        auto& area = block.AddComponent<engine::Collider2D>();
        area.rect = {{w / 2, -h / 2}, {w, h}};
        area.view = engine::View::Main;
    }
    return &block;
}

engine::SceneObject* GameBlockPool::MakeGhost(int length) {
    engine::SceneObject& ghost = *Object().CreateChild(length == 2 ? "hintObj_2" : "hintObj_3");
    ghost.SetPosition(kParked);
    ghost.SetSortingOrder(-1);
    for (auto orientation : {BlockOrientation::Horizontal, BlockOrientation::Vertical}) {
        const BlockPrefab prefab = BlockThemeInfos::GetHintPrefab(orientation, length);
        engine::SceneObject& look = *ghost.CreateChild(orientation == BlockOrientation::Horizontal ? "h" : "v");
        AddSprite(look, prefab.pictures.front(), prefab.cellsX * cellSize, prefab.cellsY * cellSize, DEPTH_GHOST);
        look.SetActive(orientation == BlockOrientation::Horizontal);
    }
    // The ghost breathes, so it reads as a suggestion and not as a block.
    auto& holder = ghost.AddComponent<engine::ColorHolder>();
    holder.SetAlpha(1);
    engine::FadeTo(ghost, 0.55f, 0.7f, {.name = "pulse", .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});
    ghost.SetActive(false);
    return &ghost;
}

std::vector<engine::Ref<engine::SceneObject>>& GameBlockPool::ListFor(BlockOrientation::Orientation orientation, int length) {
    if (orientation == BlockOrientation::Horizontal) return length == 2 ? blockH2List : blockH3List;
    return length == 2 ? blockV2List : blockV3List;
}

void GameBlockPool::MakeObstacles() {
    for (auto orientation : {BlockOrientation::Horizontal, BlockOrientation::Vertical})
        for (int length : {2, 3}) {
            auto& list = ListFor(orientation, length);
            const BlockPrefab& prefab = themeInfos->GetBlockPrefab(blockTheme, orientation, obstacle, length);
            for (int i = 0; i < DEFAULT_BLOCK_POOL_SIZE; ++i) list.push_back(MakeBlock(prefab, obstacle, orientation, length));
        }
}

std::vector<std::string> GameBlockPool::ObstaclePictures(BlockTheme theme) const {
    std::vector<std::string> pictures;
    if (!themeInfos) return pictures;
    for (auto orientation : {BlockOrientation::Horizontal, BlockOrientation::Vertical})
        for (int length : {2, 3}) {
            const BlockPrefab& prefab = themeInfos->GetBlockPrefab(theme, orientation, obstacle, length);
            pictures.insert(pictures.end(), prefab.pictures.begin(), prefab.pictures.end());
        }
    return pictures;
}

void GameBlockPool::DestroyAll(std::vector<engine::Ref<engine::SceneObject>>& list) {
    for (auto& ref : list)
        if (engine::SceneObject* o = ref.Get()) o->Destroy();
    list.clear();
}

engine::SceneObject* GameBlockPool::GetPlayerBlock() {
    if (!player) UpdatePlayer();
    player->SetActive(true);
    return player.Get();
}

engine::SceneObject* GameBlockPool::GetBlock(BlockOrientation::Orientation orientation, BlockType blockType, int length) {
    auto& list = ListFor(orientation, length);
    for (auto& ref : list)
        if (engine::SceneObject* o = ref.Get(); o && !o->ActiveSelf()) {
            o->SetActive(true);
            return o;
        }
    engine::SceneObject* made = MakeBlock(themeInfos->GetBlockPrefab(blockTheme, orientation, blockType, length), obstacle,
                                          orientation, length);
    list.push_back(made);
    made->SetActive(true);
    return made;
}

engine::SceneObject* GameBlockPool::GetObstacleFixedBlock(int type) {
    for (auto& ref : blockFixedList)
        if (engine::SceneObject* o = ref.Get(); o && !o->ActiveSelf()) {
            o->SetActive(true);
            return o;
        }
    engine::SceneObject* made =
        MakeBlock(themeInfos->GetObstacleFixedPrefab(type), obstacleFixed, BlockOrientation::Horizontal, 1);
    blockFixedList.push_back(made);
    made->SetActive(true);
    return made;
}

void GameBlockPool::Clear() {
    for (auto* ghost : {hintObj_2.Get(), hintObj_3.Get()})
        if (ghost) {
            ghost->SetPosition(kParked);
            ghost->SetActive(false);
        }
    if (engine::SceneObject* p = player.Get()) p->SetActive(false);
    for (auto* list : {&blockH2List, &blockH3List, &blockV2List, &blockV3List, &blockFixedList})
        for (auto& ref : *list)
            if (engine::SceneObject* o = ref.Get()) o->SetActive(false);
}

void GameBlockPool::ClearPlayerBlock() {
    if (engine::SceneObject* p = player.Get()) p->Destroy();
    player.Reset();
}

void GameBlockPool::UpdatePlayer() {
    ClearPlayerBlock();
    // A stored choice the table no longer has keeps to the art's numbering rather than stop the board.
    const int id = CurrentPlayerId();
    const bool inTable = playerInfos && playerInfos->IsInTable(id);
    player = MakeBlock(inTable ? playerInfos->GetPlayerPrefab(id) : BlockThemeInfos::GetPlayerPrefab(id), ::player,
                       BlockOrientation::Horizontal, 2);
}

void GameBlockPool::OnGameEvent(GameEventType e, const EventParam& param) {
    if (e == GameEventType::ChangeBlockTheme) {
        const BlockTheme* theme = param.TryGet<BlockTheme>();
        if (!theme || !IsBlockSkin(*theme)) return;
        blockTheme = *theme;
        for (auto* list : {&blockH2List, &blockH3List, &blockV2List, &blockV3List}) DestroyAll(*list);
        MakeObstacles();
    } else if (e == GameEventType::ChangeStageType) {
        int pack = -1;
        if (const ModeType* m = param.TryGet<ModeType>()) pack = *m;
        else if (const int* i = param.TryGet<int>()) pack = *i;
        else return;
        const int type = obstacleFixedTypeOf ? obstacleFixedTypeOf(pack) : -1;
        if (type == -1 || type == obstacleFixedType) return;
        obstacleFixedType = type;
        DestroyAll(blockFixedList);
        for (int i = 0; i < DEFAULT_BLOCK_POOL_SIZE; ++i)
            blockFixedList.push_back(
                MakeBlock(themeInfos->GetObstacleFixedPrefab(type), obstacleFixed, BlockOrientation::Horizontal, 1));
    }
}
