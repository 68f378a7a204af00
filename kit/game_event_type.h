// The game's events on the bus; each value is fixed (47 is not used).
#pragma once

#include <string_view>

// X(name, value): one line per event, in value order.
#define MARLO_GAME_EVENT_TYPES(X)          \
    X(ChangeHintCount, 1)                  \
    X(ChangeCoinCount, 2)                  \
    X(ChangeBlockTheme, 3)                 \
    X(ChangeStageType, 4)                  \
    X(ChangePlayer, 5)                     \
    X(ChangeOldModes, 6)                   \
    X(ClearLevel, 7)                       \
    X(ContinueClearLevelStep, 8)           \
    X(ChangeScene, 9)                      \
    X(CreatePuzzle, 10)                    \
    X(FinishPuttingCoinStep, 11)           \
    X(GotoStageSelectFromPause, 12)        \
    X(ChangeRewardedTimeFromTitle, 13)     \
    X(BlockMoveStart, 14)                  \
    X(BlockMoveEnd, 15)                    \
    X(BannerLoaded, 16)                    \
    X(ChangeDailyPuzzleOpenFlag, 17)       \
    X(RemainTimeToNextDailyPuzzleOpen, 18) \
    X(GetPlayerByCoin, 19)                 \
    X(PurchaseTheme, 20)                   \
    X(NextDay, 21)                         \
    X(TryRetry, 22)                        \
    X(TryMoveReward, 23)                   \
    X(MoveReward, 24)                      \
    X(ShowHint, 25)                        \
    X(HideHint, 26)                        \
    X(ShowHintButtonGuide, 27)             \
    X(HideHintButtonGuide, 28)             \
    X(StartHintMode, 29)                   \
    X(ChangePerfectNumInTime, 30)          \
    X(ChangeBankCloseDate, 31)             \
    X(RequestPutCoin, 32)                  \
    X(PlayGames, 33)                       \
    X(GetStars, 34)                        \
    X(OpenLevel, 35)                       \
    X(PushBlock, 36)                       \
    X(ChangePlayDays, 37)                  \
    X(UseHint, 38)                         \
    X(GetMyPlayer, 39)                     \
    X(OverBestMoves, 40)                   \
    X(GetPerfect, 41)                      \
    X(OpenPanel, 42)                       \
    X(ClosePanel, 43)                      \
    X(CloseEndPanel, 44)                   \
    X(OpenShop, 45)                        \
    X(OpenPause, 46)                       \
    X(ClickIngameButton, 48)               \
    X(CLICK_AD, 49)                        \
    X(AD_END, 50)                          \
    X(ApplicationResume, 51)               \
    X(Tutorial_Start, 52)                  \
    X(Tutorial_End, 53)                    \
    X(StartInterstitial, 54)

enum class GameEventType : int {
#define MARLO_GAME_EVENT_ENUMERATOR(name, value) name = value,
    MARLO_GAME_EVENT_TYPES(MARLO_GAME_EVENT_ENUMERATOR)
#undef MARLO_GAME_EVENT_ENUMERATOR
};

// The enumerator's name ("ClearLevel"); the number as text for a value outside the list.
// The bus finds it by argument-dependent lookup for its warnings.
std::string_view EnumName(GameEventType e);
