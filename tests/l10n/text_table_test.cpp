// The checks themselves, on small tables and texts that break each rule once.
#include "text_table.h"

#include <gtest/gtest.h>

namespace {

using l10n::DisplayWidth;
using l10n::Placeholders;

std::string Row(const std::string& key, const std::string& text) {
    std::string row = key;
    for (std::size_t i = 0; i < l10n::kLanguageCount; ++i) row += "\t" + text;
    return row;
}

TEST(TextChecks, WidthCountsWideLettersTwiceAndMarksNothing) {
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"Close", 5},
        {"Überspringen", 12},
        {"닫기", 4},
        {"ステージ一覧", 12},
        {"パーフェクト！", 14},  // the full-width "!" is wide too
        {"เริ่มใหม่", 6},         // three of its nine characters are vowel and tone marks
        {"Hoàn tác", 8},
        {"Рекорд", 6},
        {"For {0} coins", 13},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
    EXPECT_EQ(DisplayWidth("\xC3"), std::nullopt);  // a lead byte with nothing after it
}

TEST(TextChecks, PlaceholdersAreSortedAndStrayBracesRefused) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Placeholders("Clear {1} {0} stages"), (List{"{0}", "{1}"}));
    EXPECT_EQ(Placeholders("{0:00}:{1:00}"), (List{"{0:00}", "{1:00}"}));
    EXPECT_EQ(Placeholders("No placeholder"), List{});
    for (const char* bad : {"Day {0", "Day 0}", "Day {x}", "{{0}}"}) EXPECT_EQ(Placeholders(bad), std::nullopt) << bad;
}

TEST(TextChecks, EachFaultOfATableIsNamed) {
    const std::string header(l10n::kHeader);
    const struct {
        std::string table;
        std::string fault;
    } cases[] = {
        {"key\ten\n" + Row("MJ_A_B", "x"), "line 1: the header"},
        {header + "\nMJ_A_B\tonly two", "line 2 (MJ_A_B): 2 cells instead of 13"},
        {header + "\n" + Row("MJ_A_B", "x") + "\n# a note\n\n" + Row("MJ_A_B", "y"), "line 5 (MJ_A_B): the key is repeated"},
        {header + "\n" + Row("mj_lower", "x"), "the key is not"},
        {header + "\n" + Row("MJ_A_B", "x").replace(7, 1, ""), "column 2: empty"},
        {header + "\n" + Row("MJ_A_B", "x "), "a blank at an end"},
        {header + "\n" + Row("MJ_A_B", "\xFF"), "not UTF-8"},
        {header + "\n" + Row("MJ_A_B", "Vie\xCC\xA3t"), "not in Unicode NFC"},  // e and a combining dot below
        {header + "\n" + Row("MJ_A_B", "a\\tb"), "a backslash that is not \\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> faults = l10n::TableFaults(l10n::ReadTable(c.table));
        ASSERT_FALSE(faults.empty()) << c.fault;
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
    EXPECT_EQ(l10n::TableFaults(l10n::ReadTable(header + "\r\n" + Row("MJ_A_B", "two\\nlines") + "\r\n")),
              std::vector<std::string>{});
}

TEST(TextChecks, KeyNotesGiveTheBudgetColumn) {
    const auto notes = l10n::ReadKeyNotes(
        "| Key | Shown | Placeholders | Budget |\n|---|---|---|---|\n"
        "| `MJ_BTN_OK` | a button | - | 12 |\n| `QB_UI_0017` | a caption | - | - |\n| `MJ_X` is not a row\n");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], (std::pair<std::string, std::optional<int>>{"MJ_BTN_OK", 12}));
    EXPECT_EQ(notes[1], (std::pair<std::string, std::optional<int>>{"QB_UI_0017", std::nullopt}));
}

TEST(TextChecks, OwnScriptIsFoundOnlyInItsLanguage) {
    EXPECT_TRUE(l10n::UsesOwnScript("Maki Jam을 종료할까요?", "ko"));
    EXPECT_FALSE(l10n::UsesOwnScript("Close", "ko"));
    EXPECT_TRUE(l10n::UsesOwnScript("ハード1", "ja"));
    EXPECT_FALSE(l10n::UsesOwnScript("한국어", "ja"));
    EXPECT_TRUE(l10n::UsesOwnScript("ОК", "ru"));   // Cyrillic letters
    EXPECT_FALSE(l10n::UsesOwnScript("OK", "ru"));  // Latin ones
    EXPECT_TRUE(l10n::UsesOwnScript("OK", "fr"));
}

}  // namespace
