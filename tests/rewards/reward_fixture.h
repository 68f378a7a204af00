// A fresh world on a virtual clock at 10:00:00 UTC with user storage, a popup control holding the reward popups, and an ad service over a scripted SDK.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "platform/scripted_ad_sdk.h"
#include "rewards/reward_popups.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "support/recording_audio.h"
#include "time/time_util.h"

namespace rewardtest {

inline std::chrono::system_clock::time_point At(int h, int m, int s) {
    using namespace std::chrono;
    return sys_days(year(2026) / December / 23) + hours(h) + minutes(m) + seconds(s);
}

class RewardWorld : public ::testing::Test {
protected:
    void SetUp() override {
        TimeUtil::SetTimeZone("UTC");
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        world = std::make_unique<engine::World>(engine::Clock::Virtual(At(10, 0, 0)), 7);
        engine::WidgetLayer::For(*world).Attach(*world, nullptr);
        EncryptedPrefs::SetStore(&store);
        UserStorage::Init();
        audio = std::make_unique<engine::Audio>(std::make_unique<RecordingAudio>(&sounds));
        root = world->CreateObject("Lobby");
        popups = &root->AddComponent<PopupControl>();
        engine::SceneObject& popupRoot = *root->CreateChild("Popups");
        AddRewardPopups(popupRoot, *popups, audio.get());
        popups->block = &UiStyle::MakeBlocker(*root);
        popups->Init();
        ads().SetSdk(&sdk);
        ads().SetApplication(&application);
    }
    void TearDown() override {
        if (world) ads().SetSdk(nullptr);
        world.reset();
        TimeUtil::SetTimeZone("");
    }

    static HeyzapControl& ads() { return HeyzapControl::instance(); }
    // A loaded ad, ready to be shown.
    void LoadAd() {
        ads().Init();
        ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
        world->Tick();
    }
    // The user watches the requested ad to the end (or closes it early).
    void Watch(bool toTheEnd = true) {
        ScriptedAdSdk::Ad& ad = sdk.Latest();
        ad.Watched(toTheEnd);
        world->Run(0.2f);
    }
    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    engine::MemoryKeyValueStore store;
    std::vector<std::string> sounds;
    std::unique_ptr<engine::Audio> audio;
    engine::Application application;
    ScriptedAdSdk sdk;
    std::unique_ptr<engine::World> world;
    engine::SceneObject* root = nullptr;
    PopupControl* popups = nullptr;
};

}  // namespace rewardtest
