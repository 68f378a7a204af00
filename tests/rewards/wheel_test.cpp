// The prize wheel: where it stops, what it draws, its content file, and the star reward popup's sequence and payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/random.h"
#include "engine/widgets/button.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/panel_star_reward.h"
#include "rewards/reward_fixture.h"
#include "rewards/spin_wheel.h"
#include "storage/wallet.h"

namespace {

using rewardtest::RewardWorld;

// Builds bare wheels with known arcs and weights, so a test can tell from the reported item which
// piece was drawn. The popup test skips MakeWheel and opens the real panel instead.
class Wheel : public RewardWorld {
protected:
    // The generator and the listener belong to a test body that has already returned, and both can
    // refer to its locals. They are detached before the base teardown so that nothing run there
    // can reach them.
    void TearDown() override {
        engine::SetGameRandom(nullptr);
        Wallet::SetListener({});
        RewardWorld::TearDown();
    }

    // A wheel of pieces of the given arcs (degrees, clockwise from the needle, summing to
    // 360) and weights, the needle straight up.
    SpinWheel& MakeWheel(const std::vector<float>& arcs, const std::vector<float>& weights) {
        engine::SceneObject& root = *world->CreateObject("Wheel");
        engine::SceneObject& body = *root.CreateChild("spinBody");
        engine::SceneObject& needle = *root.CreateChild("needle");
        // Running left edge of the next piece. Positive z turns counterclockwise, so clockwise
        // pieces count down: arcs 12, 100, 68, 180 put the left edges at 0, -12, -112, -180 and
        // the last right edge at -360.
        float left = 0;
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            engine::SceneObject& object = *body.CreateChild();
            auto& piece = object.AddComponent<SpinWheelPiece>();
            piece.pickUpRate = weights[i];
            // Count and item ID both encode the index, so the result callback identifies the
            // piece: index 3 reports item 103 and count 4.
            piece.itemCount = static_cast<int>(i) + 1;
            piece.ItemID = 100 + static_cast<int>(i);
            engine::SceneObject& l = *object.CreateChild("leftRange");
            l.SetLocalEulerAngles({0, 0, left});
            engine::SceneObject& r = *object.CreateChild("rightRange");
            r.SetLocalEulerAngles({0, 0, left - arcs[i]});
            piece.leftRange = &l;
            piece.rightRange = &r;
            left -= arcs[i];
        }
        auto& wheel = root.AddComponent<SpinWheel>();
        wheel.needle = &needle;
        wheel.spinBody = &body;
        wheel.Init();
        world->Tick();
        return wheel;
    }
    // Runs frames until done, failing after a minute of game time.
    void RunUntil(const std::function<bool()>& done) {
        // The predicate runs again after the loop, so it must be free of side effects. A failed
        // assertion here leaves only this helper; the calling test carries on.
        for (int frame = 0; frame < 3600 && !done(); ++frame) world->Tick();
        ASSERT_TRUE(done());
    }
};

TEST_F(Wheel, PiecesMeasureTheirEdgesAndTheNeedleFindsThePieceItIsIn) {
    SpinWheel& wheel = MakeWheel({12, 100, 68, 180}, {1, 1, 1, 1});
    ASSERT_EQ(wheel.pieces.size(), 4u);
    const std::array<float, 4> arcs{12, 100, 68, 180};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wheel.pieces[i]->ID, i);
        EXPECT_NEAR(wheel.pieces[i]->AngleRange, arcs[i], 1e-3f);
    }
    // At rest the first piece's left edge is exactly on the needle: the needle is in it.
    EXPECT_EQ(wheel.GetPieceIdCoveredNeedle(), 0);
    // A piece without edge objects still initialises: its arc stays 0 and its item ID comes from
    // itemType instead of being set by hand.
    StarRewardWheelPiece star;
    star.itemType = PuzzleRewardType::Hint;
    star.Init(5);
    EXPECT_EQ(star.AngleRange, 0);  // no edges
    EXPECT_EQ(star.ItemID, static_cast<int>(PuzzleRewardType::Hint));
    EXPECT_EQ(StarRewardWheelPiece::IconName(PuzzleRewardType::Hint), "UI_Spin_Hint");
    EXPECT_EQ(StarRewardWheelPiece::IconName(PuzzleRewardType::Coin), "UI_Spin_Coin");
}

TEST_F(Wheel, AlwaysStopsInsideTheDrawnPieceAtLeastEightDegreesFromItsLeftEdge) {
    SpinWheel& wheel = MakeWheel({12, 100, 68, 180}, {1, 1, 1, 1});
    std::array<int, 4> drawn{};
    // The wheel is not rebuilt between seeds, so each later pass starts from wherever the previous
    // one stopped.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        engine::RandomGenerator generator(seed);
        engine::SetGameRandom(&generator);
        wheel.Play();
        // Stopped at a different moment of the free spin each time (the wind-up takes 0.39 s
        // and the free spin starts 0.2 s later).
        world->Run(0.6f + 0.013f * static_cast<float>(seed));
        // The stop request comes between 0.613 s (seed 1) and 1.38 s (seed 60) after Play, and the
        // disc must still be moving then.
        ASSERT_TRUE(wheel.IsTurning());
        // -1 means the callback has not come yet; real items start at 100.
        int item = -1, count = -1;
        wheel.SelectRandomly([&](int i, int c) { item = i, count = c; });
        RunUntil([&] { return item >= 0; });
        ASSERT_FALSE(wheel.IsTurning());
        const int id = item - 100;
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 4);
        ++drawn[static_cast<std::size_t>(id)];
        EXPECT_EQ(count, id + 1);
        const SpinWheelPiece& piece = *wheel.pieces[static_cast<std::size_t>(id)];
        // Compares the reported piece with the one actually under the needle, so a correct draw
        // that stops in the wrong place still fails.
        EXPECT_EQ(wheel.GetPieceIdCoveredNeedle(), id);
        // How far the needle lies past the piece's left edge. For the 12 degree piece only 8 up to
        // just under 12 passes, which makes it the tightest case.
        const float inside = SpinWheel::SignedAngle(wheel.needleDir, SpinWheel::Up(*piece.leftRange));
        EXPECT_GE(inside, SpinWheel::MIN_STOP_OFFSET - 1e-3f);
        EXPECT_LT(inside, piece.AngleRange);
    }
    for (int n : drawn) EXPECT_GT(n, 0);  // every piece was stopped on at least once
}

TEST_F(Wheel, AWeightOfZeroIsNeverDrawnAndWeightsSetTheOdds) {
    SpinWheel& wheel = MakeWheel({90, 90, 90, 90}, {0, 1, 0, 3});
    engine::RandomGenerator generator(2026);
    engine::SetGameRandom(&generator);
    std::array<int, 4> drawn{};
    constexpr int kDraws = 8000;
    // Draw is called directly, without turning the disc, so thousands of samples cost no game
    // time. The fixed seed makes the counts repeatable.
    for (int i = 0; i < kDraws; ++i) ++drawn[static_cast<std::size_t>(wheel.Draw())];
    // The zero weights sit first and between two weighted pieces, where a mistake at the borders
    // of the ranges would show.
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[2], 0);
    // 1 : 3, so about 2000 and 6000; the bounds are over four standard deviations wide.
    EXPECT_NEAR(drawn[1], kDraws / 4, 160);
    EXPECT_NEAR(drawn[3], kDraws * 3 / 4, 160);
}

TEST_F(Wheel, ClicksOncePerPieceTheNeedleEntersAndTheNeedleSwingsBackToRest) {
    SpinWheel& wheel = MakeWheel({45, 45, 45, 45, 45, 45, 45, 45}, {1, 1, 1, 1, 1, 1, 1, 1});
    wheel.Play();
    world->Run(0.8f);
    // Clicks from the wind-up and free spin are already in the total, so only the difference from
    // here on is compared.
    const int before = Count(SpinWheel::HIT_SOUND);
    int entered = 0, last = wheel.GetPieceIdCoveredNeedle();
    bool done = false;
    wheel.SelectRandomly([&](int, int) { done = true; });
    // Slow enough by then that no piece passes within one frame; count the entries seen.
    float swing = 0;
    while (!done) {
        world->Tick();
        const int now = wheel.GetPieceIdCoveredNeedle();
        // Both the count and the update of last depend on the condition. A negative ID is skipped
        // and last is kept, so returning to the same piece is not a new entry.
        if (now != last && now >= 0) ++entered, last = now;
        swing = std::max(swing, std::fabs(wheel.NeedleWiggle()));
    }
    EXPECT_GE(entered, 16);  // two extra turns at least
    EXPECT_EQ(Count(SpinWheel::HIT_SOUND) - before, entered);
    // The pegs knock the needle while the disc slows; at rest it settles back.
    EXPECT_GT(swing, 1);
    world->Run(1.5f);
    EXPECT_EQ(wheel.NeedleWiggle(), 0);
}

TEST_F(Wheel, TheContentFileIsReadAndItsMistakesAreNamed) {
    std::vector<std::string> problems;
    const std::vector<StarWheelPieceInfo> shipped = PanelStarReward::LoadPieces(problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_GE(shipped.size(), 2u);
    for (const StarWheelPieceInfo& p : shipped) EXPECT_GE(p.count, 1);

    // Each case breaks one rule. A single valid piece is itself refused, so the later cases carry
    // two pieces to reach their own error. Piece numbers in the messages start at 1.
    struct Case {
        const char* text;
        const char* problem;
    } const cases[] = {
        {"[", "wheel.json: not JSON"},
        {R"({"pieces": [{"type": "Coin", "count": 5, "weight": 1}]})", "wheel.json: pieces: "},
        {R"({"pieces": [{"type": "Gem", "count": 5, "weight": 1}, {"type": "Hint", "count": 1, "weight": 1}]})",
         "wheel.json: piece 1: type: \"Gem\" is not \"Coin\" or \"Hint\""},
        {R"({"pieces": [{"type": "Coin", "count": 0, "weight": 1}, {"type": "Hint", "count": 1, "weight": 1}]})",
         "wheel.json: piece 1: count: 0 is not a whole number from 1"},
        {R"({"pieces": [{"type": "Coin", "count": 5, "weight": 1}, {"type": "Hint", "count": 1, "weight": -1}]})",
         "wheel.json: piece 2: weight: -1 is not a number from 0"},
        {R"({"pieces": [{"type": "Coin", "count": 5, "weight": 0}, {"type": "Hint", "count": 1, "weight": 0}]})",
         "wheel.json: pieces: every weight is 0"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> found;
        // One bad piece rejects the whole list; the good ones beside it are not returned.
        EXPECT_TRUE(PanelStarReward::ParsePieces(k.text, "wheel.json", found).empty()) << k.text;
        ASSERT_FALSE(found.empty()) << k.text;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the message may continue after the expected text.
        EXPECT_EQ(found.front().rfind(k.problem, 0), 0u) << found.front();
    }
}

TEST_F(Wheel, ThePopupSpinsStopsOnTapAndCreditsThePrizeWithTheStarsItCostInOneBatch) {
    UserStorage::StarForReward(45);
    std::vector<Wallet::Change> changes;
    int gaugeAtCredit = -1;
    // Installed after the gauge is set to 45, so the changes gathered are those made while the
    // popup runs. Reading the gauge inside the callback shows whether the stars were already taken
    // when the prize was announced.
    Wallet::SetListener([&](const Wallet::Change& c) {
        changes.push_back(c);
        if (c.reason == Wallet::Reason::starWheel) gaugeAtCredit = Wallet::Balance(Wallet::Kind::starGauge);
    });
    bool closed = false;
    auto* panel = popups->Open<PanelStarReward>(PopupType::starReward, [&] { closed = true; });
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->CanClose());
    PanelStarReward::SpinWheelInfo& info = panel->Wheel();
    SpinWheel& wheel = *info.spinWheel;
    EXPECT_FALSE(info.widStopSpin->ActiveSelf());
    // Stops 0.05 s short of the delay, then steps 0.05 s past it, to pin the start of the spin
    // from both sides.
    world->Run(PanelStarReward::PLAY_DELAY - 0.05f);
    EXPECT_FALSE(wheel.IsTurning());
    world->Run(0.1f);
    EXPECT_TRUE(wheel.IsTurning());
    // The stop button's delay counts from the start of the spin, which was 0.05 s ago, so this
    // ends 0.05 s before the button is due.
    world->Run(PanelStarReward::STOP_BUTTON_DELAY - 0.1f);
    EXPECT_FALSE(info.widStopSpin->ActiveSelf());
    world->Run(0.1f);
    ASSERT_TRUE(info.widStopSpin->ActiveSelf());
    EXPECT_GT(Count(SpinWheel::HIT_SOUND), 0);

    // Balances are read before the tap, since the prize is credited by the time the reward popup
    // is open.
    const int coins = UserStorage::Coin(), hints = UserStorage::Hint();
    info.btnStopSpin->onClick();
    EXPECT_FALSE(info.widStopSpin->ActiveSelf());
    RunUntil([&] { return popups->IsOpen(PopupType::hintStageReward); });
    EXPECT_EQ(Count(PanelStarReward::SpinWheelInfo::SOUND_SPIN_END), 1);
    const auto type = static_cast<PuzzleRewardType>(info.rewardItemID);
    const int amount = info.rewardItemCount;
    ASSERT_GE(amount, 1);
    EXPECT_EQ(UserStorage::Coin() - coins, type == PuzzleRewardType::Coin ? amount : 0);
    EXPECT_EQ(UserStorage::Hint() - hints, type == PuzzleRewardType::Hint ? amount : 0);
    auto& reward = popups->PopupAt<PanelHintStageReward>(PopupType::hintStageReward);
    EXPECT_TRUE(reward.closedBoxes[static_cast<int>(PanelHintStageReward::GiftBoxType::Star)]->ActiveSelf());
    EXPECT_FALSE(reward.closedBoxes[static_cast<int>(PanelHintStageReward::GiftBoxType::Normal)]->ActiveSelf());

    // One batch: when the prize's change was heard the gauge had already paid its 20.
    EXPECT_EQ(gaugeAtCredit, 25);
    ASSERT_EQ(changes.size(), 2u);
    // The order of the two changes within the batch is left open, so they are told apart by
    // reason.
    const bool spendFirst = changes[0].reason == Wallet::Reason::starWheelSpin;
    const Wallet::Change& prize = changes[spendFirst ? 1 : 0];
    const Wallet::Change& paid = changes[spendFirst ? 0 : 1];
    EXPECT_EQ(prize.reason, Wallet::Reason::starWheel);
    EXPECT_EQ(prize.amount, amount);
    EXPECT_EQ(paid.reason, Wallet::Reason::starWheelSpin);
    EXPECT_EQ(paid.amount, -20);
    EXPECT_EQ(paid.balance, 25);

    // The reward popup closes itself, and the wheel goes with it.
    EXPECT_TRUE(popups->IsOpen(PopupType::starReward));
    RunUntil([&] { return closed; });
    EXPECT_FALSE(popups->IsOpen(PopupType::starReward));
    EXPECT_FALSE(popups->IsOpen(PopupType::hintStageReward));
    // Closing charges nothing more: 45 less one spin of 20 is still 25.
    EXPECT_EQ(UserStorage::StarForReward(), 25);
}

}  // namespace
