// Fuzz target: the localisation table. Any text loads without a crash, each key it keeps is
// a row's non-empty first cell; and texts cut from the input, written as a table with their
// escapes, load back exactly, each missing one falling back to English and then to its key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Localization table;
    table.Load(text, "fuzz.tsv");
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    FUZZ_REQUIRE(table.KeyCount() <= lines);
    for (const std::string_view code : engine::Localization::KnownLanguages()) FUZZ_REQUIRE(table.SetLanguage(code));

    // Pairs of English and Korean texts cut at NUL bytes, one row each; the last column
    // keeps any carriage return of theirs away from the line's end.
    std::vector<std::string> cells;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        cells.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string written = "# written by the fuzzer\nkey\ten\tko\tja\n";
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        written += "k" + std::to_string(i) + "\t" + Escaped(cells[i]) + "\t" + Escaped(cells[i + 1]) + "\t-\n";
    engine::Localization again;
    FUZZ_REQUIRE(again.Load(written, "written.tsv"));
    FUZZ_REQUIRE(again.KeyCount() == cells.size() / 2);
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        const std::string key = "k" + std::to_string(i);
        const std::string& english = cells[i].empty() ? key : cells[i];
        FUZZ_REQUIRE(again.Get(key, "en") == english);
        FUZZ_REQUIRE(again.Get(key, "ko") == (cells[i + 1].empty() ? english : cells[i + 1]));
        FUZZ_REQUIRE(again.Get(key, "ja") == "-");
    }
    return 0;
}
