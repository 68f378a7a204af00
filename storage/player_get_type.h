// How a sushi character is gained: the unlock conditions, stored and compared as integers.
#pragma once

enum class PlayerGetType : int {
    none = -1,  // owned from the start
    playGames = 0,
    stars = 1,
    openLevel = 2,
    pushTimes = 3,
    playDays = 4,
    hintUseTimes = 5,
    myPlayerNum = 6,
    perfect = 7,
    onlyCoin = 8,
    modeStageClear = 9,
};
