// Clock-seeded draws and the weighted choice over them.
#include "kit/math_util.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/random.h"

namespace Marlo {

int MathUtil::GetRandom(int min, int max) {
    engine::RandomGenerator& generator = engine::GameRandom();
    generator.Seed(static_cast<std::uint64_t>(engine::LocalMillisecond()));
    return generator.Range(min, max);
}

int MathUtil::GetRandom(const std::vector<int>& randomRates, int valueOffset) {
    // Equivalent to drawing an index into the list in which each value occurs as often as
    // its weight, without building that list.
    long long total = 0;
    for (int rate : randomRates) total += rate > 0 ? rate : 0;
    if (total <= 0 || total > INT32_MAX)
        throw std::out_of_range("MathUtil.GetRandom: the weights add up to " + std::to_string(total) +
                                "; a draw needs a total from 1 to 2147483647");
    int index = GetRandom(0, static_cast<int>(total));
    for (std::size_t i = 0; i < randomRates.size(); ++i) {
        const int rate = randomRates[i] > 0 ? randomRates[i] : 0;
        if (index < rate) return valueOffset + static_cast<int>(i);
        index -= rate;
    }
    return valueOffset + static_cast<int>(randomRates.size()) - 1;  // not reached: index < total
}

}  // namespace Marlo
