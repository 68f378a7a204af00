// Names of the screens and popups, both ways.
#include <string>
#include <unordered_map>

#include "shell/base/popup_type.h"
#include "shell/base/scene_type.h"

namespace {

// Outside the list: one text per value kept alive so the view stays valid.
std::string_view NumberText(std::unordered_map<int, std::string>& texts, int value) {
    auto [it, added] = texts.try_emplace(value, std::to_string(value));
    return it->second;
}

}  // namespace

std::string_view EnumName(SceneType type) {
    switch (type) {
#define MARLO_SCENE_TYPE_CASE(name, value) \
    case SceneType::name: return #name;
        MARLO_SCENE_TYPES(MARLO_SCENE_TYPE_CASE)
#undef MARLO_SCENE_TYPE_CASE
    }
    static std::unordered_map<int, std::string> others;
    return NumberText(others, static_cast<int>(type));
}

std::string_view EnumName(PopupType type) {
    switch (type) {
#define MARLO_POPUP_TYPE_CASE(name, value) \
    case PopupType::name: return #name;
        MARLO_POPUP_TYPES(MARLO_POPUP_TYPE_CASE)
#undef MARLO_POPUP_TYPE_CASE
    }
    static std::unordered_map<int, std::string> others;
    return NumberText(others, static_cast<int>(type));
}
