// Block skin names both ways, as the content files and the art write them.
#include "catalogue/block_theme.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockThemeTest, NamesAndValuesRoundTrip) {
    for (int value = -1; value <= 20; ++value) {
        const auto theme = static_cast<BlockTheme>(value);
        const auto parsed = ParseBlockTheme(EnumName(theme));
        if (theme == BlockTheme::theme_level_count) {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_FALSE(IsBlockSkin(theme));
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << value;
        EXPECT_EQ(*parsed, theme);
        EXPECT_EQ(IsBlockSkin(theme), value >= 0) << value;
    }
    EXPECT_EQ(EnumName(BlockTheme::theme_101), "theme_101");
    EXPECT_EQ(static_cast<int>(*ParseBlockTheme("theme_117")), 20);
    EXPECT_EQ(EnumName(static_cast<BlockTheme>(99)), "99");
    for (const char* bad : {"", "theme_118", "Theme_001", "theme_001 ", "4"}) EXPECT_FALSE(ParseBlockTheme(bad)) << bad;
}

}  // namespace
