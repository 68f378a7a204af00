// Fuzz target: any text as a stored stage record, the first byte giving the stage's minimum
// moves. A record that is read has its stars in 0 to 3 and a best move count of 0 or more,
// and its own record string reads back the same; one that is refused says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/table_stage.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int minMove = data[0] % 101;
    const std::string_view record(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string problem;
    const auto stage = TableStage::ParseStageData(record, minMove, &problem);
    if (!stage) {
        FUZZ_REQUIRE(!problem.empty());
        return 0;
    }
    FUZZ_REQUIRE(stage->starNum >= 0 && stage->starNum <= 3 && stage->bestMove >= 0);
    FUZZ_REQUIRE(stage->perfect == 0 || stage->perfect == 1);
    const std::string written = stage->ToRecordString();
    const auto again = TableStage::ParseStageData(written, minMove);
    FUZZ_REQUIRE(again && again->cleared == stage->cleared && again->locked == stage->locked &&
                 again->starNum == stage->starNum && again->bestMove == stage->bestMove && again->perfect == stage->perfect);
    FUZZ_REQUIRE(again->ToRecordString() == written);
    return 0;
}
