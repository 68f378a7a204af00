// The star reward popup: the prize wheel spun for every 20 stars gathered, its prize credited through the reward popup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "kit/popup_base.h"

namespace engine {
class Button;
}
class SpinWheel;

// One piece of the star reward wheel as authored in the wheel's content file.
struct StarWheelPieceInfo {
    PuzzleRewardType type = PuzzleRewardType::Coin;
    int count = 0;
    float weight = 0;
};

// Opens with the wheel shown and nothing to tap; 0.5 s later the wheel spins and 1 s after
// that the stop button shows. Stop draws the prize; when the wheel is at rest the reward
// popup opens with it and the Star box, and credits it together with the 20 stars it cost
// (one batch of the store, so a prize is never kept without its stars paid, nor the stars
// paid without the prize). When the reward popup closes, this one closes without a tween.
// The user cannot close it otherwise: its close button is never shown.
class PanelStarReward : public PopupBase {
public:
    enum class SpinWheelType { normal = 0 };
    static constexpr float PLAY_DELAY = 0.5f;         // from opening to the spin
    static constexpr float STOP_BUTTON_DELAY = 1.0f;  // from the spin to the stop button
    static constexpr int MAX_PIECES = 24;             // so every piece spans at least 15°

    struct SpinWheelInfo {
        static inline const std::string SOUND_SPIN_END = "SFX_SpinReward";
        engine::Ref<engine::SceneObject> root;
        engine::Ref<SpinWheel> spinWheel;
        engine::Ref<engine::SceneObject> widStopSpin, widReceive;
        engine::Ref<engine::Button> btnStopSpin;
        std::function<void()> onRewardEnd;
        int rewardItemID = 0, rewardItemCount = 0;
    };

    std::vector<SpinWheelInfo> spinWheelInfos;  // by SpinWheelType
    engine::Ref<engine::Button> btnClose, btnAd;
    engine::Ref<engine::SceneObject> widBtnClose, widBtnAd;

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Close(bool tween) override;
    bool CanClose() override;
    void OnClick_StopSpin();

    SpinWheelInfo& Wheel() { return spinWheelInfos[static_cast<std::size_t>(SpinWheelType::normal)]; }

    // The pieces of "content/wheel.json": {"pieces": [{"type": "Coin" or "Hint", "count":
    // whole number from 1, "weight": number from 0}, ...]} with 2 ... MAX_PIECES pieces and
    // some weight above 0. Any problem is reported (naming the file, the piece and the field)
    // and the answer is empty.
    static std::vector<StarWheelPieceInfo> ParsePieces(std::string_view text, std::string_view source,
                                                       std::vector<std::string>& problems);
    static std::vector<StarWheelPieceInfo> LoadPieces(std::vector<std::string>& problems);

    // The popup with a wheel of equal sectors, one per piece, the first piece's centre under
    // the needle and the others following clockwise.
    static PanelStarReward& Build(engine::SceneObject& parent, const std::vector<StarWheelPieceInfo>& pieces);

private:
    void PlayWheel(SpinWheelInfo& info, std::function<void()> onRewardEnd);
    void OnSpinEnd(int itemID, int itemCount);
    void CloseSelf();

    engine::StepHandle playStep_, stopButtonStep_;
};
