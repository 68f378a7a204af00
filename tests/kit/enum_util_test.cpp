// The pack groups and the level and theme tests over pack identifiers.
#include "kit/enum_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Marlo::EnumUtil;

// Both ranges are probed at their edges. `ultimate` still counts as a level while `daily` does
// not, 100 sits just below the first theme 101, and `themeEnd` is already outside the theme range.
// The smallest int checks that a far negative value falls into neither range.
TEST(EnumUtilTest, LevelsAndThemesAreTheirRanges) {
    const struct {
        int value;
        bool level, theme;
    } cases[] = {
        {none, false, false}, {beginner, true, false}, {ultimate, true, false}, {daily, false, false},
        {100, false, false},  {paris, false, true},    {singapore, false, true}, {themeEnd, false, false},
        {hard_001, false, false}, {-2147483647 - 1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnumUtil::IsLevel(c.value), c.level) << c.value;
        EXPECT_EQ(EnumUtil::IsTheme(c.value), c.theme) << c.value;
    }
}

// The whole selection is levels, then themes, then hard packs, 5 + 17 + 18 = 40, and a change to
// one group has to keep these sizes and this order in step.
TEST(EnumUtilTest, TheGroupsListTheirPacksInOrderAndTheWholeSelectionHasForty) {
    EXPECT_EQ(EnumUtil::ConvertToNumberArray(EnumUtil::GetAllLevelType()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(EnumUtil::GetLevelCount(), 5);

    const std::vector<int> themes = EnumUtil::ConvertToNumberArray(EnumUtil::GetAllThemeType());
    ASSERT_EQ(themes.size(), 17u);
    EXPECT_EQ(themes.front(), 101);
    EXPECT_EQ(themes.back(), 117);

    const std::vector<int> hard = EnumUtil::ConvertToNumberArray(EnumUtil::GetAllHardType());
    ASSERT_EQ(hard.size(), 18u);
    EXPECT_EQ(hard.front(), 1001);
    EXPECT_EQ(hard.back(), 1018);

    std::vector<int> expected = EnumUtil::ConvertToNumberArray(EnumUtil::GetAllLevelType());
    expected.insert(expected.end(), themes.begin(), themes.end());
    expected.insert(expected.end(), hard.begin(), hard.end());
    const std::vector<int> all = EnumUtil::ConvertToNumberArray(EnumUtil::GetAllStageType());
    EXPECT_EQ(all, expected);
    EXPECT_EQ(all.size(), 40u);
    // Neighbours differ by exactly 1 except where a new group starts: 4 to 101 jumps by 97 and 117
    // to 1001 by 884. The equality of the two conditions checks both directions, so a gap or a
    // repeat inside a group fails too.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i] - all[i - 1] == 1, all[i] != 101 && all[i] != 1001) << all[i];
    EXPECT_EQ(EnumUtil::ConvertToNumberArray({}), std::vector<int>{});
}

}  // namespace
