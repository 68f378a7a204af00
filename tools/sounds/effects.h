// The game's sound effects, each a short, soft one-shot at 44.1 kHz.
#pragma once

#include "tools/sounds/synth.h"

namespace sounds {

constexpr int kEffectRate = 44100;

Buffer BlockTock(int variant);     // a block comes to rest; variants 0 .. 3 differ slightly in pitch and ring
Buffer ExitSwish();                // the sushi slides out through the exit
Buffer CoinChime();                // a coin on the board is picked up
Buffer StarSparkle(int star);      // star 1, 2 or 3 lands on the clear panel, each a step higher
Buffer PerfectFlourish();          // the perfect mark
Buffer WheelClick();               // the wheel's needle passes a piece
Buffer WheelPrize();               // the wheel comes to rest on a prize
Buffer ClearFanfare();             // the clear panel opens
Buffer LevelUpJingle();            // a new level opens
Buffer ButtonTap();                // any button
Buffer PopupWhoosh(bool opening);  // a popup opens or closes
Buffer LockedBonk();               // a locked item is touched
Buffer RewardAppear();             // a reward icon pops up in the reward popup
Buffer RewardCollect();            // a reward icon reaches its counter

}  // namespace sounds
