// The catalogue's reading ahead: one std::async task per world, taken once.
#include "shell/catalogue_ahead.h"

#include "engine/world.h"
#include "storage/build_settings.h"
#include "storage/user_storage.h"

CatalogueAhead::~CatalogueAhead() {
    if (reading_.valid()) reading_.wait();
}

void CatalogueAhead::Start(engine::World& world, const std::string& dbFileName, bool deleteOld, int playDays) {
    CatalogueAhead& ahead = world.Slot<CatalogueAhead>();
    if (ahead.reading_.valid()) return;
    ahead.arguments_ = {dbFileName, deleteOld, playDays};
    ahead.reading_ = std::async(std::launch::async, [arguments = ahead.arguments_] {
        TablePuzzle catalogue;
        catalogue.Init(arguments.dbFileName, arguments.deleteOld, arguments.playDays);
        return catalogue;
    });
}

void CatalogueAhead::StartForLobby(engine::World& world) {
    Start(world, kFile, MAKIJAM_BUNDLE_VERSION != UserStorage::BundleVersion(), UserStorage::PlayDays());
}

std::optional<TablePuzzle> CatalogueAhead::Take(engine::World& world, const std::string& dbFileName, bool deleteOld,
                                                int playDays) {
    CatalogueAhead& ahead = world.Slot<CatalogueAhead>();
    if (!ahead.reading_.valid()) return std::nullopt;
    TablePuzzle catalogue = ahead.reading_.get();
    if (!(ahead.arguments_ == Arguments{dbFileName, deleteOld, playDays})) return std::nullopt;
    return catalogue;
}
