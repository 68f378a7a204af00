// Board identity, the exit test, and the moves of the literal block model.
#include "core/board.h"

#include <algorithm>

Board::Board(int highlightIndex, std::vector<Block> blocks)
    : blocks_(std::make_shared<std::vector<Block>>(std::move(blocks))), highlightIndex_(highlightIndex) {
    // Must run after blocks_ is filled, since the ID is built from it.
    SetID();
}

// Takes the ID as given, without comparing it with the blocks.
Board::Board(int highlightIndex, std::vector<Block> blocks, std::string id)
    : ID(std::move(id)), blocks_(std::make_shared<std::vector<Block>>(std::move(blocks))), highlightIndex_(highlightIndex) {}

void Board::SetID() {
    std::vector<int> codes;
    codes.reserve(blocks_->size());
    for (const Block& b : *blocks_) codes.push_back(b.ID());
    // Sorting makes the ID independent of block order. A vertical block at row 0, column 2, length
    // 3 has code 1331 and a horizontal one at row 2, column 0, length 2 has 3122, giving
    // "13313122" whichever is listed first.
    std::sort(codes.begin(), codes.end());
    ID.clear();
    for (int code : codes) ID += std::to_string(code);
}

// Only blocks strictly to the right of column count; one standing in that column or left of it
// does not hold the exit shut.
bool Board::IsCleared(int column) const {
    return std::none_of(blocks_->begin(), blocks_->end(),
                        [column](const Block& b) { return b.Column() > column && b.IsOnPlayerLine(); });
}

// True means the place is free. The moving block must be left out of targetBlocks, or it would
// collide with its own old position.
bool Board::Check(const std::vector<Block>& targetBlocks, const Block& block) {
    return std::none_of(targetBlocks.begin(), targetBlocks.end(),
                        [&block](const Block& t) { return t.Intersects(block); });
}

namespace {

// The positions a block reaches sliding one way, nearest first, stopping at the first
// position that would overlap another block.
std::vector<int> FreeWalk(const std::vector<Block>& others, const Block& block, int from, int step, int limit) {
    // Testing one cell at a time keeps a block from jumping over another. From 1 towards limit 5
    // with position 4 blocked, the result is 2, 3, even if 5 is free.
    std::vector<int> reached;
    for (int v = from + step; step > 0 ? v <= limit : v >= limit; v += step) {
        if (!Board::Check(others, block.MovedTo(v))) break;
        reached.push_back(v);
    }
    return reached;
}

}  // namespace

std::vector<Board> Board::GetLegalMoves() const {
    const std::vector<Block>& blocks = *blocks_;
    std::vector<Board> result;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        // A fixed block gets no moves of its own but still stays among the others and blocks them.
        if (block.BlockType() == obstacleFixed) continue;
        const std::vector<Block> others = ExceptElement(blocks, i);
        std::vector<int> first, second;  // each is listed farthest first
        if (block.IsHorizontal()) {
            const int c = block.Column(), len = block.Length();
            // The block at index 0 may go one column further than the rest: with length 2 its
            // limit is 5, where another block's is 4.
            const int rightLimit = (i == 0 ? 7 : 6) - len;
            first = FreeWalk(others, block, c, +1, rightLimit);
            second = FreeWalk(others, block, c, -1, 0);
            // The player block touching the right edge has no move further right.
            if (c + len == Width) first.clear();
        } else {
            const int r = block.Row(), len = block.Length();
            first = FreeWalk(others, block, r, -1, 0);
            second = FreeWalk(others, block, r, +1, Height - len);
        }
        std::reverse(first.begin(), first.end());
        std::reverse(second.begin(), second.end());
        for (const std::vector<int>* list : {&first, &second})
            for (int v : *list) result.emplace_back(static_cast<int>(i), ReplaceElement(blocks, i, block.MovedTo(v)));
    }
    return result;
}

// Each position FreeWalk returns is one step, so the list's size is the distance the block can
// travel. index is not checked and must name an existing block.
Board::Movement Board::CalculateMovement(int index) const {
    const std::vector<Block>& blocks = *blocks_;
    const Block& block = blocks[index];
    const std::vector<Block> others = ExceptElement(blocks, static_cast<std::size_t>(index));
    Movement m;
    if (block.IsHorizontal()) {
        const int c = block.Column();
        const int rightLimit = (index == 0 ? 7 : 6) - block.Length();
        m.Left = static_cast<int>(FreeWalk(others, block, c, -1, 0).size());
        m.Right = static_cast<int>(FreeWalk(others, block, c, +1, rightLimit).size());
    } else {
        const int r = block.Row();
        m.Up = static_cast<int>(FreeWalk(others, block, r, -1, 0).size());
        m.Down = static_cast<int>(FreeWalk(others, block, r, +1, Height - block.Length()).size());
    }
    return m;
}

Block Board::AddNewValue(int index, int val) {
    // Writes into the vector behind blocks_, so any board sharing that vector sees the move.
    // Neither the path nor the ID is touched.
    Block& block = (*blocks_)[index];
    block = block.MovedTo(val);
    return block;
}

Block Board::SetExitValue() { return AddNewValue(0, GetClearCol()); }

bool Board::SamePosition(const Board& other) const {
    const std::vector<Block>& a = Blocks();
    const std::vector<Block>& b = other.Blocks();
    // Equal IDs are not enough: they ignore block order and type, which the loop below compares
    // pair by pair.
    if (a.size() != b.size() || highlightIndex_ != other.highlightIndex_ || ID != other.ID) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].Equals(b[i]) || a[i].BlockType() != b[i].BlockType()) return false;
    return true;
}
