// A fresh world over a preference store, a small real catalogue, and a recorder of the bus's events.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/table_puzzle.h"
#include "catalogue_files.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/mode_type.h"
#include "storage/encrypted_prefs.h"

// Every event with its parameter's text, in the order dispatched.
struct EventRecorder {
    std::vector<std::pair<GameEventType, std::string>> seen;
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param) {
        seen.emplace_back(e, param.Text());
    }
    void Listen() { Marlo::EventBusSystem::EventBus::Subscribe(this, &EventRecorder::OnGameEvent); }
    int Count(GameEventType e) const {
        int n = 0;
        for (const auto& [event, param] : seen) n += event == e ? 1 : 0;
        return n;
    }
};

// Stage ids start at 1 in every pack, as in the shipped catalogue; beginner's minimum moves
// are 9, 8 and 7.
class ProgressTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        CatalogueFile(Package())
            .Stage(beginner, 1, kMapA, 9)
            .Stage(beginner, 2, kMapB, 8)
            .Stage(beginner, 3, kMapA, 7)
            .Stage(advanced, 1, kMapA)
            .Stage(advanced, 2, kMapB)
            .Stage(master, 1, kMapA)
            .Stage(paris, 1, kMapA)
            .Stage(paris, 2, kMapB)
            .Hard(hard_001, 1, kHardMap)
            .Hard(hard_001, 2, kHardMap)
            .Daily(1, kMapA);
        ASSERT_TRUE(catalogue.Init("puzzles.db", false, 1)) << catalogue.Error();
        Start(std::make_unique<engine::MemoryKeyValueStore>());
    }
    void TearDown() override {
        world.reset();
        store.reset();
        CatalogueTest::TearDown();
    }

    // A new run over the given store: the old world goes first, as it drops its store.
    void Start(std::unique_ptr<engine::KeyValueStore> next) {
        world.reset();
        store = std::move(next);
        world = std::make_unique<engine::World>();
        EncryptedPrefs::SetStore(store.get());
    }

    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
    TablePuzzle catalogue;
};
