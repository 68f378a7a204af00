// A weighted choice of an index, drawn from the engine's generator as it stands.
#pragma once

#include <vector>

class RandomUtil {
public:
    RandomUtil() = delete;

    // Index i with probability probs[i] / sum(probs). The generator is not re-seeded, so
    // the draw follows from its current state. When rounding lets the walk run past every
    // entry (and when all weights are zero) the last index is answered; for an empty list
    // that is -1.
    static int Choose(const std::vector<float>& probs);
};
