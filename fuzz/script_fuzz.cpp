// Fuzz target: any text as a headless script is either read into commands or refused with a
// ScriptError that names a line of it in one short message. What is read keeps every number
// in the range its command allows, and the commands written out again read back the same.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/script.h"
#include "fuzz/fuzz_check.h"

namespace {

using K = ScriptCommand::Kind;

// The name each kind is written with; a kind missing here is only left out of the round trip.
const std::map<K, const char*>& Names() {
    // Built on the first call and kept, as the target runs many times in one process.
    static const std::map<K, const char*> names = {
        {K::Wait, "wait"}, {K::Frames, "frames"}, {K::Tap, "tap"}, {K::Drag, "drag"}, {K::Fling, "fling"},
        {K::Hold, "hold"}, {K::Release, "release"}, {K::TapObject, "tap-object"}, {K::Key, "key"},
        {K::Shot, "shot"}, {K::Dump, "dump"}, {K::ExpectScene, "expect-scene"}, {K::ExpectPopup, "expect-popup"},
        {K::ExpectText, "expect-text"}, {K::ExpectPref, "expect-pref"}, {K::MoveBlock, "move-block"},
        {K::PlaySolution, "play-solution"},
    };
    return names;
}

// Both edges count as on screen; a NaN fails the comparisons and so is refused.
bool OnScreen(double x, double y) { return x >= 0 && x <= kScreenWidth && y >= 0 && y <= kScreenHeight; }

bool Whole(double n, double most) { return n >= 0 && n <= most && n == std::floor(n); }

// Each case tests the count first, so that && stops before an index past the end. A kind without a
// case must carry no numbers: one that gains numbers needs its own case here.
void CheckRanges(const ScriptCommand& c) {
    const std::vector<double>& n = c.numbers;
    switch (c.kind) {
        case K::Wait:
            FUZZ_REQUIRE(n.size() == 1 && n[0] >= 0 && n[0] <= kMaxWaitSeconds);
            break;
        case K::Frames:
            FUZZ_REQUIRE(n.size() == 1 && Whole(n[0], kMaxFrames));
            break;
        case K::Tap:
            FUZZ_REQUIRE(n.size() == 2 && OnScreen(n[0], n[1]));
            break;
        case K::Drag:
        case K::Fling:
        case K::Hold:
            FUZZ_REQUIRE(n.size() == 5 && OnScreen(n[0], n[1]) && OnScreen(n[2], n[3]));
            // A move must take some time, while a wait of 0 is allowed.
            FUZZ_REQUIRE(n[4] > 0 && n[4] <= kMaxMoveSeconds);
            break;
        case K::MoveBlock:
            FUZZ_REQUIRE(n.size() == 3 && Whole(n[0], kMaxBlockIndex) && Whole(n[1], 5) && Whole(n[2], 5));
            break;
        default:
            FUZZ_REQUIRE(n.empty());
            break;
    }
    for (const double v : n) FUZZ_REQUIRE(std::isfinite(v));
}

std::string Written(const ScriptCommand& c, const char* name) {
    std::string line = name;
    for (const double v : c.numbers) {
        char buffer[64];
        // Without a format, to_chars gives the shortest text that reads back to exactly the same
        // double, such as 0.1 for 0.1, so the round trip can compare numbers with ==.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
        FUZZ_REQUIRE(error == std::errc{});
        line.append(" ").append(buffer, end);
    }
    if (!c.text.empty()) line += " " + c.text;
    if (!c.value.empty()) line += " " + c.value;
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text without a newline is still one line, and "a\nb" counts as 2.
    std::size_t lines = 1;
    for (const char ch : text) lines += ch == '\n';
    std::vector<ScriptCommand> commands;
    try {
        commands = ParseScript(text);
    } catch (const ScriptError& e) {
        const std::string message = e.what();
        FUZZ_REQUIRE(message.rfind("line ", 0) == 0 && message.size() <= 200);
        std::size_t line = 0;
        const auto [end, error] = std::from_chars(message.data() + 5, message.data() + message.size(), line);
        FUZZ_REQUIRE(error == std::errc{} && line >= 1 && line <= lines && std::string_view(end).rfind(": ", 0) == 0);
        return 0;
    }
    std::string again;
    // Points into commands, which must not change from here on.
    std::vector<const ScriptCommand*> written;
    int previous = 0;
    for (const ScriptCommand& c : commands) {
        // Starting from 0 and rising strictly, this allows one command per line at most and keeps
        // the cast from seeing a negative.
        FUZZ_REQUIRE(c.line > previous && static_cast<std::size_t>(c.line) <= lines);
        previous = c.line;
        CheckRanges(c);
        const auto name = Names().find(c.kind);
        if (name == Names().end()) continue;
        again += Written(c, name->second) + "\n";
        written.push_back(&c);
    }
    // Outside the try on purpose: a ScriptError here means a written command was refused, and it
    // escapes to end the run.
    const std::vector<ScriptCommand> reread = ParseScript(again);
    FUZZ_REQUIRE(reread.size() == written.size());
    for (std::size_t i = 0; i < reread.size(); ++i) {
        const ScriptCommand& a = *written[i];
        const ScriptCommand& b = reread[i];
        FUZZ_REQUIRE(a.kind == b.kind && a.numbers == b.numbers && a.text == b.text && a.value == b.value);
    }
    return 0;
}
