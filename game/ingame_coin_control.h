// The coins on the board: how many come with a puzzle and where, their collection into the wallet, and the floating "+5".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

namespace engine {
class Audio;
}  // namespace engine
class IngameCoin;
class IngameCoinPlus;

// One for the run. Coins come with the first puzzle laid out after start-up and after each
// clear (GlobalData::CanPutCoin, used up by the first CreatePuzzle that sees it); a retry of
// the same attempt takes the coins left on the board away and brings none. Every
// CreatePuzzle is answered with FinishPuttingCoinStep. A coin may lie on any cell, over a
// block or not; it is drawn and picked above the blocks.
class IngameCoinControl : public engine::Component {
public:
    const int COIN_PLUS_COUNT = 5;
    const int COIN_MAX = 3;
    const int ROW_COUNT = 6;
    const int POW_COUNT = 6;
    // How many coins a puzzle gets: 0, 1, 2 or 3 by these weights.
    static inline const std::vector<int> COIN_COUNT_RATES{50, 20, 20, 10};

    std::function<IngameCoin&(int index)> coinPrefab;  // makes coin object number index
    std::vector<IngameCoinPlus*> coinPlusList;
    std::vector<IngameCoin*> coins;
    std::vector<engine::Vector2> coinPosList;
    std::vector<int> coinPosIndexList;

    engine::Audio* audio = nullptr;      // given to the coins; silent without
    std::function<void()> onHaptic;      // the light tick of a collection; none without

    // Once, after the game controllers have set the board's geometry: the coins, the grid,
    // the labels and the bus.
    void Init();
    void Clear();
    void PutCoins();
    void PutCoin(IngameCoin& coin, engine::Vector2 position);
    void OnClickCoin(IngameCoin& coin);
    void PlayCoinPlus(IngameCoin& coin);
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);
    void OnGameEvent_NoParam(GameEventType e);

    // The control on its own object under parent, its coins on the board beneath it and
    // labelCount floating labels under uiParent (an interface object).
    static IngameCoinControl& Build(engine::SceneObject& parent, engine::SceneObject& uiParent, int labelCount = 3);

protected:
    void OnDestroyed() override;

private:
    void InitCoinInstance();
    void InitCoinPosList();
    void InitCoinPlusList();
    bool subscribed_ = false;
};
