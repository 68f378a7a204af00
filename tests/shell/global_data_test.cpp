// GlobalData: its initial values, the skin's change event, and a fresh start per world.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/global_data.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

TEST(GlobalData, StartsAtItsInitialValuesInEveryWorldAndAfterReset) {
    for (int round = 0; round < 2; ++round) {
        engine::World world;
        EXPECT_EQ(GlobalData::CurStageType(), beginner);
        EXPECT_EQ(GlobalData::CurStageID(), 0);
        EXPECT_EQ(GlobalData::BlockTheme(), BlockTheme::none);
        EXPECT_TRUE(GlobalData::CanPutCoin());
        GlobalData::CurStageType(hard_003);
        GlobalData::CurStageID(42);
        GlobalData::CanPutCoin(false);
        EXPECT_EQ(GlobalData::CurStageType(), hard_003);
        EXPECT_EQ(GlobalData::CurStageID(), 42);
        EXPECT_FALSE(GlobalData::CanPutCoin());
    }
    engine::World world;
    GlobalData::CurStageID(9);
    GlobalData::Reset();
    EXPECT_EQ(GlobalData::CurStageID(), 0);
}

TEST(GlobalData, ANewSkinIsAnnouncedOnceWithItsValue) {
    engine::World world;
    std::vector<BlockTheme> heard;
    EventBus::Subscribe(Marlo::EventBusSystem::ParamHandler<GameEventType>{
        Marlo::EventBusSystem::HandlerIdentity{.receiver = &heard}, [&](GameEventType e, const EventParam& p) {
            if (e == GameEventType::ChangeBlockTheme) heard.push_back(p.Get<BlockTheme>());
        }});
    GlobalData::BlockTheme(BlockTheme::theme_001);
    GlobalData::BlockTheme(BlockTheme::theme_001);
    GlobalData::BlockTheme(BlockTheme::theme_105);
    EXPECT_EQ(heard, (std::vector<BlockTheme>{BlockTheme::theme_001, BlockTheme::theme_105}));
    EXPECT_EQ(GlobalData::BlockTheme(), BlockTheme::theme_105);
}

}  // namespace
