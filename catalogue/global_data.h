// The current pack, stage, block skin and coin-placing flag: process-wide values of the running game, not persisted.
#pragma once

#include "catalogue/block_theme.h"
#include "kit/mode_type.h"

// A property is a pair of static functions: CurStageID() reads, CurStageID(v) writes. The
// values live in the current world, so a fresh world starts from the initial values;
// Reset() puts them back within one world.
class GlobalData {
public:
    GlobalData() = delete;

    // The pack of the stage list or game being shown; beginner at start.
    static ModeType CurStageType();
    static void CurStageType(ModeType value);
    // The stage being played; 0 at start.
    static int CurStageID();
    static void CurStageID(int value);
    // The skin in use; none at start. Storing a different skin dispatches ChangeBlockTheme
    // with it; storing the same one does nothing.
    static ::BlockTheme BlockTheme();
    static void BlockTheme(::BlockTheme value);
    // Whether a coin may be placed on the board; true at start.
    static bool CanPutCoin();
    static void CanPutCoin(bool value);

    static void Reset();
};
