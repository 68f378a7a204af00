// Stage records: parsing the stored strings, the rebuild at start-up, the queries and a clear written as one batch.
#include "catalogue/table_stage.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "catalogue/table_puzzle.h"
#include "engine/log.h"
#include "kit/enum_util.h"
#include "kit/mode_type.h"
#include "storage/user_storage.h"

namespace {

// The range is half open: hardEnd marks the end and is not itself a pack.
bool IsHardPack(int pack) { return hard_001 <= pack && pack < hardEnd; }

// Stage 1 of the beginner level and of every themed and hard pack is open from the start;
// the other levels open with their first stage when the stars call for it.
bool StartsOpen(int pack, int stageID) {
    // The test is on the literal id 1, not on the catalogue's first id, so a pack whose ids begin
    // elsewhere gets no open stage from here.
    return stageID == 1 && (pack == beginner || Marlo::EnumUtil::IsTheme(pack) || IsHardPack(pack));
}

// Only what the writer produces: decimal digits, no sign, no blanks, within int.
std::optional<int> Number(std::string_view field) {
    if (field.empty()) return std::nullopt;
    // from_chars alone would accept "-5" and would stop at the x of "12x" without an error. This
    // scan refuses both, so what is left for from_chars to refuse is a number too large for int.
    for (const char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::string Where(int pack, int stageID) {
    return "stage " + std::to_string(stageID) + " of pack " + std::to_string(pack);
}

}  // namespace

// A cleared, open stage with 3 stars, best move 12 and the perfect mark gives "1|0|3|12|1".
// StageID and key are not in the text; Set puts them back from the pack and id it is reading.
std::string TableStage::StageData::ToRecordString() const {
    return std::to_string(cleared ? 1 : 0) + "|" + std::to_string(locked ? 1 : 0) + "|" + std::to_string(starNum) + "|" +
           std::to_string(bestMove) + "|" + std::to_string(perfect != 0 ? 1 : 0);
}

std::optional<TableStage::StageData> TableStage::ParseStageData(std::string_view record, int minMove,
                                                                 std::string* problem) {
    const auto fail = [&](std::string why) -> std::optional<StageData> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    std::vector<std::string_view> fields;
    // Splits at every bar and keeps empty pieces: "1|0||12" gives four fields, the third empty,
    // and Number then refuses it. The pieces are views into record, so they are good only as long
    // as its text is.
    for (std::size_t start = 0;;) {
        const std::size_t bar = record.find('|', start);
        fields.push_back(record.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (fields.size() < 4) return fail(std::to_string(fields.size()) + " fields where at least 4 are needed");
    // Fields past the fifth are not even parsed, so they may hold text that is no number without
    // making the record malformed.
    const std::size_t read = fields.size() >= 5 ? 5 : 4;
    int values[5] = {};
    for (std::size_t i = 0; i < read; ++i) {
        const std::optional<int> value = Number(fields[i]);
        if (!value) return fail("field " + std::to_string(i) + " \"" + std::string(fields[i]) + "\" is not a number");
        values[i] = *value;
    }
    // Only the upper bound needs a test, because Number lets no negative value through.
    if (values[2] > 3) return fail(std::to_string(values[2]) + " stars where 0 to 3 are possible");

    StageData data;
    // A flag of 2 is not an error: anything other than 1 reads as false.
    data.cleared = values[0] == 1;
    data.locked = values[1] == 1;
    data.starNum = values[2];
    data.bestMove = values[3];
    // Records from before the perfect mark: a best clear within the minimum counts as one.
    data.perfect = read == 5 ? (values[4] == 1 ? 1 : 0) : (data.bestMove > 0 && data.bestMove <= minMove ? 1 : 0);
    return data;
}

void TableStage::Set(const TablePuzzle& catalogue) {
    catalogue_ = &catalogue;
    Set();
}

// Builds the new table in a local map and moves it into stageDatas only at the end, so a throw
// while reading leaves the earlier table whole.
void TableStage::Set() {
    if (!catalogue_) throw std::logic_error("TableStage.Set - no puzzle catalogue has been given to build from");
    std::map<int, std::vector<StageData>> table;
    // The records are read in one transaction: the preference file is locked once instead
    // of twice for each of the thousands of stages. Nothing is written.
    UserStorage::Batch reads;
    for (const ModeType pack : Marlo::EnumUtil::GetAllStageType()) {
        const auto found = catalogue_->puzzles.find(pack);
        if (found == catalogue_->puzzles.end() || found->second.empty()) continue;  // the catalogue lacks it
        const int first = catalogue_->GetStartStageId(pack);
        const int last = catalogue_->GetEndStageID(pack);
        std::vector<StageData>& list = table[pack];
        list.reserve(static_cast<std::size_t>(last - first + 1));
        // Every id from first to last must add exactly one record, in order. GetStageData finds a
        // stage by its distance from the front of the list, so leaving one out would shift all the
        // stages after it.
        for (int id = first; id <= last; ++id) {
            const std::string key = GetKey(pack, id);
            std::optional<StageData> data;
            // A record under a tag that does not match reads as "", which no record can be:
            // it counts as absent, without a word, like a missing one.
            const std::string record = UserStorage::HasKey(key) ? UserStorage::GetString(key) : std::string();
            if (!record.empty()) {
                std::string problem;
                data = ParseStageData(record, catalogue_->GetMinMove(pack, id), &problem);
                if (!data)
                    engine::LogError("TableStage.Set - the record of stage " + key + " is not well formed (" + problem +
                                     "); it is read as absent");
            }
            // Reached both for a missing record and for a malformed one. The default has no stars,
            // no best move and no perfect mark, and is locked unless StartsOpen says otherwise.
            if (!data) {
                data.emplace();
                data->locked = !StartsOpen(pack, id);
            }
            data->StageID = id;
            data->key = key;
            list.push_back(std::move(*data));
        }
    }
    reads.Commit();
    // The old lists are destroyed here, so pointers and references to StageData obtained before a
    // rebuild must not be used after it.
    stageDatas = std::move(table);
    // Registered only once the new table is in place, so totals asked of this object are counted
    // over the finished records.
    UserStorage::SetStageTotals(this);
    registered_ = true;
}

void TableStage::OnDestroyed() {
    // The flag keeps an instance that never completed a Set from removing a registration it did
    // not make.
    if (registered_) UserStorage::SetStageTotals(nullptr);
    registered_ = false;
}

// The underscore keeps keys distinct: pack 1 stage 23 is "1_23" and pack 12 stage 3 is "12_3".
// Saved records are found by this text, so changing its form would orphan them.
std::string TableStage::GetKey(int pack, int stageID) { return std::to_string(pack) + "_" + std::to_string(stageID); }

const std::vector<TableStage::StageData>& TableStage::Pack(int pack) const {
    // One lasting empty list stands in for an absent pack, so a reference can be returned and
    // callers can loop over it without a special case. The lookup uses find and never inserts a
    // pack.
    static const std::vector<StageData> none;
    const auto found = stageDatas.find(pack);
    return found == stageDatas.end() ? none : found->second;
}

const TableStage::StageData* TableStage::GetStageData(int pack, int stageID) const {
    const std::vector<StageData>& list = Pack(pack);
    if (list.empty()) return nullptr;
    // With a first id of 1, stage 5 is index 4, and id 0 gives -1, which the range test turns into
    // null.
    const long index = static_cast<long>(stageID) - list.front().StageID;
    if (index < 0 || index >= static_cast<long>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

TableStage::StageData* TableStage::Find(int pack, int stageID) {
    // Casting const away is sound here because this function is itself non-const and the records
    // belong to this object's own table.
    return const_cast<StageData*>(std::as_const(*this).GetStageData(pack, stageID));
}

const TableStage::StageData& TableStage::Stage(int pack, int stageID) const {
    const StageData* data = GetStageData(pack, stageID);
    if (!data) throw std::out_of_range("TableStage: no " + Where(pack, stageID));
    return *data;
}

TableStage::StageData& TableStage::Stage(int pack, int stageID) {
    return const_cast<StageData&>(std::as_const(*this).Stage(pack, stageID));
}

bool TableStage::IsCleared(int pack, int stageID) const { return Stage(pack, stageID).cleared; }

bool TableStage::IsLocked(int pack, int stageID) const {
    // The record is looked up before AllStageOpen is asked, so an unknown stage throws even while
    // that switch is on.
    const bool locked = Stage(pack, stageID).locked;
    return locked && !UserStorage::AllStageOpen();
}

int TableStage::GetStarNum(int pack, int stageID) const { return Stage(pack, stageID).starNum; }
bool TableStage::IsPerfect(int pack, int stageID) const { return Stage(pack, stageID).perfect != 0; }
int TableStage::GetBestMoves(int pack, int stageID) const { return Stage(pack, stageID).bestMove; }
// Both setters overwrite without comparing, so they can lower a result; the rule that results
// never get worse lives in SetStageClear.
void TableStage::SetStarNum(int pack, int stageID, int starNum) { Stage(pack, stageID).starNum = starNum; }
void TableStage::SetBestMove(int pack, int stageID, int bestMove) { Stage(pack, stageID).bestMove = bestMove; }

int TableStage::GetClearedStageNum(int pack) const {
    int count = 0;
    for (const StageData& data : Pack(pack)) count += data.cleared ? 1 : 0;
    return count;
}

// Stars count only with the cleared flag, since a parsed record may carry stars without it.
int TableStage::GetTotalMyStarNum(int pack) const {
    int stars = 0;
    for (const StageData& data : Pack(pack))
        if (data.cleared) stars += data.starNum;
    return stars;
}

int TableStage::GetTotalStarNum(int pack) const { return 3 * static_cast<int>(Pack(pack).size()); }

int TableStage::GetTotalMyPerfectCount() const {
    int count = 0;
    for (const auto& [pack, list] : stageDatas)
        for (const StageData& data : list) count += data.perfect != 0 ? 1 : 0;
    return count;
}

// Reads the stored lock flag rather than IsLocked, so AllStageOpen does not lengthen the list.
std::vector<int> TableStage::GetPlayableStageIds(int pack) const {
    std::vector<int> ids;
    for (const StageData& data : Pack(pack))
        if (!data.locked && !data.cleared) ids.push_back(data.StageID);
    return ids;
}

std::map<std::string, std::string> TableStage::GetUnlockedStageDatas() const {
    std::map<std::string, std::string> records;
    for (const auto& [pack, list] : stageDatas)
        for (const StageData& data : list)
            if (!data.locked) records.emplace(data.key, data.ToRecordString());
    return records;
}

std::vector<std::string> TableStage::GetAllStageDataKey() const {
    std::vector<std::string> keys;
    for (const ModeType pack : Marlo::EnumUtil::GetAllStageType())
        for (const StageData& data : Pack(pack)) keys.push_back(data.key);
    return keys;
}

bool TableStage::SetStageClear(int pack, int stageID, int starNum, int totalMove, GameClearResult clearResult,
                               const std::function<void()>& with) {
    // An unknown stage throws here, before anything has changed. For the pack's last stage next is
    // null, and the later Unlock does nothing.
    StageData& stage = Stage(pack, stageID);
    StageData* next = Find(pack, stageID + 1);
    // The table must not claim what the store did not keep: both records go back to what
    // they were unless the batch commits.
    const StageData stageBefore = stage;
    const std::optional<StageData> nextBefore = next ? std::optional<StageData>(*next) : std::nullopt;
    bool committed = false;
    try {
        // The records change in memory first because Save writes out what the table holds. The
        // references stay valid as long as no list is rebuilt, so the with callback must not call
        // Set.
        UserStorage::Batch batch;
        stage.cleared = true;
        if (starNum > stage.starNum) stage.starNum = starNum;
        // A best move of 0 means no clear yet. Without the first test a first clear in 14 moves
        // would lose to that 0 and never be stored. Later, 12 becomes 10 after a clear in 10, and
        // stays 12 after one in 15.
        if (stage.bestMove <= 0 || totalMove < stage.bestMove) stage.bestMove = totalMove;
        if (stage.perfect == 0 && clearResult == GameClearResult::perfect) stage.perfect = 1;
        Save(pack, stageID);
        Unlock(pack, stageID + 1);
        // The totals come after the record's changes so that they include this clear, and before
        // with, which may rely on them.
        UserStorage::UpdateTotalMyStarNum();
        UserStorage::UpdateTotalMyPerfectCount();
        if (with) with();
        committed = batch.Commit();
    } catch (...) {
        stage = stageBefore;
        if (next) *next = *nextBefore;
        throw;
    }
    // A commit that reports failure without throwing needs the same restoring as the catch above.
    if (!committed) {
        stage = stageBefore;
        if (next) *next = *nextBefore;
        engine::LogError("TableStage.SetStageClear - the clear of stage " + stage.key +
                         " could not be saved; the stage keeps its earlier record");
    }
    return committed;
}

void TableStage::Save(int pack, int stageID) const {
    const StageData& stage = Stage(pack, stageID);
    UserStorage::SetString(stage.key, stage.ToRecordString());
}

// Keeps no copy of the earlier record; SetStageClear and UnlockLevel each take one before calling,
// to restore it if their batch fails. A stage already open is simply saved again.
void TableStage::Unlock(int pack, int stageID) {
    StageData* stage = Find(pack, stageID);
    if (!stage) return;
    stage->locked = false;
    Save(pack, stageID);
}

void TableStage::UnlockLevel(int level) {
    if (NoCanUnlockLevel(level)) return;
    const std::vector<StageData>& list = Pack(level);
    // The first stage comes from the list, not from an assumed id 1. A level without stages leaves
    // first null, yet OpenLevel is still called for it.
    StageData* first = list.empty() ? nullptr : Find(level, list.front().StageID);
    const std::optional<StageData> firstBefore = first ? std::optional<StageData>(*first) : std::nullopt;
    bool committed = false;
    try {
        UserStorage::Batch batch;
        if (first) Unlock(level, first->StageID);
        UserStorage::OpenLevel(level);
        committed = batch.Commit();
    } catch (...) {
        if (first) *first = *firstBefore;
        throw;
    }
    if (!committed) {
        if (first) *first = *firstBefore;
        engine::LogError("TableStage.UnlockLevel - the opening of level " + std::to_string(level) + " could not be saved");
    }
}

bool TableStage::NoCanUnlockLevel(int stageType) { return !Marlo::EnumUtil::IsLevel(stageType); }

// Only the pack is checked. An id before the first gives a negative index and one past the last
// gives the list's size or more, so callers must bound the result before indexing with it.
int TableStage::ConvertStageIdToIndex(int pack, int stageID) const {
    const std::vector<StageData>& list = Pack(pack);
    if (list.empty()) throw std::out_of_range("TableStage: no stages of pack " + std::to_string(pack));
    return stageID - list.front().StageID;
}
