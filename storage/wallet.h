// The one owner of the coin and hint counters and the star gauge: every credit and spend, with its reason.
#pragma once

#include <functional>

// Coins, hints and the stars gathered towards the reward wheel (UserStorage's Coin, Hint
// and StarForReward) change only here. The values stay in UserStorage under their keys and
// tags, and its setters still send ChangeCoinCount and ChangeHintCount; the wallet decides.
//
// A credit saturates at the int limit rather than wrapping round. A spend that would go
// below zero is refused and writes nothing. Each change is one batch of the store, together
// with the writes its caller hands along (a clear's records, what a price pays for), so
// they land all together or not at all. The listener hears of a change once it is committed.
//
// Amounts are counts: a negative one is the caller's mistake and throws
// std::invalid_argument. Main thread only.
class Wallet {
public:
    Wallet() = delete;

    enum class Kind { coin, hint, starGauge };

    // Why the wallet changed, one for each way it is filled or spent.
    enum class Reason {
        boardCoin,             // a coin touched on the board
        rewardPopup,           // the reward popup, for a reward it was given
        clearPanelAd,          // a rewarded ad on the clear panel
        inGameOfferAd,         // a rewarded ad on the in-game offer button
        lockedCharacterAd,     // a rewarded ad on the locked-character panel
        themePanelAd,          // a rewarded ad on the theme panel
        titleAd,               // a rewarded ad on the title screen
        rewardStage,           // a reward stage cleared
        dailyPuzzle,           // a daily puzzle cleared
        attendance,            // the day's attendance reward
        attendanceAd,          // the attendance reward's rewarded ad
        bank,                  // the bank of perfect clears
        starWheel,             // the star reward wheel's piece
        shopAd,                // a rewarded ad in the shop
        buyHint,               // a hint bought on the hint panel
        buyCharacter,          // a character bought
        buyThemePack,          // a theme pack bought
        useHint,               // a stored hint used during play
        cloudRestore,          // counts loaded from the cloud snapshot
        stageClear,            // the stars a clear added, into the gauge
        starWheelSpin,         // the gauge's stars paid for a spin of the wheel
    };

    struct Change {
        Kind kind;
        int amount;  // what was credited (after saturation), or minus what was spent
        Reason reason;
        int balance;  // the count after the change
    };

    static int Balance(Kind kind);

    // Adds amount, saturating at the int limit; with, when given, runs in the same batch.
    // False when the store did not keep it (then nothing of it is kept).
    static bool Credit(Kind kind, int amount, Reason reason, const std::function<void()>& with = {});
    // Takes amount when the balance covers it; with, when given, runs in the same batch. False,
    // with nothing written, when it does not cover it or the store did not keep it.
    static bool Spend(Kind kind, int amount, Reason reason, const std::function<void()>& with = {});

    // Hears every committed change of the current world; empty to stop.
    static void SetListener(std::function<void(const Change&)> listener);
};
