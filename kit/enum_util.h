// The pack groups: which packs are levels, themes and hard packs, in their list order.
#pragma once

#include <vector>

#include "kit/mode_type.h"

namespace Marlo {

class EnumUtil {
public:
    EnumUtil() = delete;

    // 0 ... 4, compared unsigned, so no negative value (none is -1) is a level.
    static bool IsLevel(int stageType) { return static_cast<unsigned>(stageType) < 5u; }
    static bool IsTheme(int stageType) { return 100 < stageType && stageType <= 117; }

    static std::vector<ModeType> GetAllLevelType();  // beginner ... ultimate
    static std::vector<ModeType> GetAllThemeType();  // paris ... singapore
    static std::vector<ModeType> GetAllHardType();   // hard_001 ... hard_018
    // Levels, then themes, then hard packs: the 40 packs of the selection (daily is not one).
    static std::vector<ModeType> GetAllStageType();

    static int GetLevelCount() { return 5; }

    static std::vector<int> ConvertToNumberArray(const std::vector<ModeType>& modeList);
};

}  // namespace Marlo
