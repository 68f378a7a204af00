// The drawing depths of the board's blocks: at rest, and lifted while the finger moves one.
#pragma once

struct BlockDepth {
    static constexpr int DEPTH_BLOCK = 3;
    static constexpr int DEPTH_BLOCK_MOVING = 4;
};
