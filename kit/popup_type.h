// The game's popups, by the value the popup control indexes its list with (17, 18, 40 and 41 are not used).
#pragma once

#include <string_view>

// X(name, value): one line per popup, in value order.
#define MARLO_POPUP_TYPES(X)   \
    X(none, -1)                \
    X(shop, 0)                 \
    X(pause, 1)                \
    X(hint, 2)                 \
    X(clear, 3)                \
    X(attendance, 4)           \
    X(playerReward, 5)         \
    X(lockPlayerInfo, 6)       \
    X(transition, 7)           \
    X(StageAllClear, 8)        \
    X(loading, 9)              \
    X(stageMoveConfirm, 10)    \
    X(language, 11)            \
    X(credit, 12)              \
    X(hintStageReward, 13)     \
    X(exitGame, 14)            \
    X(playerSelect, 15)        \
    X(Review, 16)              \
    X(rewardStageEnter, 19)    \
    X(levelUp, 20)             \
    X(lockLevelInfo, 21)       \
    X(warningDataSave, 22)     \
    X(warningDataLoad, 23)     \
    X(notice, 24)              \
    X(selectRankAchieve, 25)   \
    X(tutorialStageEnter, 26)  \
    X(selectSaveLoad, 27)      \
    X(loadingSave, 28)         \
    X(loadingLoad, 29)         \
    X(clearDailyPuzzle, 30)    \
    X(pauseDailyPuzzle, 31)    \
    X(solve, 32)               \
    X(dailyPuzzleEnter, 33)    \
    X(notification, 34)        \
    X(themePurchase, 35)       \
    X(modePurchaseConfirm, 36) \
    X(attendanceReward, 37)    \
    X(retryConfirm, 38)        \
    X(moveReward, 39)          \
    X(bank, 42)                \
    X(starReward, 43)

// Scoped, because ModeType's enumerators (none among them) live at namespace scope.
enum class PopupType : int {
#define MARLO_POPUP_TYPE_ENUMERATOR(name, value) name = value,
    MARLO_POPUP_TYPES(MARLO_POPUP_TYPE_ENUMERATOR)
#undef MARLO_POPUP_TYPE_ENUMERATOR
};

// The length of the popup control's list: one past the largest value.
inline constexpr int kPopupListSize = 44;

// The enumerator's name ("exitGame"); the number as text for a value outside the list.
std::string_view EnumName(PopupType type);
