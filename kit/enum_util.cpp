// The pack groups as runs of consecutive identifiers.
#include "kit/enum_util.h"

namespace Marlo {
namespace {

std::vector<ModeType> Run(int first, int endExclusive) {
    std::vector<ModeType> out;
    for (int v = first; v < endExclusive; ++v) out.push_back(static_cast<ModeType>(v));
    return out;
}

}  // namespace

std::vector<ModeType> EnumUtil::GetAllLevelType() { return Run(beginner, beginner + GetLevelCount()); }
std::vector<ModeType> EnumUtil::GetAllThemeType() { return Run(paris, themeEnd); }
std::vector<ModeType> EnumUtil::GetAllHardType() { return Run(hard_001, hardEnd); }

std::vector<ModeType> EnumUtil::GetAllStageType() {
    std::vector<ModeType> out = GetAllLevelType();
    for (const auto& group : {GetAllThemeType(), GetAllHardType()}) out.insert(out.end(), group.begin(), group.end());
    return out;
}

std::vector<int> EnumUtil::ConvertToNumberArray(const std::vector<ModeType>& modeList) {
    return std::vector<int>(modeList.begin(), modeList.end());
}

}  // namespace Marlo
