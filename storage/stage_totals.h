// What user storage asks of the stage progress table when it recomputes the star and perfect totals.
#pragma once

// The stage table implements this and registers itself with UserStorage::SetStageTotals;
// storage sits below the table and only knows it through this.
class StageTotals {
public:
    virtual ~StageTotals() = default;
    // Stars earned over the cleared stages of one pack (a ModeType number).
    virtual int GetTotalMyStarNum(int pack) const = 0;
    // Stages with the perfect mark over all packs.
    virtual int GetTotalMyPerfectCount() const = 0;
};
