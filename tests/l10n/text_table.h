// Reading the game's text table and its key notes for the checks: cells, text widths, placeholders, budgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace l10n {

inline constexpr std::string_view kHeader = "key\ten\tko\tja\tzh-cn\tzh-tw\tth\tvi\tru\tes\tfr\tde\tpt";
inline constexpr std::size_t kLanguageCount = 12;

struct Row {
    int line = 0;                    // 1-based, for the messages
    std::vector<std::string> cells;  // the key, then one cell per column, as written
};

struct Table {
    std::string header;              // the first line as written
    std::vector<Row> rows;           // every line that is neither blank nor a "#" note
};

// Splits the text into its header line and its rows; a trailing CR is dropped from each line.
Table ReadTable(std::string_view text);

// Everything wrong with the table, one message per fault naming its line and key: the header,
// a row's cell count, empty cells, repeated or malformed keys, blanks at either end of a cell,
// text that is not UTF-8 in Unicode NFC, and escapes other than \n.
std::vector<std::string> TableFaults(const Table& table);

// How wide a text is drawn, in Latin letters: East Asian wide and full-width characters count
// two, combining marks (the Thai vowels and tones above and below) nothing. Empty for text that
// is not UTF-8.
std::optional<int> DisplayWidth(std::string_view utf8);

// The placeholders of a text ("{0}", "{1:00}"), sorted; empty when a brace does not belong to
// one (a stray "{" or "}", or "{x}").
std::optional<std::vector<std::string>> Placeholders(std::string_view text);

// The rows "| `KEY` | ... | budget |" of KEYS.md's key tables, in order: the key and its
// budget, or nothing when the last column is "-".
std::vector<std::pair<std::string, std::optional<int>>> ReadKeyNotes(std::string_view markdown);

// Whether a text is written in its language's own script: for "ko", "ja", "zh-cn", "zh-tw",
// "th" and "ru", at least one letter of Hangul, kana or Han, Han, Thai or Cyrillic; the
// languages written in Latin letters always answer true.
bool UsesOwnScript(std::string_view text, std::string_view language);

std::string ReadFile(const std::string& path);

}  // namespace l10n
