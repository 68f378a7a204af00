// Whether the stage being played is one of the first three beginner stages, the ones the tutorials teach on.
#pragma once

#include "catalogue/global_data.h"
#include "kit/mode_type.h"

inline bool IsTutorialStage() {
    return GlobalData::CurStageType() == beginner && GlobalData::CurStageID() >= 1 && GlobalData::CurStageID() <= 3;
}
