// Drawing a reward amount.
#include "rewards/reward_amount.h"

#include "kit/math_util.h"
#include "storage/user_storage.h"

int GetRewardNumRandomly(PuzzleRewardType rewardType) {
    if (rewardType == PuzzleRewardType::Coin && !UserStorage::AdCoinFirst()) {
        UserStorage::AdCoinFirst(true);
        return RewardAmount::FIRST_COIN_REWARD;
    }
    if (rewardType == PuzzleRewardType::Hint) return Marlo::MathUtil::GetRandom(RewardAmount::HINT_RATES, RewardAmount::HINT_MIN);
    return Marlo::MathUtil::GetRandom(RewardAmount::COIN_RATES, RewardAmount::COIN_MIN);
}
