// The player's progress on every numbered stage: one record per stage, rebuilt from the store and written back one stage at a time.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_clear_result.h"
#include "kit/singleton_mb.h"
#include "storage/stage_totals.h"

class TablePuzzle;

// Packs are ModeType numbers of the levels, the themes and the hard packs; the daily pack
// keeps its progress elsewhere. A pack's records follow its catalogue stages from the first
// id to the last, so a stage's index is its id minus the pack's first id.
//
// Each record lives in the tagged store under "{pack}_{stageID}" as the text
// "{cleared}|{locked}|{starNum}|{bestMove}|{perfect}" (flags 1 or 0). Between rebuilds the
// table in memory is the reference; only Save writes, and SetStageClear puts the record,
// the next stage's unlock and the totals in one batch of the store, so a crash leaves
// either all of a clear or none of it.
//
// Queries of one stage that the table does not hold (an unknown pack, an id outside the
// pack) throw std::out_of_range naming it, as the catalogue's lookups do; the counts over a
// pack answer 0 for a pack the catalogue lacks, so totals still add up after a damaged load.
class TableStage : public SingletonMB<TableStage>, public StageTotals {
public:
    struct StageData {
        int StageID = 0;
        std::string key;
        bool cleared = false;
        bool locked = true;
        int starNum = 0;   // best, 0 to 3
        int bestMove = 0;  // 0 = no clear yet
        int perfect = 0;   // read as bool

        // "{0}|{1}|{2}|{3}|{4}".
        std::string ToRecordString() const;
    };

    std::map<int, std::vector<StageData>> stageDatas;

    // Parses a stored record: four fields (written before the perfect mark existed, which
    // is then derived: a best move count above 0 and not above minMove) or five or more
    // (the fifth is the mark; later ones are not read). The first two fields count as set
    // when they are 1. A record with fewer than four fields, a field that is not a plain
    // decimal number, or stars outside 0 to 3 is not well formed: nothing, and *problem says why.
    static std::optional<StageData> ParseStageData(std::string_view record, int minMove,
                                                   std::string* problem = nullptr);

    // Rebuilds the whole table from the catalogue's stage ranges and the stored records;
    // writes nothing. A stored record that is not well formed is logged with its key and
    // read as absent, so the stage gets its default record and the game starts. The
    // catalogue is kept for the argument-less Set (after a cloud load) and must outlive
    // the table's use of it.
    void Set(const TablePuzzle& catalogue);
    // The same over the catalogue of the last Set; std::logic_error before any.
    void Set();

    static std::string GetKey(int pack, int stageID);

    // The record, or null when the table has no such stage.
    const StageData* GetStageData(int pack, int stageID) const;

    bool IsCleared(int pack, int stageID) const;
    // False everywhere while UserStorage::AllStageOpen is on (the record is left as it is).
    bool IsLocked(int pack, int stageID) const;
    int GetStarNum(int pack, int stageID) const;
    bool IsPerfect(int pack, int stageID) const;
    int GetBestMoves(int pack, int stageID) const;
    // In memory only; Save writes.
    void SetStarNum(int pack, int stageID, int starNum);
    void SetBestMove(int pack, int stageID, int bestMove);

    int GetClearedStageNum(int pack) const;
    int GetClearStageNum(int pack) const { return GetClearedStageNum(pack); }
    // Stars of the pack's cleared stages.
    int GetTotalMyStarNum(int pack) const override;
    // 3 for each of the pack's stages: the most it can give.
    int GetTotalStarNum(int pack) const;
    int GetTotalMyPerfectCount() const override;
    // Open and not cleared, in id order.
    std::vector<int> GetPlayableStageIds(int pack) const;
    // Key to record string for every stage whose record is open, whatever AllStageOpen says.
    std::map<std::string, std::string> GetUnlockedStageDatas() const;
    std::vector<std::string> GetAllStageDataKey() const;

    // A clear with starNum stars in totalMove moves rated clearResult: stars and best moves
    // never get worse, the perfect mark once set stays, the next stage of the pack opens,
    // and UserStorage's star and perfect totals are recomputed. The store sees all of it or
    // none; the events follow the commit. False (logged) when the store could not keep it:
    // the table then keeps the earlier records. A throw on the way keeps them too. with, when
    // given, runs last in the same batch, for the writes that belong to the clear (its stars
    // in the reward gauge), the new totals already in place.
    bool SetStageClear(int pack, int stageID, int starNum, int totalMove, GameClearResult clearResult,
                       const std::function<void()>& with = {});
    void Save(int pack, int stageID) const;
    // Opens and saves the stage; nothing for an id outside the pack or a pack not held.
    void Unlock(int pack, int stageID);
    // A level pack (0 to 4): opens its first stage and sets UserStorage::OpenLevel to it.
    // Nothing for any other value.
    void UnlockLevel(int level);
    // True when stageType is not a level pack that UnlockLevel would open.
    static bool NoCanUnlockLevel(int stageType);
    int ConvertStageIdToIndex(int pack, int stageID) const;

protected:
    void OnDestroyed() override;

private:
    const std::vector<StageData>& Pack(int pack) const;
    const StageData& Stage(int pack, int stageID) const;
    StageData& Stage(int pack, int stageID);
    StageData* Find(int pack, int stageID);

    const TablePuzzle* catalogue_ = nullptr;
    bool registered_ = false;  // as UserStorage's stage totals
};
