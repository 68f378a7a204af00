// The properties over EncryptedPrefs; side effects wait for the outermost batch's commit.
#include "storage/user_storage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/audio.h"
#include "engine/localization.h"
#include "engine/world.h"
#include "kit/enum_util.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "platform/device_util.h"
#include "platform/leaderboard_reporter.h"
#include "storage/constants.h"
#include "storage/date_formats.h"
#include "storage/encrypted_prefs.h"
#include "storage/stage_totals.h"

using Marlo::Constants;
using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

namespace {

// Turns each persistent game value into a typed read or write on EncryptedPrefs, and holds back
// what a write sets off until that write is committed. A setter stores its value and hands its
// events, reports and calls to After, which runs them at once or queues them in the UserSlot of
// the current world. Batch counts its nesting in that same slot, and the outermost Commit empties
// the queue. Lists are read whole, changed as a local copy and written back whole. Init has to run
// before GetGameEventValue, and SetStageTotals before the totals are recomputed.
struct UserSlot {
    // The links stay null or empty until their setters run. Each use tests them first, and nothing
    // here deletes the objects, so their owner must keep them alive while they are set.
    engine::Audio* audio = nullptr;
    engine::Localization* localization = nullptr;
    LeaderboardReporter* leaderboard = nullptr;
    std::function<void()> onChangePlayer;
    std::function<UserStorage::WallTime()> now;
    const StageTotals* stageTotals = nullptr;
    std::map<PlayerGetType, std::function<int()>> eventValueGetters;
    // Counts the batches constructed and not yet ended. Above zero, After queues instead of
    // running.
    int batchDepth = 0;
    // Holds effects only while batchDepth is above zero: both ways of ending the outermost batch
    // empty it, so nothing leaks into the next batch.
    std::vector<std::function<void()>> afterCommit;
};

// Fetched anew at each use, so links and batch state follow whichever world is current, even when
// an effect runs later than the write that queued it.
UserSlot& Slot() { return engine::World::Current().Slot<UserSlot>(); }

// Runs now, or when the outermost batch has committed.
void After(std::function<void()> effect) {
    UserSlot& slot = Slot();
    // Tested when the effect is handed over. With no batch open the effect runs inside the
    // setter's own call, so a handler may read or write storage before the setter returns.
    if (slot.batchDepth > 0)
        slot.afterCommit.push_back(std::move(effect));
    else
        effect();
}

// Dispatches without a payload; listeners that need the new value read the property.
void Event(GameEventType event) {
    After([event] { EventBus::Dispatch(event); });
}

template <class V>
void Event(GameEventType event, V param) {
    // The payload is copied into the closure, so two writes in one batch announce their own values
    // in turn, not the last value twice.
    After([event, param] { EventBus::Dispatch(event, EventParam(param)); });
}

void Report(const char* leaderboard, int score) {
    // Only the pointer to the leaderboard name is captured, so the name must outlive the batch.
    // The callers pass constants from Constants.
    After([leaderboard, score] {
        // Stands in when no reporter is linked, so the call below needs no separate branch. The
        // link is looked up when the effect runs, not when it was queued.
        static LeaderboardReporter nothing;
        LeaderboardReporter* reporter = Slot().leaderboard;
        (reporter ? *reporter : nothing).SetScore(leaderboard, score);
    });
}

void Volume(engine::SoundCategory category, bool on) {
    After([category, on] {
        // A switch, not a level: on is full volume and off is zero. Without a linked audio object
        // the stored setting still changes, but no volume is set.
        if (engine::Audio* audio = Slot().audio) audio->SetVolume(category, on ? 1.0f : 0.0f);
    });
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An "if changed" integer: nothing at all when value is what reads back now.
template <class Effects>
void SetIntIfChanged(const char* key, int current, int value, Effects effects) {
    // The current value may be a default. With no coins stored, Coin reads 0, so Coin(0) returns
    // here and the key stays absent; Coin(5) stores 5 and then runs the effects.
    if (value == current) return;
    EncryptedPrefs::SetInt(key, value);
    effects();
}

}  // namespace

// ---- links ----

void UserStorage::SetAudio(engine::Audio* audio) { Slot().audio = audio; }
void UserStorage::SetLocalization(engine::Localization* localization) { Slot().localization = localization; }
void UserStorage::SetLeaderboardReporter(LeaderboardReporter* reporter) { Slot().leaderboard = reporter; }
void UserStorage::SetPlayerChangeHandler(std::function<void()> handler) { Slot().onChangePlayer = std::move(handler); }
// An empty function is allowed and brings back the world's clock, since Now tests the source on
// each call.
void UserStorage::SetNowSource(std::function<WallTime()> now) { Slot().now = std::move(now); }
void UserStorage::SetStageTotals(const StageTotals* stageTotals) { Slot().stageTotals = stageTotals; }

// Every date default and date calculation here takes its time from this call, so replacing the
// source moves them all together.
UserStorage::WallTime UserStorage::Now() {
    const UserSlot& slot = Slot();
    return slot.now ? slot.now() : engine::World::Current().GetClock().WallNow();
}

// ---- batches ----

UserStorage::Batch::Batch() : transaction_(EncryptedPrefs::Store()) { ++Slot().batchDepth; }

// Handles only a batch that ends without Commit, for instance through an early return or an
// exception. The member transaction_ is destroyed after this body, so the queue is settled before
// the transaction goes.
UserStorage::Batch::~Batch() {
    if (ended_) return;
    UserSlot& slot = Slot();
    // An inner batch leaves the queue alone. Its missing commit dooms the outer transaction, whose
    // own failed Commit then drops the effects.
    if (--slot.batchDepth == 0) slot.afterCommit.clear();
}

bool UserStorage::Batch::Commit() {
    // A second Commit changes nothing and returns false, even when the first succeeded, so callers
    // must keep the first result.
    if (ended_) return false;
    // Set before the work starts, so the destructor does not lower the depth a second time.
    ended_ = true;
    UserSlot& slot = Slot();
    // The store commits before any effect runs, so handlers see only values that have been kept.
    const bool committed = transaction_.Commit();
    // With two batches open, the inner Commit takes the depth from 2 to 1 and returns here,
    // leaving its effects queued behind earlier ones for the outer batch.
    if (--slot.batchDepth > 0) return committed;
    // The queue moves to a local before it runs, because an effect may write properties or open a
    // batch of its own. That would otherwise add to or clear the vector being walked.
    std::vector<std::function<void()>> effects = std::move(slot.afterCommit);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    slot.afterCommit.clear();
    // On failure the local vector goes out of scope with its effects never called.
    if (committed)
        for (auto& effect : effects) effect();
    return committed;
}

void UserStorage::AfterCommit(std::function<void()> effect) { After(std::move(effect)); }

// ---- start-up ----

void UserStorage::Init() {
    auto& getters = Slot().eventValueGetters;
    // Starting from an empty map makes Init repeatable and discards getters added through
    // eventValueGetters.
    getters.clear();
    // The getters hold no values; each reads its property when called, so registering them once is
    // enough.
    getters[PlayerGetType::playGames] = [] { return TotalPlayingGames(); };
    getters[PlayerGetType::stars] = [] { return TotalStar(); };
    // Levels are stored from 0 but compared from 1: a fresh store holds level 0 and this yields 1.
    // The OpenLevel event adds the same 1.
    getters[PlayerGetType::openLevel] = [] { return OpenLevel() + 1; };
    getters[PlayerGetType::pushTimes] = [] { return PushTimes(); };
    getters[PlayerGetType::playDays] = [] { return PlayDays(); };
    getters[PlayerGetType::hintUseTimes] = [] { return HintUseTimes(); };
    getters[PlayerGetType::myPlayerNum] = [] { return GetMyPlayerCount(); };
    getters[PlayerGetType::perfect] = [] { return TotalPerfect(); };
    getters[PlayerGetType::onlyCoin] = [] { return Coin(); };
}

// Hands out the live map, not a copy, so changes by a caller affect later GetGameEventValue calls
// until Init runs again.
std::map<PlayerGetType, std::function<int()>>& UserStorage::eventValueGetters() { return Slot().eventValueGetters; }

int UserStorage::GetGameEventValue(PlayerGetType getType) {
    const auto& getters = Slot().eventValueGetters;
    // A lookup with find leaves the map as it is, so a missing condition reaches the exception
    // instead of an empty function being called.
    const auto found = getters.find(getType);
    if (found == getters.end())
        throw std::out_of_range("UserStorage: no counter for character condition " +
                                std::to_string(static_cast<int>(getType)) + (getters.empty() ? " (Init has not run)" : ""));
    return found->second();
}

// ---- properties ----

bool UserStorage::Notification() { return EncryptedPrefs::GetBool(Constants::KEY_NOTIFICATION, false); }
void UserStorage::Notification(bool value) { EncryptedPrefs::SetBool(Constants::KEY_NOTIFICATION, value); }

bool UserStorage::ShowNotificationPanel() { return EncryptedPrefs::GetBool(Constants::KEY_SHOW_NOTIFICATION_PANEL, false); }
void UserStorage::ShowNotificationPanel(bool value) {
    EncryptedPrefs::SetBool(Constants::KEY_SHOW_NOTIFICATION_PANEL, value);
}

bool UserStorage::DailyPuzzleOpen() { return EncryptedPrefs::GetBool(Constants::KEY_DAILY_PUZZLE_OPEN, false); }
void UserStorage::DailyPuzzleOpen(bool value) {
    // The refilled ad count and the flag belong together, so they share one transaction.
    Batch batch;
    // Opening refills the count to 5. Writing false leaves the count where it is.
    if (value) AdCountForCoin(AD_MAX_COUNT_FOR_COIN);
    EncryptedPrefs::SetBool(Constants::KEY_DAILY_PUZZLE_OPEN, value);
    Event(GameEventType::ChangeDailyPuzzleOpenFlag, value);
    batch.Commit();
}

std::string UserStorage::NextDailyPuzzleOpenDate() {
    // Until a date is stored, this reads as today's date and so moves on with the clock.
    return EncryptedPrefs::GetString(Constants::KEY_NEXT_DAILY_PUZZLE_OPEN_DATE, DateFormats::FormatShortDate(Now()));
}
void UserStorage::NextDailyPuzzleOpenDate(const std::string& value) {
    EncryptedPrefs::SetString(Constants::KEY_NEXT_DAILY_PUZZLE_OPEN_DATE, value);
}

int UserStorage::CurDailyDay() { return EncryptedPrefs::GetInt(Constants::KEY_CUR_DAILY_DAY, 0); }
void UserStorage::CurDailyDay(int value) { EncryptedPrefs::SetInt(Constants::KEY_CUR_DAILY_DAY, value); }

int UserStorage::CurDailyIndex() { return EncryptedPrefs::GetInt(Constants::KEY_CUR_DAILY_INDEX, 1); }
void UserStorage::CurDailyIndex(int value) { EncryptedPrefs::SetInt(Constants::KEY_CUR_DAILY_INDEX, value); }

std::vector<int> UserStorage::OldModes() { return EncryptedPrefs::GetIntArray(Constants::KEY_OLD_MODES); }
void UserStorage::OldModes(const std::vector<int>& value) {
    EncryptedPrefs::SetIntArray(Constants::KEY_OLD_MODES, value);
    // Fires on every write, even of an equal list. AddOldMode and RemoveOldMode therefore return
    // early when they have nothing to change.
    Event(GameEventType::ChangeOldModes);
}

int UserStorage::BundleVersion() { return EncryptedPrefs::GetInt(Constants::KEY_BUNDLE_VERSION, 0); }
void UserStorage::BundleVersion(int value) {
    // The effect is empty: the comparison only spares the store a write, and no event announces
    // the version.
    SetIntIfChanged(Constants::KEY_BUNDLE_VERSION, BundleVersion(), value, [] {});
}

bool UserStorage::HintTutorial() { return EncryptedPrefs::GetBool(Constants::KEY_HINT_TUTORIAL, false); }
void UserStorage::HintTutorial(bool value) { EncryptedPrefs::SetBool(Constants::KEY_HINT_TUTORIAL, value); }

bool UserStorage::CoinTutorial() { return EncryptedPrefs::GetBool(Constants::KEY_COIN_TUTORIAL, false); }
void UserStorage::CoinTutorial(bool value) { EncryptedPrefs::SetBool(Constants::KEY_COIN_TUTORIAL, value); }

int UserStorage::Hint() { return EncryptedPrefs::GetInt(Constants::KEY_HINT, 0); }
void UserStorage::Hint(int value) {
    SetIntIfChanged(Constants::KEY_HINT, Hint(), value, [] { Event(GameEventType::ChangeHintCount); });
}

// Defaults to the full count, so a new player starts as if DailyPuzzleOpen(true) had just refilled
// it.
int UserStorage::AdCountForCoin() { return EncryptedPrefs::GetInt(Constants::KEY_AD_COUNT_FOR_COIN, AD_MAX_COUNT_FOR_COIN); }
void UserStorage::AdCountForCoin(int value) { EncryptedPrefs::SetInt(Constants::KEY_AD_COUNT_FOR_COIN, value); }

bool UserStorage::AdCoinFirst() { return EncryptedPrefs::GetBool(Constants::KEY_AD_COIN_FIRST, false); }
void UserStorage::AdCoinFirst(bool value) { EncryptedPrefs::SetBool(Constants::KEY_AD_COIN_FIRST, value); }

bool UserStorage::BankRewardToReceive() { return EncryptedPrefs::GetBool(Constants::KEY_BANK_REWARD_TO_RECEIVE, false); }
void UserStorage::BankRewardToReceive(bool value) {
    EncryptedPrefs::SetBool(Constants::KEY_BANK_REWARD_TO_RECEIVE, value);
}

bool UserStorage::BankNoFirst() { return EncryptedPrefs::GetBool(Constants::KEY_BANK_NO_FIRST, false); }
void UserStorage::BankNoFirst(bool value) { EncryptedPrefs::SetBool(Constants::KEY_BANK_NO_FIRST, value); }

std::string UserStorage::BankCloseDate() {
    // While no date is stored, each read gives a fresh date seven days ahead, so the closing date
    // keeps receding until ResetBankCloseDate or a direct write fixes it.
    return EncryptedPrefs::GetString(Constants::KEY_BANK_CLOSE_DATE, GetBankCloseDateResetValue());
}
void UserStorage::BankCloseDate(const std::string& value) {
    EncryptedPrefs::SetString(Constants::KEY_BANK_CLOSE_DATE, value);
    Event(GameEventType::ChangeBankCloseDate);
}

int UserStorage::PerfectNumInTime() { return EncryptedPrefs::GetInt(Constants::KEY_PERFECT_NUM_IN_TIME, 0); }
void UserStorage::PerfectNumInTime(int value) {
    SetIntIfChanged(Constants::KEY_PERFECT_NUM_IN_TIME, PerfectNumInTime(), value,
                    [] { Event(GameEventType::ChangePerfectNumInTime); });
}

bool UserStorage::Attendance() { return EncryptedPrefs::GetBool(Constants::PREF_ATTENDANCE, false); }
void UserStorage::Attendance(bool value) {
    Batch batch;
    EncryptedPrefs::SetBool(Constants::PREF_ATTENDANCE, value);
    // Marking attendance clears both reward flags in the same transaction, so no reader finds the
    // new mark beside old flags. Writing false leaves them as they were.
    if (value) {
        AttendanceReward(false);
        AttendanceAdReward(false);
    }
    batch.Commit();
}

bool UserStorage::AttendanceReward() { return EncryptedPrefs::GetBool(Constants::PREF_ATTENDANCE_REWARD, false); }
void UserStorage::AttendanceReward(bool value) { EncryptedPrefs::SetBool(Constants::PREF_ATTENDANCE_REWARD, value); }

bool UserStorage::AttendanceAdReward() { return EncryptedPrefs::GetBool(Constants::PREF_ATTENDANCE_AD_REWARD, false); }
void UserStorage::AttendanceAdReward(bool value) {
    EncryptedPrefs::SetBool(Constants::PREF_ATTENDANCE_AD_REWARD, value);
}

bool UserStorage::FirstAttendance() { return EncryptedPrefs::GetBool(Constants::KEY_FIRST_ATTENDANCE, true); }
void UserStorage::FirstAttendance(bool value) { EncryptedPrefs::SetBool(Constants::KEY_FIRST_ATTENDANCE, value); }

// With nothing stored, year and day both read as the current ones, so a first run looks like a run
// earlier today.
int UserStorage::RunTimeYear() { return EncryptedPrefs::GetInt(Constants::KEY_RUN_TIME_YEAR, DateFormats::Year(Now())); }
void UserStorage::RunTimeYear(int value) { EncryptedPrefs::SetInt(Constants::KEY_RUN_TIME_YEAR, value); }

int UserStorage::RunTimeDay() { return EncryptedPrefs::GetInt(Constants::KEY_RUN_TIME_DAY, DateFormats::DayOfYear(Now())); }
void UserStorage::RunTimeDay(int value) { EncryptedPrefs::SetInt(Constants::KEY_RUN_TIME_DAY, value); }

std::string UserStorage::RewardedTimeFromTitle() {
    return EncryptedPrefs::GetString(Constants::KEY_REWARDED_TIME_FROM_TITLE, "");
}
void UserStorage::RewardedTimeFromTitle(const std::string& value) {
    if (value == RewardedTimeFromTitle()) return;
    EncryptedPrefs::SetString(Constants::KEY_REWARDED_TIME_FROM_TITLE, value);
    Event(GameEventType::ChangeRewardedTimeFromTitle);
}

int UserStorage::ClearNum() { return EncryptedPrefs::GetInt(Constants::KEY_CLEAR_NUM, 0); }
void UserStorage::ClearNum(int value) { EncryptedPrefs::SetInt(Constants::KEY_CLEAR_NUM, value); }

int UserStorage::CurStageType() { return EncryptedPrefs::GetInt(Constants::KEY_CUR_STAGE_TYPE, ModeType::beginner); }
void UserStorage::CurStageType(int value) {
    EncryptedPrefs::SetInt(Constants::KEY_CUR_STAGE_TYPE, value);
    // The payload is read back from the store rather than taken from the argument, and is cast to
    // ModeType, the type listeners receive.
    Event(GameEventType::ChangeStageType, static_cast<ModeType>(CurStageType()));
}

int UserStorage::OpenLevel() { return EncryptedPrefs::GetInt(Constants::KEY_OPEN_LEVEL, 0); }
void UserStorage::OpenLevel(int value) {
    // The comparison belongs here because SetOpenLevel writes without one; past this point the
    // event is always queued.
    if (value == OpenLevel()) return;
    Batch batch;
    // May queue ChangeOldModes, if the level was in the old modes, and that event then comes
    // before OpenLevel. Opening level 3 stores 3 and announces 4.
    SetOpenLevel(value);
    Event(GameEventType::OpenLevel, value + 1);
    batch.Commit();
}

int UserStorage::CurPlayer() { return EncryptedPrefs::GetInt(Constants::KEY_CUR_PLAYER, 0); }
void UserStorage::CurPlayer(int value) {
    SetIntIfChanged(Constants::KEY_CUR_PLAYER, CurPlayer(), value, [] {
        After([] {
            // The handler is looked up when the effect runs, so one set during a batch is still
            // called. It gets no argument and has to read CurPlayer itself.
            if (const auto& handler = Slot().onChangePlayer) handler();
        });
    });
}

std::vector<int> UserStorage::MyPlayers() { return EncryptedPrefs::GetIntArray(Constants::KEY_MY_PLAYERS); }
void UserStorage::MyPlayers(const std::vector<int>& value) { EncryptedPrefs::SetIntArray(Constants::KEY_MY_PLAYERS, value); }

std::vector<int> UserStorage::PurchasedStage() { return EncryptedPrefs::GetIntArray(Constants::KEY_PURCHASED_STAGE); }
void UserStorage::PurchasedStage(const std::vector<int>& value) {
    EncryptedPrefs::SetIntArray(Constants::KEY_PURCHASED_STAGE, value);
}

int UserStorage::PlayerRewardTotalCount() { return EncryptedPrefs::GetInt(Constants::KEY_PLAYER_REWARD_TOTAL_COUNT, 0); }
void UserStorage::PlayerRewardTotalCount(int value) {
    EncryptedPrefs::SetInt(Constants::KEY_PLAYER_REWARD_TOTAL_COUNT, value);
}

int UserStorage::TotalPlayingGames() { return EncryptedPrefs::GetInt(Constants::KEY_TOTAL_PLAYING_GAMES, 0); }
void UserStorage::TotalPlayingGames(int value) {
    SetIntIfChanged(Constants::KEY_TOTAL_PLAYING_GAMES, TotalPlayingGames(), value,
                    [value] { Event(GameEventType::PlayGames, value); });
}

int UserStorage::TotalStar() { return EncryptedPrefs::GetInt(Constants::KEY_TOTAL_STAR, 0); }
void UserStorage::TotalStar(int value) {
    // The value is captured for both the report and the event, and the report goes first.
    SetIntIfChanged(Constants::KEY_TOTAL_STAR, TotalStar(), value, [value] {
        Report(Constants::LEADERBOARD_TOTAL_STAR, value);
        Event(GameEventType::GetStars, value);
    });
}

int UserStorage::StarForReward() { return EncryptedPrefs::GetInt(Constants::KEY_STAR_FOR_REWARD, 0); }
void UserStorage::StarForReward(int value) { EncryptedPrefs::SetInt(Constants::KEY_STAR_FOR_REWARD, value); }

bool UserStorage::ReceiveStep1CoinByStars() {
    return EncryptedPrefs::GetBool(Constants::KEY_RECEIVE_STEP_1_COIN_BY_STARS, false);
}
void UserStorage::ReceiveStep1CoinByStars(bool value) {
    EncryptedPrefs::SetBool(Constants::KEY_RECEIVE_STEP_1_COIN_BY_STARS, value);
}

int UserStorage::TotalPerfect() { return EncryptedPrefs::GetInt(Constants::KEY_TOTAL_PERFECT, 0); }
void UserStorage::TotalPerfect(int value) {
    // Read once, before the write, because both the change test and the direction test below need
    // the old total.
    const int stored = TotalPerfect();
    if (value == stored) return;
    Batch batch;
    // Counts rises, not the amount: going from 4 to 7 adds 1 to PerfectNumInTime, and a fall adds
    // nothing. The batch keeps both counters in step.
    if (value > stored) PerfectNumInTime(PerfectNumInTime() + 1);
    EncryptedPrefs::SetInt(Constants::KEY_TOTAL_PERFECT, value);
    Report(Constants::LEADERBOARD_TOTAL_PERFECT, value);
    Event(GameEventType::GetPerfect, value);
    batch.Commit();
}

int UserStorage::Coin() { return EncryptedPrefs::GetInt(Constants::KEY_COIN, 0); }
void UserStorage::Coin(int value) {
    SetIntIfChanged(Constants::KEY_COIN, Coin(), value, [] { Event(GameEventType::ChangeCoinCount); });
}

int UserStorage::PushTimes() { return EncryptedPrefs::GetInt(Constants::KEY_PUSH_TIMES, 0); }
void UserStorage::PushTimes(int value) {
    SetIntIfChanged(Constants::KEY_PUSH_TIMES, PushTimes(), value, [value] { Event(GameEventType::PushBlock, value); });
}

int UserStorage::PlayDays() { return EncryptedPrefs::GetInt(Constants::KEY_PLAY_DAYS, 1); }
void UserStorage::PlayDays(int value) {
    SetIntIfChanged(Constants::KEY_PLAY_DAYS, PlayDays(), value,
                    [value] { Event(GameEventType::ChangePlayDays, value); });
}

int UserStorage::HintUseTimes() { return EncryptedPrefs::GetInt(Constants::KEY_HINT_USE_TIMES, 0); }
void UserStorage::HintUseTimes(int value) {
    SetIntIfChanged(Constants::KEY_HINT_USE_TIMES, HintUseTimes(), value,
                    [value] { Event(GameEventType::UseHint, value); });
}

bool UserStorage::Bgm() { return EncryptedPrefs::GetBool(Constants::KEY_BGM, true); }
void UserStorage::Bgm(bool value) {
    // Goes through After like an event, so inside a batch the volume changes only once the setting
    // has been committed.
    Volume(engine::SoundCategory::BGM, value);
    EncryptedPrefs::SetBool(Constants::KEY_BGM, value);
}

bool UserStorage::SFX() { return EncryptedPrefs::GetBool(Constants::KEY_SFX, true); }
void UserStorage::SFX(bool value) {
    Volume(engine::SoundCategory::SFX, value);
    EncryptedPrefs::SetBool(Constants::KEY_SFX, value);
}

bool UserStorage::Taptic() { return EncryptedPrefs::GetBool(Constants::KEY_TAPTIC, true); }
void UserStorage::Taptic(bool value) { EncryptedPrefs::SetBool(Constants::KEY_TAPTIC, value); }

bool UserStorage::AutomaticHint() { return EncryptedPrefs::GetBool(Constants::KEY_AUTOMATIC_HINT, true); }
void UserStorage::AutomaticHint(bool value) { EncryptedPrefs::SetBool(Constants::KEY_AUTOMATIC_HINT, value); }

bool UserStorage::Review() { return EncryptedPrefs::GetBool(Constants::KEY_REVIEW, false); }
void UserStorage::Review(bool value) { EncryptedPrefs::SetBool(Constants::KEY_REVIEW, value); }

int UserStorage::ReviewIndex() { return EncryptedPrefs::GetInt(Constants::KEY_REVIEW_INDEX, 1); }
void UserStorage::ReviewIndex(int value) { EncryptedPrefs::SetInt(Constants::KEY_REVIEW_INDEX, value); }

bool UserStorage::AllStageOpen() { return EncryptedPrefs::GetBool(Constants::KEY_ALL_STAGE_OPEN, false); }
void UserStorage::AllStageOpen(bool value) { EncryptedPrefs::SetBool(Constants::KEY_ALL_STAGE_OPEN, value); }

std::string UserStorage::Language() {
    std::string stored = EncryptedPrefs::GetString(Constants::KEY_LANGUAGE, "");
    // An empty stored code counts as none, so the language follows the device until one is
    // written.
    return stored.empty() ? DeviceUtil::GetLanguageCode() : stored;
}
void UserStorage::Language(const std::string& value) {
    // Checked before anything is queued or stored, so the localization and the store receive the
    // same code. It is made a std::string so that the closure owns its copy.
    const std::string code =
        engine::Localization::IsKnownLanguage(value) ? value : std::string(engine::Localization::kFallbackLanguage);
    After([code] {
        if (engine::Localization* localization = Slot().localization) localization->SetLanguage(code);
    });
    EncryptedPrefs::SetString(Constants::KEY_LANGUAGE, code);
}

std::vector<int> UserStorage::PlayerGetQueue() { return EncryptedPrefs::GetIntArray(Constants::KEY_PLAYER_GET_QUEUE); }
void UserStorage::PlayerGetQueue(const std::vector<int>& value) {
    EncryptedPrefs::SetIntArray(Constants::KEY_PLAYER_GET_QUEUE, value);
}

int UserStorage::PlusDay() { return EncryptedPrefs::GetInt(Constants::KEY_PLUS_DAY, 0); }
void UserStorage::PlusDay(int value) { EncryptedPrefs::SetInt(Constants::KEY_PLUS_DAY, value); }

// ---- raw setters ----

void UserStorage::SetOpenLevel(int value) {
    // Joins the batch OpenLevel has open, or makes its own when called directly, so the level and
    // the old-modes list change together either way.
    Batch batch;
    EncryptedPrefs::SetInt(Constants::KEY_OPEN_LEVEL, value);
    RemoveOldMode(value);
    batch.Commit();
}
void UserStorage::SetTotalPlayingGames(int value) { EncryptedPrefs::SetInt(Constants::KEY_TOTAL_PLAYING_GAMES, value); }
void UserStorage::SetTotalStar(int value) { EncryptedPrefs::SetInt(Constants::KEY_TOTAL_STAR, value); }
// Skips the comparison, the report and the rise in PerfectNumInTime that TotalPerfect(value)
// brings, so loading a saved total does not count as earning a perfect.
void UserStorage::SetTotalPerfect(int value) { EncryptedPrefs::SetInt(Constants::KEY_TOTAL_PERFECT, value); }
void UserStorage::SetPushTimes(int value) { EncryptedPrefs::SetInt(Constants::KEY_PUSH_TIMES, value); }
void UserStorage::SetPlayDays(int value) { EncryptedPrefs::SetInt(Constants::KEY_PLAY_DAYS, value); }
void UserStorage::SetHintUseTimes(int value) { EncryptedPrefs::SetInt(Constants::KEY_HINT_USE_TIMES, value); }

// ---- dates ----

std::string UserStorage::GetBankCloseDateResetValue() {
    // Adds exactly 168 hours to the current time and keeps the time of day in the text, not just
    // the date.
    return DateFormats::FormatInvariant(Now() + std::chrono::days(7), BANK_CLOSE_DATE_FORMAT);
}

void UserStorage::ResetBankCloseDate() { BankCloseDate(GetBankCloseDateResetValue()); }

UserStorage::WallTime UserStorage::GetNextDailyPuzzleOpenDay() {
    // The property has a default, so an unset date arrives here as today's short date; the lines
    // below serve text that cannot be parsed.
    if (std::optional<WallTime> day = DateFormats::ParseDate(NextDailyPuzzleOpenDate())) return *day;
    const WallTime now = Now();
    // Formatting today as a short date and parsing it again drops the time of day. If even that
    // fails, the result is the present moment, time included.
    return DateFormats::ParseShortDate(DateFormats::FormatShortDate(now)).value_or(now);
}

// Compares the effective language, so a device code of exactly this form counts even when no
// language was ever stored.
bool UserStorage::IsChinaLanguage() { return Language() == "zh-cn"; }

// ---- pass-through ----

bool UserStorage::HasKey(const std::string& key) { return EncryptedPrefs::HasKey(key); }
std::string UserStorage::GetString(const std::string& key) { return EncryptedPrefs::GetString(key, ""); }
void UserStorage::SetString(const std::string& key, const std::string& value) { EncryptedPrefs::SetString(key, value); }
void UserStorage::DeleteKey(const std::string& key) { EncryptedPrefs::DeleteKey(key); }
// Empties the store but not the slot: links, getters and an open batch stay, and properties read
// as their defaults again. No events are sent.
void UserStorage::Clear() { EncryptedPrefs::DeleteAll(); }

// ---- characters ----

bool UserStorage::HasPlayer(int id) { return id == -1 || Contains(MyPlayers(), id); }

int UserStorage::GetMyPlayerCount() { return static_cast<int>(MyPlayers().size()); }

void UserStorage::AddPlayer(int id, PlayerGetType getType) {
    // Keeps ids unique in the list. It also stops -1, which HasPlayer reports as owned, from being
    // stored.
    if (HasPlayer(id)) return;
    Batch batch;
    std::vector<int> players = MyPlayers();
    players.push_back(id);
    MyPlayers(players);
    // The none type marks a character given by default, which is not counted as a reward.
    if (getType != PlayerGetType::none) PlayerRewardTotalCount(PlayerRewardTotalCount() + 1);
    // The payload is the number owned including the new one: with two owned, adding a third
    // announces 3.
    Event(GameEventType::GetMyPlayer, static_cast<int>(players.size()));
    batch.Commit();
}

// AddPlayer only tests the type against none, so playGames here just makes the character count as
// a reward.
void UserStorage::AddRewardPlayer(int id) { AddPlayer(id, PlayerGetType::playGames); }

void UserStorage::AddDefaultPlayer(int id) { AddPlayer(id, PlayerGetType::none); }

// ---- packs ----

bool UserStorage::HasStage(int stageType) { return Contains(PurchasedStage(), stageType); }

void UserStorage::AddStageType(int stageType) {
    std::vector<int> stages = PurchasedStage();
    // A pack already bought leaves the store untouched, so each number appears once however often
    // this is called.
    if (Contains(stages, stageType)) return;
    stages.push_back(stageType);
    PurchasedStage(stages);
}

// ---- queue ----

int UserStorage::GetPlayerQueueCount() { return static_cast<int>(PlayerGetQueue().size()); }

bool UserStorage::HasPlayerQueue(int id) { return Contains(PlayerGetQueue(), id); }

void UserStorage::PushPlayerQueue(int id) {
    std::vector<int> queue = PlayerGetQueue();
    // An id already waiting keeps its place. With 4 and 7 queued, pushing 4 changes nothing, and
    // the next pop returns 4 and leaves 7.
    if (Contains(queue, id)) return;
    queue.push_back(id);
    PlayerGetQueue(queue);
}

int UserStorage::PopPlayerQueue() {
    std::vector<int> queue = PlayerGetQueue();
    // Thrown before any write, so a failed pop leaves the store as it was.
    if (queue.empty()) throw std::out_of_range("UserStorage::PopPlayerQueue: the queue is empty");
    const int first = queue.front();
    queue.erase(queue.begin());
    // The shortened queue is stored before the id is returned, so a caller that wants to pop and
    // present in one step needs a Batch around both.
    PlayerGetQueue(queue);
    return first;
}

// ---- old modes ----

bool UserStorage::IsOldModes(int modeType) { return Contains(OldModes(), modeType); }

void UserStorage::AddOldMode(int modeType) {
    std::vector<int> modes = OldModes();
    // Returning here also avoids a ChangeOldModes event for a pack already in the list.
    if (Contains(modes, modeType)) return;
    modes.push_back(modeType);
    OldModes(modes);
}

void UserStorage::RemoveOldMode(int modeType) {
    std::vector<int> modes = OldModes();
    const auto found = std::find(modes.begin(), modes.end(), modeType);
    if (found == modes.end()) return;
    // One erase is enough, because AddOldMode never adds a number twice.
    modes.erase(found);
    OldModes(modes);
}

// ---- totals ----

namespace {
// Makes the missing link an error instead of a zero, which would otherwise overwrite the stored
// totals.
const StageTotals& Totals() {
    const StageTotals* totals = Slot().stageTotals;
    if (!totals) throw std::logic_error("UserStorage: no stage table is set to count the totals from");
    return *totals;
}
}  // namespace

void UserStorage::UpdateTotalMyStarNum() {
    const StageTotals& totals = Totals();
    // Summed in a local and written once, so listeners never see a partial total. Packs with 12
    // and 30 stars give one write of 42, and none if 42 is already stored.
    int sum = 0;
    for (const ModeType pack : Marlo::EnumUtil::GetAllStageType()) sum += totals.GetTotalMyStarNum(pack);
    TotalStar(sum);
}

// Goes through the full property, so a recount above the stored total also raises PerfectNumInTime
// by one, and an equal recount does nothing.
void UserStorage::UpdateTotalMyPerfectCount() { TotalPerfect(Totals().GetTotalMyPerfectCount()); }
