// One puzzle position on the 6 x 6 grid: its blocks (player first), its identity and its moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/block.h"

// Copies of an array without one element, or with one element replaced; the source is untouched.
template <class T>
std::vector<T> ExceptElement(const std::vector<T>& arr, std::size_t idx) {
    std::vector<T> result;
    result.reserve(arr.size() - 1);
    for (std::size_t i = 0; i < arr.size(); ++i)
        if (i != idx) result.push_back(arr[i]);
    return result;
}

template <class T>
std::vector<T> ReplaceElement(const std::vector<T>& arr, std::size_t idx, const T& elem) {
    std::vector<T> result = arr;
    result[idx] = elem;
    return result;
}

// A value record whose copies share one block array: the game edits its current board in
// place (AddNewValue, SetExitValue) and every copy sees the edit. Successors made by
// GetLegalMoves always get an array of their own.
class Board {
public:
    static constexpr int Width = 6;
    static constexpr int Height = 6;
    static constexpr int HoleRow = 2;

    struct Movement {
        int Left = 0;
        int Right = 0;
        int Up = 0;
        int Down = 0;
        bool operator==(const Movement&) const = default;
    };

    Board(int highlightIndex, std::vector<Block> blocks);
    explicit Board(std::vector<Block> blocks) : Board(-1, std::move(blocks)) {}

    // The identity of the position: the sorted four-digit block codes, concatenated.
    // Blocks listed in another order, or of other types, give the same ID.
    std::string ID;

    const std::vector<Block>& Blocks() const { return *blocks_; }
    int HighlightIndex() const { return highlightIndex_; }

    void SetID();

    // The column at which the player block has left the board: one past its last inside column.
    static constexpr int GetClearCol() { return 5; }

    bool IsCleared(int column) const;
    bool IsCleared() const { return IsCleared(Blocks()[0].Column()); }

    static bool Check(const std::vector<Block>& targetBlocks, const Block& block);

    std::vector<Board> GetLegalMoves() const;
    Movement CalculateMovement(int index) const;

    // In-place edits of the shared array; ID goes stale until SetID.
    Block AddNewValue(int index, int val);
    Block SetExitValue();

    // The same blocks in the same order (placements and types), reached by the same block.
    bool SamePosition(const Board& other) const;

private:
    friend class PositionSpace;
    // A board whose ID its builder has already written, exactly as SetID would.
    Board(int highlightIndex, std::vector<Block> blocks, std::string id);

    std::shared_ptr<std::vector<Block>> blocks_;
    int highlightIndex_;
};
