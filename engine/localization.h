// Texts by key in the interface language, from one table with a column per language, and each language's fonts.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The table's file under the assets folder.
inline constexpr std::string_view kLocalizationTable = "localization/texts.tsv";

// The table is UTF-8 text, one row per line (LF or CRLF), cells separated by tabs. The first
// line that is neither blank nor a comment (a line starting with "#") is the header: "key"
// and then language codes, in any order and not necessarily all of them. In a cell, "\t",
// "\n" and "\\" stand for a tab, a line break and a backslash, so a row always fits its line;
// any other backslash is an error. A row with the wrong number of cells, an empty or
// repeated key, or a bad escape is logged with its line number and left out; the rest loads.
class Localization {
public:
    // The languages the game offers, "en" first; "en" is also the fallback.
    static std::span<const std::string_view> KnownLanguages();
    static bool IsKnownLanguage(std::string_view code);
    static constexpr std::string_view kFallbackLanguage = "en";

    // Replaces the texts with the table read from the assets folder (kLocalizationTable).
    // A table that cannot be read is logged and leaves no texts: every key then shows itself.
    bool LoadFromAssets(std::string_view relativePath = kLocalizationTable);
    // Replaces the texts with the table in text; source names it in the log lines. True
    // when every row loaded; false when something was logged and left out.
    bool Load(std::string_view text, std::string_view source);
    // The same without dropping the texts already there: the engine's own table and the
    // game's load one after the other. A key already known keeps its first row (logged).
    bool AddFromAssets(std::string_view relativePath);
    bool Add(std::string_view text, std::string_view source);

    // The text of key in the current language; when that is missing or empty, the English
    // text; when that is missing or empty too, the key itself.
    const std::string& Get(const std::string& key) const { return Get(key, language_); }
    const std::string& Get(const std::string& key, std::string_view language) const;
    bool HasKey(const std::string& key) const { return texts_.contains(key); }
    std::size_t KeyCount() const { return texts_.size(); }

    // A known code becomes the current language (true); any other changes nothing (false).
    bool SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

private:
    // Per key, the texts in the order of KnownLanguages(); "" where the table has none.
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
    std::string language_{kFallbackLanguage};
};

// The fonts a language's text is drawn with: the face that covers its script, and the face
// for the Latin letters, digits and signs that its own face lacks (Noto Sans Thai has no
// Latin letters). Paths are those of Debian's fonts-dejavu-core, fonts-noto-core and
// fonts-noto-cjk; a .ttc holds several faces and index picks the language's regional forms.
struct LanguageFont {
    std::string family;
    std::string regular;
    std::string bold;
    int index = 0;
    std::string fallbackRegular;
    std::string fallbackBold;
};

// DejaVu Sans for the Latin, Cyrillic and Vietnamese languages and for any unknown code; Noto
// Sans CJK JP, KR, SC or TC for "ja", "ko", "zh-cn" and "zh-tw"; Noto Sans Thai for "th".
LanguageFont FontFamilyFor(std::string_view language);

}  // namespace engine
