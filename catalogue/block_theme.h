// The block skins: which set of sushi pieces the obstacle blocks of a puzzle are drawn with.
#pragma once

#include <optional>
#include <string_view>

// X(name, value): one line per skin, in value order. The three level skins come first;
// theme_level_count is their count, not a skin of its own.
#define MARLO_BLOCK_THEMES(X) \
    X(none, -1)               \
    X(theme_001, 0)           \
    X(theme_002, 1)           \
    X(theme_003, 2)           \
    X(theme_level_count, 3)   \
    X(theme_101, 4)           \
    X(theme_102, 5)           \
    X(theme_103, 6)           \
    X(theme_104, 7)           \
    X(theme_105, 8)           \
    X(theme_106, 9)           \
    X(theme_107, 10)          \
    X(theme_108, 11)          \
    X(theme_109, 12)          \
    X(theme_110, 13)          \
    X(theme_111, 14)          \
    X(theme_112, 15)          \
    X(theme_113, 16)          \
    X(theme_114, 17)          \
    X(theme_115, 18)          \
    X(theme_116, 19)          \
    X(theme_117, 20)

// Scoped, because ModeType's enumerators (none among them) live at namespace scope.
enum class BlockTheme : int {
#define MARLO_BLOCK_THEME_ENUMERATOR(name, value) name = value,
    MARLO_BLOCK_THEMES(MARLO_BLOCK_THEME_ENUMERATOR)
#undef MARLO_BLOCK_THEME_ENUMERATOR
};

// The enumerator's name ("theme_101"), as the content files and the art name the skins;
// the number as text for a value outside the list. The bus finds it by argument-dependent
// lookup when it names a ChangeBlockTheme parameter.
std::string_view EnumName(BlockTheme theme);

// The skin of that name. "theme_level_count" is no skin and gives nothing, as does any
// other text; "none" gives BlockTheme::none.
std::optional<BlockTheme> ParseBlockTheme(std::string_view name);

// A real skin: none and theme_level_count are not.
bool IsBlockSkin(BlockTheme theme);
