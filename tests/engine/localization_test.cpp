// The text table: the shipped file, lookups and their fallbacks, the file format, bad rows, and the fonts per language.
#include "engine/localization.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "support/folder_test.h"

namespace {

using engine::Localization;

using LocalizationTest = FolderTest;

TEST_F(LocalizationTest, TheShippedTableHasEveryTextInEveryLanguage) {
    // LoadFromAssets reads from the folder set here. A test that leaves this out, like the one
    // with the unreadable table, looks under Assets() instead and finds no file.
    engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
    Localization texts;
    ASSERT_TRUE(texts.LoadFromAssets());
    EXPECT_EQ(errors, std::vector<std::string>{});
    std::set<std::string> languageNames;
    for (const char* key : {"ENGINE_TITLE", "ENGINE_TAP_TO_START", "ENGINE_LOADING", "ENGINE_LANGUAGE_NAME"}) {
        // Stops at the first missing key, which would otherwise fail again for each language,
        // since Get answers an unknown key with the key itself.
        ASSERT_TRUE(texts.HasKey(key)) << key;
        for (const std::string_view language : Localization::KnownLanguages()) {
            SCOPED_TRACE(std::string(key) + " " + std::string(language));
            // A text of its own, not the English fallback, except where the English is the name.
            const std::string& text = texts.Get(key, language);
            EXPECT_NE(text, key);
            // The string_view makes this compare characters; two bare const char* would compare
            // addresses. The title is exempt because it may read the same in every language.
            if (std::string_view(key) != "ENGINE_TITLE" && language != "en") {
                EXPECT_NE(text, texts.Get(key, "en"));
            }
        }
    }
    for (const std::string_view language : Localization::KnownLanguages())
        languageNames.insert(texts.Get("ENGINE_LANGUAGE_NAME", language));
    // The set drops equal names, so a name pasted into a second language's column would leave 11
    // here.
    EXPECT_EQ(languageNames.size(), 12u);
    EXPECT_EQ(texts.Get("ENGINE_TAP_TO_START", "ja"), "タップしてスタート");
}

TEST_F(LocalizationTest, AMissingTextFallsBackToEnglishThenToTheKey) {
    Localization texts;
    // Empty cells keep their tabs, so every row still has the header's four cells: ONLY_EN is its
    // key, one text and two empty cells.
    ASSERT_TRUE(texts.Load("key\ten\tko\tde\n"
                           "BOTH\tStart\t시작\tStart!\n"
                           "ONLY_EN\tOnly English\t\t\n"
                           "ONLY_KO\t\t한국어만\t\n"
                           "NONE\t\t\t\n",
                           "texts.tsv"));
    // English is the choice until SetLanguage is called, and loading a table does not change that.
    EXPECT_EQ(texts.Language(), "en");
    EXPECT_TRUE(texts.SetLanguage("ko"));
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"BOTH", "시작"}, {"ONLY_EN", "Only English"}, {"ONLY_KO", "한국어만"}, {"NONE", "NONE"}, {"QB_UI_0011", "QB_UI_0011"},
    };
    // Without a language argument Get uses the chosen one, here Korean. BOTH stops at the Korean
    // cell, ONLY_EN goes on to the English one, and NONE finds both empty and ends at its key,
    // just like QB_UI_0011, which has no row at all.
    for (const auto& c : cases) EXPECT_EQ(texts.Get(c.key), c.text) << c.key;
    // The fallback passes through English only: the German and English cells are empty, and the
    // Korean text is not borrowed.
    EXPECT_EQ(texts.Get("ONLY_KO", "de"), "ONLY_KO");
    EXPECT_EQ(texts.Get("BOTH", "ja"), "Start");  // a language without a column
    EXPECT_EQ(texts.Get("BOTH", "xx"), "Start");
    // An empty cell or an absent key is an ordinary fallback, not an error to log.
    EXPECT_TRUE(errors.empty());
}

// The engine's table and the game's load one after the other; a key both have keeps the first.
TEST_F(LocalizationTest, ASecondTableAddsItsKeysAndKeepsTheFirstOfARepeatedOne) {
    Localization texts;
    ASSERT_TRUE(texts.Load("key\ten\nENGINE\tEngine\nBOTH\tfirst\n", "texts.tsv"));
    EXPECT_FALSE(texts.Add("key\ten\tko\nGAME\tGame\t게임\nBOTH\tsecond\t둘째\n", "game.tsv"));
    EXPECT_EQ(texts.Get("ENGINE"), "Engine");
    EXPECT_EQ(texts.Get("GAME", "ko"), "게임");
    EXPECT_EQ(texts.Get("BOTH"), "first");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("game.tsv line 3"), std::string::npos) << errors[0];

    // The shipped tables go together without a clash.
    errors.clear();
    engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
    Localization shipped;
    ASSERT_TRUE(shipped.LoadFromAssets());
    ASSERT_TRUE(shipped.AddFromAssets("localization/game.tsv"));
    // errors.front() is evaluated only when the expectation fails, so it never runs on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(shipped.HasKey("ENGINE_TAP_TO_START"));
    EXPECT_TRUE(shipped.HasKey("QB_UI_0011"));
}

TEST_F(LocalizationTest, OnlyTheTwelveLanguagesCanBeChosen) {
    const std::vector<std::string_view> known(Localization::KnownLanguages().begin(),
                                              Localization::KnownLanguages().end());
    // Comparing vectors fixes the order of the languages as well as their number.
    EXPECT_EQ(known, (std::vector<std::string_view>{"en", "ko", "ja", "zh-cn", "zh-tw", "th", "vi", "ru", "es", "fr",
                                                    "de", "pt"}));
    Localization texts;
    EXPECT_TRUE(texts.SetLanguage("zh-tw"));
    // Codes match exactly: no prefix (zh for zh-cn), no other case, no added region and no
    // trailing space.
    for (const char* code : {"", "zh", "EN", "pt-br", "en "}) {
        EXPECT_FALSE(texts.SetLanguage(code)) << code;
        EXPECT_FALSE(Localization::IsKnownLanguage(code)) << code;
    }
    // A refused code leaves the earlier choice standing.
    EXPECT_EQ(texts.Language(), "zh-tw");
}

TEST_F(LocalizationTest, EscapesLineEndingsCommentsAndColumnOrder) {
    Localization texts;
    ASSERT_TRUE(texts.Load("\xEF\xBB\xBF# notes first\r\n"
                           "\r\n"
                           "key\tfr\ten\r\n"
                           "# a note between rows\n"
                           "ESCAPES\tune\\tdeux\\nsix \\\\ sept\tone\\ttwo\n"
                           "LAST\tfin\tend",  // no line break at the end
                           "texts.tsv"));
    EXPECT_EQ(texts.Get("ESCAPES", "fr"), "une\tdeux\nsix \\ sept");
    EXPECT_EQ(texts.Get("ESCAPES", "en"), "one\ttwo");
    EXPECT_EQ(texts.Get("LAST", "fr"), "fin");
    // Only ESCAPES and LAST count; notes, the blank line and the header add no keys.
    EXPECT_EQ(texts.KeyCount(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LocalizationTest, ABadRowIsLoggedWithItsLineAndTheRestLoads) {
    Localization texts;
    // The unknown column loses its texts but still counts towards the width, so rows need four
    // cells. In TRAILING the backslash is followed by a real tab: cells are split first, and the
    // backslash is left alone at the end of its cell.
    EXPECT_FALSE(texts.Load("key\ten\tko\tklingon\n"
                            "GOOD\tgood\t좋음\tQapla'\n"
                            "SHORT\tshort\n"
                            "LONG\ta\tb\tc\td\n"
                            "\tno key\t\t\n"
                            "GOOD\tagain\t\t\n"
                            "ESCAPE\tbad \\q\t\t\n"
                            "TRAILING\tends in \\\t\t\n"
                            "ALSO_GOOD\talso\t\t\n",
                            "texts.tsv"));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Localization: texts.tsv line 1: the column \"klingon\" is not a known language; it is left out",
                          "Localization: texts.tsv line 3: 2 cells where the header has 4",
                          "Localization: texts.tsv line 4: 5 cells where the header has 4",
                          "Localization: texts.tsv line 5: the key is empty",
                          "Localization: texts.tsv line 6: the key GOOD is repeated; the first row is kept",
                          "Localization: texts.tsv line 7: the row of ESCAPE has the unknown escape \\q (only \\t, \\n "
                          "and \\\\ are known)",
                          "Localization: texts.tsv line 8: the row of TRAILING has the unknown escape a lone \\ at the "
                          "end (only \\t, \\n and \\\\ are known)",
                      }));
    // Six of the eight rows below the header are dropped, which leaves GOOD and ALSO_GOOD.
    EXPECT_EQ(texts.KeyCount(), 2u);
    EXPECT_EQ(texts.Get("GOOD", "ko"), "좋음");
    EXPECT_EQ(texts.Get("ALSO_GOOD"), "also");
    // A row of the wrong width is dropped whole, even though its English cell was there.
    EXPECT_EQ(texts.Get("SHORT"), "SHORT");
}

TEST_F(LocalizationTest, ATableThatCannotBeReadLeavesEveryKeyShowingItself) {
    Localization texts;
    // Loads a text first, so the failed load below has something to clear away.
    ASSERT_TRUE(texts.Load("key\ten\nOLD\told\n", "texts.tsv"));
    EXPECT_FALSE(texts.LoadFromAssets());
    EXPECT_EQ(texts.Get("OLD"), "OLD");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Localization: the table cannot be read: " + (Assets() / "localization/texts.tsv").string() +
                             " does not exist");

    errors.clear();
    EXPECT_FALSE(texts.Load("en\tko\nA\tb\n", "texts.tsv"));
    // With no header found there is no line to blame, so this message names only the file.
    EXPECT_FALSE(texts.Load("# only notes\n", "empty.tsv"));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Localization: texts.tsv line 1: the header must start with \"key\"; no texts loaded",
                          "Localization: empty.tsv has no header row; no texts loaded"}));
    EXPECT_EQ(texts.KeyCount(), 0u);
}

TEST(LanguageFontTest, EachLanguageGetsAFaceOfItsScriptAndRegion) {
    ASSERT_EQ(TTF_Init(), 0);
    const struct {
        const char* language;
        const char* family;
    } cases[] = {
        {"en", "DejaVu Sans"},       {"vi", "DejaVu Sans"},       {"ru", "DejaVu Sans"},
        {"es", "DejaVu Sans"},       {"fr", "DejaVu Sans"},       {"de", "DejaVu Sans"},
        {"pt", "DejaVu Sans"},       {"xx", "DejaVu Sans"},       {"ja", "Noto Sans CJK JP"},
        {"ko", "Noto Sans CJK KR"},  {"zh-cn", "Noto Sans CJK SC"}, {"zh-tw", "Noto Sans CJK TC"},
        {"th", "Noto Sans Thai"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // One font file can hold several faces, so the index matters as much as the path; the same
        // index must fit both the regular and the bold file.
        const engine::LanguageFont font = engine::FontFamilyFor(c.language);
        EXPECT_EQ(font.family, c.family);
        // The file's face at that index is the one named.
        for (const std::string* path : {&font.regular, &font.bold}) {
            TTF_Font* face = TTF_OpenFontIndex(path->c_str(), 12, font.index);
            // A null face must not reach the family name call below, so the test stops here.
            ASSERT_TRUE(face) << *path << ": " << TTF_GetError();
            EXPECT_EQ(std::string(TTF_FontFaceFamilyName(face)), c.family);
            // Each face is closed before TTF_Quit shuts the library down.
            TTF_CloseFont(face);
        }
        // The fallback is the same for every language, including those whose main face is already
        // DejaVu Sans.
        EXPECT_EQ(font.fallbackRegular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        EXPECT_TRUE(std::filesystem::exists(font.fallbackBold));
    }
    TTF_Quit();
}

}  // namespace
