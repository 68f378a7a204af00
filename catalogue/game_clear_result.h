// How well a stage was cleared, against its minimum number of moves; the stage table keeps the perfect mark.
#pragma once

enum class GameClearResult : int { good = 1, great = 2, wonderful = 3, perfect = 4 };
