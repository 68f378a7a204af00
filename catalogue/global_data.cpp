// GlobalData's values in the current world's slot.
#include "catalogue/global_data.h"

#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

namespace {

struct Values {
    ModeType curStageType = beginner;
    int curStageID = 0;
    BlockTheme blockTheme = BlockTheme::none;
    bool canPutCoin = true;
};

Values& Current() { return engine::World::Current().Slot<Values>(); }

}  // namespace

ModeType GlobalData::CurStageType() { return Current().curStageType; }
void GlobalData::CurStageType(ModeType value) { Current().curStageType = value; }
int GlobalData::CurStageID() { return Current().curStageID; }
void GlobalData::CurStageID(int value) { Current().curStageID = value; }
BlockTheme GlobalData::BlockTheme() { return Current().blockTheme; }
bool GlobalData::CanPutCoin() { return Current().canPutCoin; }
void GlobalData::CanPutCoin(bool value) { Current().canPutCoin = value; }

void GlobalData::BlockTheme(::BlockTheme value) {
    Values& values = Current();
    if (values.blockTheme == value) return;
    values.blockTheme = value;
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::ChangeBlockTheme, value);
}

void GlobalData::Reset() { Current() = Values{}; }
