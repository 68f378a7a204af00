// Where new leaderboard totals go: the game-service layer, which in this build delivers nothing.
#pragma once

#include <cstdint>
#include <string>

// The default reporter does nothing; the game-service layer plugs in its own.
class LeaderboardReporter {
public:
    virtual ~LeaderboardReporter() = default;
    // A new total for the leaderboard with this id ("total_stars", "total_perfect").
    virtual void SetScore(const std::string& leaderboardId, std::int64_t score) {
        (void)leaderboardId;
        (void)score;
    }
};
