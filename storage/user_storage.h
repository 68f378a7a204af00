// Every persistent value of the game as a typed property over the tagged store, with its key, default and change event.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "kit/mode_type.h"
#include "storage/player_get_type.h"

namespace engine {
class Audio;
class Localization;
}  // namespace engine
class LeaderboardReporter;
class StageTotals;

// A property is a pair of static functions: Coin() reads, Coin(v) writes. Nothing is
// cached: every read goes to the store, so a write is seen at once everywhere. A value the
// store rejects (no tag, a tag that does not match) reads as the property's default.
//
// Writes are "plain" (store only), "always" (store and side effects on every write) or "if
// changed" (a write of the value already read does nothing at all). Side effects are events
// on the bus, a leaderboard report, an audio volume, the localisation language and the
// game manager's player-change handler.
//
// A write that touches several keys lands in one transaction of the engine store, and a
// Batch lets a caller put several writes in one (a stage clear: the record, the next stage,
// the totals). Side effects wait for the outermost batch: they run, in order, once its
// writes are committed, and are dropped if it is not, so nobody hears of a change that was
// rolled back or sees half of one. Without a batch they run as the write returns.
//
// Everything lives in the current world: the store (EncryptedPrefs::SetStore) and the links
// below, which its owner sets at start-up. Main thread only.
class UserStorage {
public:
    UserStorage() = delete;

    using WallTime = std::chrono::system_clock::time_point;

    static constexpr int AD_MAX_COUNT_FOR_COIN = 5;
    // RewardedTimeFromTitle's form, under the invariant culture (12-hour clock with AM/PM).
    static constexpr const char* TIME_FORMAT = "MM/dd/yyyy hh:mm:ss tt";
    // BankCloseDate's form, under the invariant culture (24-hour clock).
    static constexpr const char* BANK_CLOSE_DATE_FORMAT = "MM/dd/yyyy HH:mm:ss";

    // ---- links of the current world; each may be left unset ----
    static void SetAudio(engine::Audio* audio);                         // Bgm and SFX volumes
    static void SetLocalization(engine::Localization* localization);    // Language
    static void SetLeaderboardReporter(LeaderboardReporter* reporter);  // nothing is reported without
    static void SetPlayerChangeHandler(std::function<void()> handler);  // CurPlayer's change
    // The trusted current time; the world's clock until the network clock takes over.
    static void SetNowSource(std::function<WallTime()> now);
    static WallTime Now();
    // The stage table, for UpdateTotalMyStarNum and UpdateTotalMyPerfectCount.
    static void SetStageTotals(const StageTotals* stageTotals);

    // One transaction for every write until Commit, nested batches joining the outer one.
    // Ending without Commit rolls back (and dooms an outer batch).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when committed (nested: handed to the outer batch). The outermost then runs
        // the side effects that waited for it.
        bool Commit();

    private:
        engine::KeyValueStore::Transaction transaction_;
        bool ended_ = false;
    };
    // Runs effect as a write's side effects run: now, or once the outermost batch has
    // committed (and never, if it does not).
    static void AfterCommit(std::function<void()> effect);

    // ---- start-up and the character conditions ----
    static void Init();
    static std::map<PlayerGetType, std::function<int()>>& eventValueGetters();
    // std::out_of_range for a condition without a getter (modeStageClear, or before Init).
    static int GetGameEventValue(PlayerGetType getType);

    // ---- properties, in the order of their keys in Marlo::Constants ----
    static bool Notification();
    static void Notification(bool value);
    static bool ShowNotificationPanel();
    static void ShowNotificationPanel(bool value);
    static bool DailyPuzzleOpen();
    static void DailyPuzzleOpen(bool value);
    static std::string NextDailyPuzzleOpenDate();
    static void NextDailyPuzzleOpenDate(const std::string& value);
    static int CurDailyDay();
    static void CurDailyDay(int value);
    static int CurDailyIndex();
    static void CurDailyIndex(int value);
    static std::vector<int> OldModes();
    static void OldModes(const std::vector<int>& value);
    static int BundleVersion();
    static void BundleVersion(int value);
    static bool HintTutorial();
    static void HintTutorial(bool value);
    static bool CoinTutorial();
    static void CoinTutorial(bool value);
    static int Hint();
    static void Hint(int value);
    static int AdCountForCoin();
    static void AdCountForCoin(int value);
    static bool AdCoinFirst();
    static void AdCoinFirst(bool value);
    static bool BankRewardToReceive();
    static void BankRewardToReceive(bool value);
    static bool BankNoFirst();
    static void BankNoFirst(bool value);
    static std::string BankCloseDate();
    static void BankCloseDate(const std::string& value);
    static int PerfectNumInTime();
    static void PerfectNumInTime(int value);
    static bool Attendance();
    static void Attendance(bool value);
    static bool AttendanceReward();
    static void AttendanceReward(bool value);
    static bool AttendanceAdReward();
    static void AttendanceAdReward(bool value);
    static bool FirstAttendance();
    static void FirstAttendance(bool value);
    static int RunTimeYear();
    static void RunTimeYear(int value);
    static int RunTimeDay();
    static void RunTimeDay(int value);
    static std::string RewardedTimeFromTitle();
    static void RewardedTimeFromTitle(const std::string& value);
    static int ClearNum();
    static void ClearNum(int value);
    static int CurStageType();
    static void CurStageType(int value);
    static int OpenLevel();
    static void OpenLevel(int value);
    static int CurPlayer();
    static void CurPlayer(int value);
    static std::vector<int> MyPlayers();
    static void MyPlayers(const std::vector<int>& value);
    static std::vector<int> PurchasedStage();
    static void PurchasedStage(const std::vector<int>& value);
    static int PlayerRewardTotalCount();
    static void PlayerRewardTotalCount(int value);
    static int TotalPlayingGames();
    static void TotalPlayingGames(int value);
    static int TotalStar();
    static void TotalStar(int value);
    static int StarForReward();
    static void StarForReward(int value);
    static bool ReceiveStep1CoinByStars();
    static void ReceiveStep1CoinByStars(bool value);
    static int TotalPerfect();
    static void TotalPerfect(int value);
    static int Coin();
    static void Coin(int value);
    static int PushTimes();
    static void PushTimes(int value);
    static int PlayDays();
    static void PlayDays(int value);
    static int HintUseTimes();
    static void HintUseTimes(int value);
    static bool Bgm();
    static void Bgm(bool value);
    static bool SFX();
    static void SFX(bool value);
    static bool Taptic();
    static void Taptic(bool value);
    static bool AutomaticHint();
    static void AutomaticHint(bool value);
    static bool Review();
    static void Review(bool value);
    static int ReviewIndex();
    static void ReviewIndex(int value);
    static bool AllStageOpen();
    static void AllStageOpen(bool value);
    // The stored code, or the device's language code while none is stored. A code the
    // localisation does not know is written as "en"; the written code becomes the
    // localisation's language.
    static std::string Language();
    static void Language(const std::string& value);
    static std::vector<int> PlayerGetQueue();
    static void PlayerGetQueue(const std::vector<int>& value);
    static int PlusDay();
    static void PlusDay(int value);

    // ---- raw setters: the value only, no event (loading a cloud snapshot) ----
    static void SetOpenLevel(int value);  // also takes the level out of OldModes
    static void SetTotalPlayingGames(int value);
    static void SetTotalStar(int value);
    static void SetTotalPerfect(int value);
    static void SetPushTimes(int value);
    static void SetPlayDays(int value);
    static void SetHintUseTimes(int value);

    // ---- dates ----
    // Now plus 7 days as BANK_CLOSE_DATE_FORMAT.
    static std::string GetBankCloseDateResetValue();
    static void ResetBankCloseDate();
    // NextDailyPuzzleOpenDate as a date (midnight, device time zone), read as DateFormats::
    // ParseDate reads it, so a date written under another locale still counts; today when
    // it cannot be read.
    static WallTime GetNextDailyPuzzleOpenDay();

    static bool IsChinaLanguage();

    // ---- pass-through to the tagged store (stage records) ----
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void Clear();  // the whole store

    // ---- characters ----
    static bool HasPlayer(int id);  // -1 (the random choice) is always owned
    static int GetMyPlayerCount();
    static void AddPlayer(int id, PlayerGetType getType);
    static void AddRewardPlayer(int id);
    static void AddDefaultPlayer(int id);

    // ---- packs bought with coins ----
    static bool HasStage(int stageType);
    static void AddStageType(int stageType);

    // ---- characters earned and not yet presented, first in first out ----
    static int GetPlayerQueueCount();
    static bool HasPlayerQueue(int id);
    static void PushPlayerQueue(int id);
    // std::out_of_range on an empty queue (callers check GetPlayerQueueCount first).
    static int PopPlayerQueue();

    // ---- packs no longer marked new; each change goes through OldModes ----
    static bool IsOldModes(int modeType);
    static void AddOldMode(int modeType);
    static void RemoveOldMode(int modeType);

    // ---- totals from the stage table (std::logic_error when none is set) ----
    static void UpdateTotalMyStarNum();
    static void UpdateTotalMyPerfectCount();
};
