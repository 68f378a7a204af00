// Fuzz target: any text as the packs file and as the levels file. The packs always come out
// one entry per pack with every field in its range, and whatever is not taken from the text
// is reported; the level thresholds are always four rising positive counts; the character
// table always holds its first character, owned from the start, and one row per id.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_mode_control.h"
#include "catalogue/player_infos.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const std::vector<GameModeControl::ModeInfo> infos = GameModeControl::ParseModeInfos(text, "packs.json", problems);
    std::set<int> packs;
    for (const GameModeControl::ModeInfo& info : infos) {
        FUZZ_REQUIRE(packs.insert(info.modeType).second);
        FUZZ_REQUIRE(!GameModeControl::ModeTypeName(info.modeType).empty());
        FUZZ_REQUIRE(info.price >= 0);
        FUZZ_REQUIRE(info.obstacleFixed >= -1 && info.obstacleFixed < GameModeControl::kFixedObstacleKinds);
    }
    // As many as an empty list of entries gives: one per pack.
    std::vector<std::string> ignored;
    FUZZ_REQUIRE(infos.size() == GameModeControl::ParseModeInfos("{\"packs\": []}", "empty.json", ignored).size());
    for (const std::string& problem : problems) FUZZ_REQUIRE(problem.rfind("packs.json: ", 0) == 0);

    problems.clear();
    const std::vector<int> counts = GameModeControl::ParseStarCountForLevelup(text, "levels.json", problems);
    FUZZ_REQUIRE(counts.size() == GameModeControl::DefaultStarCountForLevelup().size());
    for (std::size_t i = 0; i < counts.size(); ++i) FUZZ_REQUIRE(counts[i] > (i ? counts[i - 1] : 0));
    FUZZ_REQUIRE(!problems.empty() || counts != GameModeControl::DefaultStarCountForLevelup() ||
                 text.find("starCountForLevelup") != std::string_view::npos);

    problems.clear();
    const auto rows = PlayerInfos::ParsePlayerFixableInfos(text, "characters.json", problems);
    FUZZ_REQUIRE(!rows.empty() && rows.size() <= static_cast<std::size_t>(PlayerInfos::kMaxCharacters));
    FUZZ_REQUIRE(rows.front().getType == PlayerGetType::none && rows.front().IsUsed);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FUZZ_REQUIRE(rows[i].id == static_cast<int>(i) && rows[i].getValue >= 0);
        FUZZ_REQUIRE(static_cast<int>(rows[i].eyeType) >= 0 && static_cast<int>(rows[i].eyeType) < PlayerInfos::kEyeTypes);
        FUZZ_REQUIRE(rows[i].getType != PlayerGetType::modeStageClear || !rows[i].IsUsed || rows[i].modeType != none);
    }
    for (const std::string& problem : problems) FUZZ_REQUIRE(problem.rfind("characters.json: ", 0) == 0);
    return 0;
}
