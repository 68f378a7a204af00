// The random amount of a rewarded-ad reward: coins by a fixed weight table with a first reward of 25, hints 1 to 3.
#pragma once

#include <vector>

#include "core/puzzle_records.h"

namespace RewardAmount {

// The very first coin reward of an installation, whatever the table says.
inline constexpr int FIRST_COIN_REWARD = 25;
// Hints 1, 2, 3 and coins 15 ... 25, each amount weighted; the coin weights add up to 100.
inline constexpr int HINT_MIN = 1;
inline const std::vector<int> HINT_RATES{60, 30, 10};
inline constexpr int COIN_MIN = 15;
inline const std::vector<int> COIN_RATES{3, 5, 9, 14, 19, 19, 14, 8, 4, 3, 2};

}  // namespace RewardAmount

// Coin while UserStorage.AdCoinFirst is false: sets it and answers 25. Hint: 1 ... 3 by the
// hint weights. Any other type: 15 ... 25 by the coin weights. The weighted picks are the
// shared clock-seeded one (Marlo::MathUtil::GetRandom) over the engine's generator.
int GetRewardNumRandomly(PuzzleRewardType rewardType);
