// The game's screens, by the value the scene changer indexes its list with.
#pragma once

#include <string_view>

// X(name, value): one line per screen, in value order.
#define MARLO_SCENE_TYPES(X) \
    X(none, -1)              \
    X(title, 0)              \
    X(SelectLevel, 1)        \
    X(SelectStage, 2)        \
    X(Game, 3)               \
    X(Option, 4)             \
    X(DailyPuzzle, 5)

// Scoped, because ModeType's enumerators (none among them) live at namespace scope.
enum class SceneType : int {
#define MARLO_SCENE_TYPE_ENUMERATOR(name, value) name = value,
    MARLO_SCENE_TYPES(MARLO_SCENE_TYPE_ENUMERATOR)
#undef MARLO_SCENE_TYPE_ENUMERATOR
};

inline constexpr int kSceneTypeCount = 6;  // title ... DailyPuzzle

// The enumerator's name ("title", "Game"); the number as text for a value outside the list.
std::string_view EnumName(SceneType type);
