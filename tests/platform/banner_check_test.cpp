// The banner layout keeps every container in its no-banner place, on both screen shapes.
#include "platform/banner_check.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

struct Shape {
    bool isGalaxyS8;
    engine::Vector3 expected;
};

class BannerCheckTest : public ::testing::TestWithParam<Shape> {};

TEST_P(BannerCheckTest, ContainersGoToTheirNoBannerPlaceAtInitAndAfterABanner) {
    engine::World world;
    engine::SceneObject& manager = *world.CreateObject("GameManager");
    auto& check = manager.AddComponent<BannerCheck>();
    check.isGalaxyS8 = GetParam().isGalaxyS8;
    engine::SceneObject& bottom = *world.CreateObject("widBottom");
    engine::SceneObject& gone = *world.CreateObject("widGone");
    bottom.SetLocalPosition({0, 238, 0});
    check.panels.push_back({.container = &bottom});
    check.panels.push_back({.container = &gone});
    gone.Destroy();
    world.Tick();

    check.Init();
    EXPECT_EQ(bottom.LocalPosition(), GetParam().expected);

    bottom.SetLocalPosition({0, 308, 0});
    check.UpdateBannerPosition();
    EXPECT_EQ(bottom.LocalPosition(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerCheckTest,
                         ::testing::Values(Shape{false, {0, 138, 0}}, Shape{true, {0, 138, 0}}));

TEST(BannerCheckTest, OwnNoBannerPositionsAreKept) {
    engine::World world;
    auto& check = world.CreateObject("GameManager")->AddComponent<BannerCheck>();
    engine::SceneObject& tall = *world.CreateObject("widTall");
    check.isGalaxyS8 = true;
    check.panels.push_back({.container = &tall, .posNoBanner = {0, 90, 0}, .posNoBannerS8 = {0, 120, 0}});
    check.Init();
    EXPECT_EQ(tall.LocalPosition(), (engine::Vector3{0, 120, 0}));
}

}  // namespace
