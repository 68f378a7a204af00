// The shared wait objects of timed steps: one each, made once, awaited by every step that needs it.
#pragma once

#include "engine/scheduler.h"

namespace Marlo {

class CoroutineUtil {
public:
    CoroutineUtil() = delete;

    static inline const engine::WaitForEndOfFrame waitForEndOfFrame{};
    static inline const engine::WaitForSeconds waitForMilliseconds100{0.1f};
    static inline const engine::WaitForSeconds waitForMilliseconds500{0.5f};
};

}  // namespace Marlo
