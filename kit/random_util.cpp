// The weighted index walk.
#include "kit/random_util.h"

#include "engine/random.h"

int RandomUtil::Choose(const std::vector<float>& probs) {
    float sum = 0.0f;
    for (float p : probs) sum += p;
    float r = sum * engine::GameRandom().Value();
    for (std::size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<int>(i);
        r -= probs[i];
    }
    return static_cast<int>(probs.size()) - 1;
}
