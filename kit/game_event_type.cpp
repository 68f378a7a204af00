// Names of the game's events.
#include "kit/game_event_type.h"

#include "kit/enum_text.h"


std::string_view EnumName(GameEventType e) {
    switch (e) {
#define MARLO_GAME_EVENT_CASE(name, value) \
    case GameEventType::name: return #name;
        MARLO_GAME_EVENT_TYPES(MARLO_GAME_EVENT_CASE)
#undef MARLO_GAME_EVENT_CASE
    }
    return UnlistedValueText(static_cast<int>(e));
}
