// Reading the game's text table and its key notes for the checks.
#include "text_table.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace l10n {
namespace {

std::vector<std::string> Split(std::string_view line, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        parts.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool IsValidUtf8(std::string_view text) {
    for (int32_t i = 0, length = static_cast<int32_t>(text.size()); i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

bool IsNfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no NFC normaliser");
    const bool normalized = nfc->isNormalized(icu::UnicodeString::fromUTF8(text), status);
    return U_SUCCESS(status) && normalized;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Table ReadTable(std::string_view text) {
    Table table;
    bool haveHeader = false;
    int number = 0;
    for (std::string line : Split(text, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!haveHeader) {
            table.header = line;
            haveHeader = true;
            continue;
        }
        if (line.empty() || line.starts_with('#')) continue;
        table.rows.push_back({number, Split(line, '\t')});
    }
    return table;
}

std::vector<std::string> TableFaults(const Table& table) {
    std::vector<std::string> faults;
    if (table.header != kHeader) faults.push_back("line 1: the header is \"" + table.header + "\"");
    static const std::regex keyPattern("QB_UI_[0-9]{4}|MJ_[A-Z0-9]+(_[A-Z0-9]+)+");
    std::set<std::string> keys;
    for (const Row& row : table.rows) {
        const std::string where = "line " + std::to_string(row.line) + " (" + row.cells[0] + "): ";
        if (row.cells.size() != kLanguageCount + 1) {
            faults.push_back(where + std::to_string(row.cells.size()) + " cells instead of 13");
            continue;
        }
        if (!std::regex_match(row.cells[0], keyPattern)) faults.push_back(where + "the key is not QB_UI_nnnn or MJ_<AREA>_<WHAT>");
        if (!keys.insert(row.cells[0]).second) faults.push_back(where + "the key is repeated");
        for (std::size_t column = 1; column < row.cells.size(); ++column) {
            const std::string& cell = row.cells[column];
            const std::string at = where + "column " + std::to_string(column + 1) + ": ";
            if (cell.empty()) {
                faults.push_back(at + "empty");
                continue;
            }
            if (IsBlank(cell.front()) || IsBlank(cell.back())) faults.push_back(at + "a blank at an end");
            if (!IsValidUtf8(cell)) faults.push_back(at + "not UTF-8");
            else if (!IsNfc(cell)) faults.push_back(at + "not in Unicode NFC");
            for (std::size_t i = cell.find('\\'); i != std::string::npos; i = cell.find('\\', i + 2))
                if (i + 1 >= cell.size() || cell[i + 1] != 'n') faults.push_back(at + "a backslash that is not \\n");
        }
    }
    return faults;
}

std::optional<int> DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (int32_t i = 0, length = static_cast<int32_t>(utf8.size()); i < length;) {
        UChar32 c;
        U8_NEXT(utf8.data(), i, length, c);
        if (c < 0) return std::nullopt;
        const int8_t type = u_charType(c);
        if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) continue;
        const int eastAsian = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        width += eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

std::optional<std::vector<std::string>> Placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{[0-9]+(:[^{}]*)?\})");
    std::vector<std::string> found;
    std::string rest;
    const std::string whole(text);
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(whole.begin(), whole.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
        rest += whole.substr(last, static_cast<std::size_t>(it->position()) - last);
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    rest += whole.substr(last);
    if (rest.find_first_of("{}") != std::string::npos) return std::nullopt;
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::pair<std::string, std::optional<int>>> ReadKeyNotes(std::string_view markdown) {
    static const std::regex row(R"(^\| `([A-Z0-9_]+)` \|.*\| ([0-9]+|-) \|$)");
    std::vector<std::pair<std::string, std::optional<int>>> notes;
    for (const std::string& line : Split(markdown, '\n')) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        notes.emplace_back(match[1], match[2] == "-" ? std::nullopt : std::optional<int>(std::stoi(match[2])));
    }
    return notes;
}

bool UsesOwnScript(std::string_view text, std::string_view language) {
    std::vector<UScriptCode> scripts;
    if (language == "ko") scripts = {USCRIPT_HANGUL};
    else if (language == "ja") scripts = {USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_HAN};
    else if (language == "zh-cn" || language == "zh-tw") scripts = {USCRIPT_HAN};
    else if (language == "th") scripts = {USCRIPT_THAI};
    else if (language == "ru") scripts = {USCRIPT_CYRILLIC};
    else return true;
    for (int32_t i = 0, length = static_cast<int32_t>(text.size()); i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_SUCCESS(status) && std::find(scripts.begin(), scripts.end(), script) != scripts.end()) return true;
    }
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace l10n
