// The shipped text table: well formed, the same placeholders in every language, buttons within their
// budgets, every key the code asks for present and described, and read whole by the engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/localization.h"
#include "text_table.h"

namespace {

const std::string kDir = MAKIJAM_L10N_DIR;

// The texts the game's code asks for by number.
const std::vector<std::string> kCodeKeys = {
    "QB_UI_0001", "QB_UI_0011", "QB_UI_0012", "QB_UI_0013", "QB_UI_0014", "QB_UI_0015", "QB_UI_0017",
    "QB_UI_0020", "QB_UI_0029", "QB_UI_0030", "QB_UI_0031", "QB_UI_0032", "QB_UI_0033", "QB_UI_0034",
    "QB_UI_0035", "QB_UI_0039", "QB_UI_0041", "QB_UI_0042", "QB_UI_0049", "QB_UI_0067", "QB_UI_0068",
    "QB_UI_0069", "QB_UI_0072", "QB_UI_0075", "QB_UI_0078", "QB_UI_0079", "QB_UI_0080", "QB_UI_0086",
    "QB_UI_0087", "QB_UI_0096", "QB_UI_0097", "QB_UI_0098", "QB_UI_0099", "QB_UI_0100", "QB_UI_0101",
    "QB_UI_0102", "QB_UI_0142", "QB_UI_0143", "QB_UI_0144", "QB_UI_0145", "QB_UI_0172", "QB_UI_0176",
};

std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    for (std::string_view code : engine::Localization::KnownLanguages()) codes.emplace_back(code);
    return codes;
}

// The game's name and the names of the languages are written the same in every column.
bool SameInEveryLanguage(const std::string& key) { return key == "QB_UI_0001" || key.starts_with("MJ_LANG_"); }

std::string Unescaped(std::string cell) {
    for (std::size_t i = cell.find("\\n"); i != std::string::npos; i = cell.find("\\n", i + 1)) cell.replace(i, 2, "\n");
    return cell;
}

class GameTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text = new std::string(l10n::ReadFile(kDir + "/game.tsv"));
        table = new l10n::Table(l10n::ReadTable(*text));
    }
    static void TearDownTestSuite() {
        delete table;
        delete text;
    }
    // The well-formed rows by key; a malformed row is reported by WellFormed.
    static std::map<std::string, std::vector<std::string>> Rows() {
        std::map<std::string, std::vector<std::string>> rows;
        for (const l10n::Row& row : table->rows)
            if (row.cells.size() == l10n::kLanguageCount + 1) rows.emplace(row.cells[0], row.cells);
        return rows;
    }
    static std::string* text;
    static l10n::Table* table;
};
std::string* GameTexts::text = nullptr;
l10n::Table* GameTexts::table = nullptr;

TEST_F(GameTexts, WellFormed) {
    EXPECT_EQ(table->header, l10n::kHeader);
    EXPECT_EQ(l10n::TableFaults(*table), std::vector<std::string>{});
    // The checks below read the languages in this order.
    EXPECT_EQ(Languages(), (std::vector<std::string>{"en", "ko", "ja", "zh-cn", "zh-tw", "th", "vi", "ru", "es", "fr", "de", "pt"}));
}

TEST_F(GameTexts, EveryKeyTheCodeAsksForIsThere) {
    const auto rows = Rows();
    for (const std::string& key : kCodeKeys) EXPECT_TRUE(rows.contains(key)) << key;
}

TEST_F(GameTexts, PlaceholdersAreTheSameInEveryLanguage) {
    const std::vector<std::string> languages = Languages();
    for (const auto& [key, cells] : Rows()) {
        const auto english = l10n::Placeholders(cells[1]);
        EXPECT_TRUE(english.has_value()) << key << " en: a stray brace in \"" << cells[1] << "\"";
        for (std::size_t i = 2; i < cells.size(); ++i)
            EXPECT_EQ(l10n::Placeholders(cells[i]), english) << key << " " << languages[i - 1] << ": \"" << cells[i] << "\"";
    }
}

TEST_F(GameTexts, NotesDescribeExactlyTheKeysOfTheTable) {
    const auto notes = l10n::ReadKeyNotes(l10n::ReadFile(kDir + "/KEYS.md"));
    std::set<std::string> noted;
    for (const auto& [key, budget] : notes) EXPECT_TRUE(noted.insert(key).second) << key << " is described twice";
    std::set<std::string> keys;
    for (const auto& [key, cells] : Rows()) keys.insert(key);
    EXPECT_EQ(noted, keys);
}

TEST_F(GameTexts, EveryBudgetedTextFitsInEveryLanguage) {
    const auto rows = Rows();
    const std::vector<std::string> languages = Languages();
    int budgeted = 0;
    for (const auto& [key, budget] : l10n::ReadKeyNotes(l10n::ReadFile(kDir + "/KEYS.md"))) {
        if (!budget || !rows.contains(key)) continue;
        ++budgeted;
        const std::vector<std::string>& cells = rows.at(key);
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_LE(l10n::DisplayWidth(cells[i]).value_or(1000), *budget)
                << key << " " << languages[i - 1] << ": \"" << cells[i] << "\" is wider than " << *budget;
    }
    // Every button of the game has a budget; far fewer would mean the notes lost their column.
    EXPECT_GE(budgeted, 100);
}

TEST_F(GameTexts, EachLanguageIsWrittenInItsOwnScript) {
    const std::vector<std::string> languages = Languages();
    for (const auto& [key, cells] : Rows()) {
        for (std::size_t i = 2; i < cells.size(); ++i) {
            if (SameInEveryLanguage(key))
                EXPECT_EQ(cells[i], cells[1]) << key << " " << languages[i - 1];
            else
                EXPECT_TRUE(l10n::UsesOwnScript(cells[i], languages[i - 1]))
                    << key << " " << languages[i - 1] << ": \"" << cells[i] << "\" is not in its script";
        }
    }
}

TEST_F(GameTexts, TheEngineReadsEveryRowAsWritten) {
    engine::Localization localization;
    ASSERT_TRUE(localization.Load(*text, "game.tsv"));
    const auto rows = Rows();
    EXPECT_EQ(localization.KeyCount(), rows.size());
    const std::vector<std::string> languages = Languages();
    for (const auto& [key, cells] : rows)
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(localization.Get(key, languages[i - 1]), Unescaped(cells[i])) << key << " " << languages[i - 1];
    EXPECT_EQ(localization.Get("MJ_CREDITS_BODY", "en"), "Made by the Maki Jam team.\nThank you for playing!");
}

TEST_F(GameTexts, NoKeyIsAlsoInTheEngineTable) {
    const l10n::Table engineTable = l10n::ReadTable(l10n::ReadFile(kDir + "/texts.tsv"));
    const auto rows = Rows();
    for (const l10n::Row& row : engineTable.rows) EXPECT_FALSE(rows.contains(row.cells[0])) << row.cells[0];
}

}  // namespace
