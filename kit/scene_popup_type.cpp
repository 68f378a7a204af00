// Names of the screens and popups, both ways.
#include "kit/enum_text.h"
#include "kit/popup_type.h"
#include "kit/scene_type.h"

std::string_view EnumName(SceneType type) {
    switch (type) {
#define MARLO_SCENE_TYPE_CASE(name, value) \
    case SceneType::name: return #name;
        MARLO_SCENE_TYPES(MARLO_SCENE_TYPE_CASE)
#undef MARLO_SCENE_TYPE_CASE
    }
    return UnlistedValueText(static_cast<int>(type));
}

std::string_view EnumName(PopupType type) {
    switch (type) {
#define MARLO_POPUP_TYPE_CASE(name, value) \
    case PopupType::name: return #name;
        MARLO_POPUP_TYPES(MARLO_POPUP_TYPE_CASE)
#undef MARLO_POPUP_TYPE_CASE
    }
    return UnlistedValueText(static_cast<int>(type));
}
