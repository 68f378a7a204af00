// Names of the block skins, both ways.
#include "catalogue/block_theme.h"

#include "kit/enum_text.h"

#include <string>

std::string_view EnumName(BlockTheme theme) {
    switch (theme) {
#define MARLO_BLOCK_THEME_CASE(name, value) \
    case BlockTheme::name: return #name;
        MARLO_BLOCK_THEMES(MARLO_BLOCK_THEME_CASE)
#undef MARLO_BLOCK_THEME_CASE
    }
    return UnlistedValueText(static_cast<int>(theme));
}

std::optional<BlockTheme> ParseBlockTheme(std::string_view name) {
    if (name == "theme_level_count") return std::nullopt;
#define MARLO_BLOCK_THEME_MATCH(enumerator, value) \
    if (name == #enumerator) return BlockTheme::enumerator;
    MARLO_BLOCK_THEMES(MARLO_BLOCK_THEME_MATCH)
#undef MARLO_BLOCK_THEME_MATCH
    return std::nullopt;
}

bool IsBlockSkin(BlockTheme theme) {
    const int value = static_cast<int>(theme);
    return value >= static_cast<int>(BlockTheme::theme_001) && value <= static_cast<int>(BlockTheme::theme_117) &&
           theme != BlockTheme::theme_level_count;
}
