// The game's shared names and numbers: preference keys, snapshot fields, leaderboards, achievements, reward constants.
#pragma once

#include <string_view>

#include "storage/build_settings.h"

// Every achievement of the game service; an achievement's id is its constant's name.
#define MARLO_ACHIEVEMENTS(X)                                                                                 \
    X(ACHIEVEMENT_PLAY_GAMES_10) X(ACHIEVEMENT_PLAY_GAMES_20) X(ACHIEVEMENT_PLAY_GAMES_50)                    \
    X(ACHIEVEMENT_PLAY_GAMES_100) X(ACHIEVEMENT_PLAY_GAMES_300) X(ACHIEVEMENT_PLAY_GAMES_500)                 \
    X(ACHIEVEMENT_PLAY_GAMES_1000) X(ACHIEVEMENT_PLAY_GAMES_3000) X(ACHIEVEMENT_PLAY_GAMES_5000)              \
    X(ACHIEVEMENT_PLAY_GAMES_7500) X(ACHIEVEMENT_PLAY_GAMES_10000)                                            \
    X(ACHIEVEMENT_STARS_10) X(ACHIEVEMENT_STARS_20) X(ACHIEVEMENT_STARS_50) X(ACHIEVEMENT_STARS_100)          \
    X(ACHIEVEMENT_STARS_300) X(ACHIEVEMENT_STARS_500) X(ACHIEVEMENT_STARS_1000) X(ACHIEVEMENT_STARS_3000)     \
    X(ACHIEVEMENT_STARS_5000) X(ACHIEVEMENT_STARS_7500) X(ACHIEVEMENT_STARS_10000)                            \
    X(ACHIEVEMENT_OPEN_LEVEL_2) X(ACHIEVEMENT_OPEN_LEVEL_3) X(ACHIEVEMENT_OPEN_LEVEL_4)                       \
    X(ACHIEVEMENT_OPEN_LEVEL_5)                                                                               \
    X(ACHIEVEMENT_PUSH_TIMES_100) X(ACHIEVEMENT_PUSH_TIMES_200) X(ACHIEVEMENT_PUSH_TIMES_500)                 \
    X(ACHIEVEMENT_PUSH_TIMES_1000) X(ACHIEVEMENT_PUSH_TIMES_5000) X(ACHIEVEMENT_PUSH_TIMES_10000)             \
    X(ACHIEVEMENT_PUSH_TIMES_30000) X(ACHIEVEMENT_PUSH_TIMES_50000) X(ACHIEVEMENT_PUSH_TIMES_70000)           \
    X(ACHIEVEMENT_PUSH_TIMES_90000) X(ACHIEVEMENT_PUSH_TIMES_120000)                                          \
    X(ACHIEVEMENT_PLAY_2_DAYS) X(ACHIEVEMENT_PLAY_4_DAYS) X(ACHIEVEMENT_PLAY_7_DAYS)                          \
    X(ACHIEVEMENT_PLAY_20_DAYS) X(ACHIEVEMENT_PLAY_50_DAYS) X(ACHIEVEMENT_PLAY_100_DAYS)                      \
    X(ACHIEVEMENT_PLAY_150_DAYS) X(ACHIEVEMENT_PLAY_200_DAYS) X(ACHIEVEMENT_PLAY_250_DAYS)                    \
    X(ACHIEVEMENT_PLAY_300_DAYS) X(ACHIEVEMENT_PLAY_365_DAYS)                                                 \
    X(ACHIEVEMENT_HINT_USE_TIMES_5) X(ACHIEVEMENT_HINT_USE_TIMES_10) X(ACHIEVEMENT_HINT_USE_TIMES_20)         \
    X(ACHIEVEMENT_HINT_USE_TIMES_30) X(ACHIEVEMENT_HINT_USE_TIMES_50) X(ACHIEVEMENT_HINT_USE_TIMES_100)       \
    X(ACHIEVEMENT_HINT_USE_TIMES_200) X(ACHIEVEMENT_HINT_USE_TIMES_300) X(ACHIEVEMENT_HINT_USE_TIMES_500)     \
    X(ACHIEVEMENT_HINT_USE_TIMES_1000) X(ACHIEVEMENT_HINT_USE_TIMES_2000) X(ACHIEVEMENT_HINT_USE_TIMES_3000)  \
    X(ACHIEVEMENT_HINT_USE_TIMES_5000) X(ACHIEVEMENT_HINT_USE_TIMES_7500) X(ACHIEVEMENT_HINT_USE_TIMES_10000) \
    X(ACHIEVEMENT_MY_PLAYER_NUM_5) X(ACHIEVEMENT_MY_PLAYER_NUM_10) X(ACHIEVEMENT_MY_PLAYER_NUM_15)            \
    X(ACHIEVEMENT_MY_PLAYER_NUM_25) X(ACHIEVEMENT_MY_PLAYER_NUM_35) X(ACHIEVEMENT_MY_PLAYER_NUM_45)           \
    X(ACHIEVEMENT_MY_PLAYER_NUM_60) X(ACHIEVEMENT_MY_PLAYER_NUM_75) X(ACHIEVEMENT_MY_PLAYER_NUM_90)           \
    X(ACHIEVEMENT_PERFECT_3) X(ACHIEVEMENT_PERFECT_5) X(ACHIEVEMENT_PERFECT_10) X(ACHIEVEMENT_PERFECT_50)     \
    X(ACHIEVEMENT_PERFECT_100) X(ACHIEVEMENT_PERFECT_200) X(ACHIEVEMENT_PERFECT_300)                          \
    X(ACHIEVEMENT_PERFECT_500) X(ACHIEVEMENT_PERFECT_800) X(ACHIEVEMENT_PERFECT_1200)

namespace Marlo {

struct Constants {
    Constants() = delete;

    // Preference keys, one per property of UserStorage, in its order. The cloud snapshot
    // names its fields with the same constants. The three attendance flags have other field
    // names in the snapshot (KEY_ATTENDANCE below), so their preference keys are PREF_.
    static constexpr const char* KEY_NOTIFICATION = "noti";
    static constexpr const char* KEY_SHOW_NOTIFICATION_PANEL = "snotip";
    static constexpr const char* KEY_DAILY_PUZZLE_OPEN = "dpo";
    static constexpr const char* KEY_NEXT_DAILY_PUZZLE_OPEN_DATE = "ndpod";
    static constexpr const char* KEY_CUR_DAILY_DAY = "cdd";
    static constexpr const char* KEY_CUR_DAILY_INDEX = "cdi";
    static constexpr const char* KEY_OLD_MODES = "oldModes";
    static constexpr const char* KEY_BUNDLE_VERSION = "BundleVer";
    static constexpr const char* KEY_HINT_TUTORIAL = "HintTuto";
    static constexpr const char* KEY_COIN_TUTORIAL = "CoinTuto";
    static constexpr const char* KEY_HINT = "User.Hint";
    static constexpr const char* KEY_AD_COUNT_FOR_COIN = "adCountCoin";
    static constexpr const char* KEY_AD_COIN_FIRST = "adCoinF";
    static constexpr const char* KEY_BANK_REWARD_TO_RECEIVE = "BankRewardToReceive";
    static constexpr const char* KEY_BANK_NO_FIRST = "bnf";
    static constexpr const char* KEY_BANK_CLOSE_DATE = "bcd";
    static constexpr const char* KEY_PERFECT_NUM_IN_TIME = "pnit";
    static constexpr const char* PREF_ATTENDANCE = "Attendance";
    static constexpr const char* PREF_ATTENDANCE_REWARD = "AttendanceReward";
    static constexpr const char* PREF_ATTENDANCE_AD_REWARD = "AttendanceAdReward";
    static constexpr const char* KEY_FIRST_ATTENDANCE = "FirstAttendance";
    static constexpr const char* KEY_RUN_TIME_YEAR = "User.RunTimeYear";
    static constexpr const char* KEY_RUN_TIME_DAY = "User.RunTimeDay";
    static constexpr const char* KEY_REWARDED_TIME_FROM_TITLE = "RTFromTitle";
    static constexpr const char* KEY_CLEAR_NUM = "ClearNum";
    static constexpr const char* KEY_CUR_STAGE_TYPE = "User.CurLevel";
    static constexpr const char* KEY_OPEN_LEVEL = "User.OpenLevel";
    static constexpr const char* KEY_CUR_PLAYER = "User.CurPlayer";
    static constexpr const char* KEY_MY_PLAYERS = "User.MyPlayers";
    static constexpr const char* KEY_PURCHASED_STAGE = "purs";
    static constexpr const char* KEY_PLAYER_REWARD_TOTAL_COUNT = "playerRewardCount";
    static constexpr const char* KEY_TOTAL_PLAYING_GAMES = "User.TotalPlayingGames";
    static constexpr const char* KEY_TOTAL_STAR = "User.TotalStar";
    static constexpr const char* KEY_STAR_FOR_REWARD = "starfr";
    static constexpr const char* KEY_RECEIVE_STEP_1_COIN_BY_STARS = "rs1cbs";
    static constexpr const char* KEY_TOTAL_PERFECT = "tp";
    static constexpr const char* KEY_COIN = "coin";
    static constexpr const char* KEY_PUSH_TIMES = "User.PushTimes";
    static constexpr const char* KEY_PLAY_DAYS = "User.PlayDays";
    static constexpr const char* KEY_HINT_USE_TIMES = "User.HintUseTimes";
    static constexpr const char* KEY_BGM = "User.Bgm";
    static constexpr const char* KEY_SFX = "User.SFX";
    static constexpr const char* KEY_TAPTIC = "Taptic";
    static constexpr const char* KEY_AUTOMATIC_HINT = "AutomaticHint";
    static constexpr const char* KEY_REVIEW = "Review";
    static constexpr const char* KEY_REVIEW_INDEX = "ReviewIndex";
    static constexpr const char* KEY_ALL_STAGE_OPEN = "AllStageOpen";
    static constexpr const char* KEY_LANGUAGE = "Language";
    static constexpr const char* KEY_PLAYER_GET_QUEUE = "User.PlayerGetQueue";
    static constexpr const char* KEY_PLUS_DAY = "PlusDay";

    // Snapshot fields that are not preference keys.
    static constexpr const char* KEY_ATTENDANCE = "atten";
    static constexpr const char* KEY_ATTENDANCE_REWARD = "attenR";
    static constexpr const char* KEY_ATTENDANCE_AD_REWARD = "attenAR";
    static constexpr const char* KEY_STAGE_DATAS = "StageDatas";

    static constexpr const char* LEADERBOARD_TOTAL_STAR = "total_stars";
    static constexpr const char* LEADERBOARD_TOTAL_PERFECT = "total_perfect";

#define MARLO_ACHIEVEMENT_CONSTANT(name) static constexpr const char* name = #name;
    MARLO_ACHIEVEMENTS(MARLO_ACHIEVEMENT_CONSTANT)
#undef MARLO_ACHIEVEMENT_CONSTANT

    static constexpr int REWARD_COUNT_SHOP = 1;
    static constexpr int STAR_FOR_COIN_REWARD = 20;
    static constexpr int PERFECT_COUNT_FOR_REWARD = 10;

    // Build settings (storage/build_settings.h).
    static constexpr std::string_view ENC_SALT = MAKIJAM_ENC_SALT;
    static constexpr const char* GOOD_URL_ANDROID = MAKIJAM_GOOD_URL_ANDROID;
};

}  // namespace Marlo
