// A fresh lobby for the menu tests: the real game manager built in a new world on a memory store and a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"
#include "storage/user_storage.h"

class MenuLobbyTest : public ::testing::Test {
protected:
    // What the lobby starts with: the text table (else keys show themselves) and whether
    // SetUp runs the start-up at once (else the test calls Begin).
    struct Setup {
        bool withTexts = false;
        bool startAtOnce = true;
    };
    explicit MenuLobbyTest(Setup setup) : setup_(setup) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("makijam-lobby-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_);
        if (setup_.withTexts) {
            ASSERT_TRUE(texts_.LoadFromAssets());
            ASSERT_TRUE(texts_.AddFromAssets("localization/game.tsv"));
        }
        BuildLobby();
        if (setup_.startAtOnce) Begin();
    }
    // A fresh install: a new world over an empty store, not yet started.
    void BuildLobby() {
        manager_ = nullptr;
        world_.reset();
        store_ = std::make_unique<engine::MemoryKeyValueStore>();
        std::filesystem::remove_all(dir_);
        world_ = std::make_unique<engine::World>();
        if (setup_.withTexts) UserStorage::SetLocalization(&texts_);
        manager_ = &GameManager::Build(*world_, {store_.get(), nullptr, setup_.withTexts ? &texts_ : nullptr, nullptr});
    }
    void Begin() {
        manager_->Start();
        world_->Run(1);
    }
    void TearDown() override {
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    template <class T>
    T& Screen(SceneType type) {
        return *dynamic_cast<T*>(manager_->sceneChanger->scenes[static_cast<int>(type)].Get());
    }
    void Go(SceneType type) {
        manager_->ChangeTo(type);
        world_->Run(1);
    }
    engine::SceneObject* Find(const std::string& name) { return world_->FindObject(name); }

    Setup setup_;
    std::filesystem::path dir_;
    engine::Localization texts_;
    std::unique_ptr<engine::MemoryKeyValueStore> store_;
    std::unique_ptr<engine::World> world_;
    GameManager* manager_ = nullptr;
};
