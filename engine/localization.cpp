// Reading the text table, looking texts up with their fallbacks, and the fonts of each language.
#include "engine/localization.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

// Turns a tab-separated table into a map from key to one string per language, and answers lookups
// from it. Parsing translates each header cell once into a slot number, its position in the array
// below, and rows then write their cells into those slots, so a table's column order does not
// matter. Lookups find their slot the same way and fall back to slot 0, so "en" must stay first.
// Loading clears the map and then adds; adding alone layers another table on top, with the first
// row of a key winning.
constexpr std::array<std::string_view, 12> kLanguages = {"en", "ko", "ja", "zh-cn", "zh-tw", "th",
                                                         "vi", "ru", "es", "fr",    "de",    "pt"};

std::size_t LanguageIndex(std::string_view code) {
    // An unknown code gives the array's size, which callers test for: "ko" gives 1, "xx" gives 12.
    // The match is exact, so "EN" is unknown.
    return static_cast<std::size_t>(std::find(kLanguages.begin(), kLanguages.end(), code) - kLanguages.begin());
}

// The cells are views into line's characters, so they last only as long as the table text. There
// is at least one cell, and empty ones are kept: "a", two tabs and "b" give three cells, the
// middle one empty.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

// The cell's text with its escapes replaced, or nothing when an escape is bad (*bad says which).
std::optional<std::string> Unescape(std::string_view cell, std::string* bad) {
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            text += cell[i];
            continue;
        }
        // A backslash in last place has no next character; the '\0' matches no known escape and so
        // leads to the error branch.
        const char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
        if (next == 't') text += '\t';
        else if (next == 'n') text += '\n';
        else if (next == '\\') text += '\\';
        else {
            *bad = i + 1 < cell.size() ? std::string("\\") + next : std::string("a lone \\ at the end");
            return std::nullopt;
        }
        // Steps over the escape's second character. Without this, two backslashes followed by "n"
        // would read as a backslash and a line break instead of a backslash and an "n".
        ++i;
    }
    return text;
}

const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const std::string kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

std::span<const std::string_view> Localization::KnownLanguages() { return kLanguages; }

bool Localization::IsKnownLanguage(std::string_view code) { return LanguageIndex(code) < kLanguages.size(); }

bool Localization::SetLanguage(std::string_view code) {
    if (!IsKnownLanguage(code)) return false;
    language_ = code;
    return true;
}

// The result refers either to the stored text or to key itself, so a caller must keep key alive
// while using it, and must not hold the reference across a load that clears the texts.
const std::string& Localization::Get(const std::string& key, std::string_view language) const {
    const auto found = texts_.find(key);
    if (found == texts_.end()) return key;
    const std::vector<std::string>& texts = found->second;
    // An unknown language has index 12, equal to the row's size, so the bounds test sends it on to
    // the English text.
    if (const std::size_t index = LanguageIndex(language); index < texts.size() && !texts[index].empty())
        return texts[index];
    if (!texts[0].empty()) return texts[0];
    return key;
}

bool Localization::LoadFromAssets(std::string_view relativePath) {
    texts_.clear();
    return AddFromAssets(relativePath);
}

bool Localization::AddFromAssets(std::string_view relativePath) {
    std::string error;
    const std::optional<std::string> text = LoadAssetText(relativePath, &error);
    if (!text) {
        LogError("Localization: the table cannot be read: " + error);
        return false;
    }
    // True means only that the file was read: what Add leaves out is logged but, unlike in Load,
    // does not change the result.
    Add(*text, relativePath);
    return true;
}

bool Localization::Load(std::string_view text, std::string_view source) {
    texts_.clear();
    return Add(text, source);
}

bool Localization::Add(std::string_view text, std::string_view source) {
    // A UTF-8 byte order mark would otherwise stick to the first cell, and the header would not
    // match "key".
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string where = "Localization: " + std::string(source) + " line ";
    int skipped = 0;
    const auto reject = [&](int line, const std::string& why) {
        LogError(where + std::to_string(line) + ": " + why);
        ++skipped;
    };
    // For each column of the table, its place in KnownLanguages(), or npos for a column
    // that is left out.
    std::vector<std::size_t> columns;
    bool haveHeader = false;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // When the last line has no line break this is one past the text's size, which ends the
        // loop.
        start = end + 1;
        ++lineNumber;
        // Left in place, the carriage return would join the last cell, and a header ending in "pt"
        // would name an unknown language.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveHeader) {
            haveHeader = true;
            if (cells[0] != "key") {
                LogError(where + std::to_string(lineNumber) + ": the header must start with \"key\"; no texts loaded");
                return false;
            }
            for (std::size_t i = 1; i < cells.size(); ++i) {
                std::size_t index = LanguageIndex(cells[i]);
                if (index == kLanguages.size()) {
                    LogError(where + std::to_string(lineNumber) + ": the column \"" + std::string(cells[i]) +
                             "\" is not a known language; it is left out");
                    index = std::string::npos;
                    ++skipped;
                } else if (std::find(columns.begin(), columns.end(), index) != columns.end()) {
                    LogError(where + std::to_string(lineNumber) + ": the column \"" + std::string(cells[i]) +
                             "\" is repeated; only the first is read");
                    index = std::string::npos;
                    ++skipped;
                }
                // Left-out columns are pushed too, as npos, so that columns[i] keeps describing
                // cells[i + 1].
                columns.push_back(index);
            }
            continue;
        }
        // The key has no entry in columns: a header of "key", "en", "ko" gives two entries, and
        // each row needs three cells.
        if (cells.size() != columns.size() + 1) {
            reject(lineNumber, std::to_string(cells.size()) + " cells where the header has " +
                                   std::to_string(columns.size() + 1));
            continue;
        }
        const std::string key(cells[0]);
        if (key.empty()) {
            reject(lineNumber, "the key is empty");
            continue;
        }
        // The map also holds the rows of tables added earlier, so a key from one of those is
        // refused here as well.
        if (texts_.contains(key)) {
            reject(lineNumber, "the key " + key + " is repeated; the first row is kept");
            continue;
        }
        // One slot per known language, whatever the header has; Get relies on slot 0 existing and
        // takes an empty slot as missing.
        std::vector<std::string> texts(kLanguages.size());
        std::string bad;
        // Cells of left-out columns are unescaped as well, so a bad escape there still rejects the
        // row. Nothing is stored until every cell has passed.
        for (std::size_t i = 0; i < columns.size() && bad.empty(); ++i) {
            std::optional<std::string> cell = Unescape(cells[i + 1], &bad);
            if (cell && columns[i] != std::string::npos) texts[columns[i]] = std::move(*cell);
        }
        if (!bad.empty()) {
            reject(lineNumber, "the row of " + key + " has the unknown escape " + bad +
                                   " (only \\t, \\n and \\\\ are known)");
            continue;
        }
        texts_.emplace(key, std::move(texts));
    }
    if (!haveHeader) {
        LogError("Localization: " + std::string(source) + " has no header row; no texts loaded");
        return false;
    }
    // Left-out header columns count as well as rows.
    return skipped == 0;
}

LanguageFont FontFamilyFor(std::string_view language) {
    // One index serves both the regular and the bold collection, so the two files must hold their
    // faces in the same order.
    const auto cjk = [](const char* region, int index) {
        return LanguageFont{std::string("Noto Sans CJK ") + region, kCjk, kCjkBold, index, kDejaVu, kDejaVuBold};
    };
    // The face order inside Noto Sans CJK's collections: JP, KR, SC, TC, HK.
    if (language == "ja") return cjk("JP", 0);
    if (language == "ko") return cjk("KR", 1);
    if (language == "zh-cn") return cjk("SC", 2);
    if (language == "zh-tw") return cjk("TC", 3);
    if (language == "th")
        return {"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", 0, kDejaVu, kDejaVuBold};
    return {"DejaVu Sans", kDejaVu, kDejaVuBold, 0, kDejaVu, kDejaVuBold};
}

}  // namespace engine
