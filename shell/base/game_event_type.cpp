// Names of the game's events.
#include "shell/base/game_event_type.h"

#include <string>
#include <unordered_map>

std::string_view EnumName(GameEventType e) {
    switch (e) {
#define MARLO_GAME_EVENT_CASE(name, value) \
    case GameEventType::name: return #name;
        MARLO_GAME_EVENT_TYPES(MARLO_GAME_EVENT_CASE)
#undef MARLO_GAME_EVENT_CASE
    }
    // Outside the list: keep one text per value alive so the view stays valid.
    static std::unordered_map<int, std::string> others;
    auto [it, added] = others.try_emplace(static_cast<int>(e), std::to_string(static_cast<int>(e)));
    return it->second;
}
