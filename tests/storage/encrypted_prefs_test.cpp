// The tagged store: tag text and keys, rejected values, the array forms byte for byte, damage, the device identifier.
#include "storage/encrypted_prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/world.h"
#include "storage/convert_util.h"
#include "storage/pref_codec.h"
#include "storage/storage_fixture.h"

namespace {

using storage_test::kUdi;
using storage_test::LogCatcher;
using storage_test::StorageWorld;

// Writes through EncryptedPrefs and inspects the raw entries beneath it, or alters those entries
// and reads them back through EncryptedPrefs. Each value lies in the store beside a second entry,
// its tag, and a read whose tag does not match gives the default. ExpectedTag recomputes that tag:
// for key "coin" holding the integer 5 it hashes coin, int, the private key, kUdi and 5, joined by
// underscores. It therefore fits only worlds whose device identifier is kUdi, as in StorageWorld;
// the test of the identifier itself manages its own store and worlds.
std::string ExpectedTag(const std::string& key, const std::string& type, const std::string& valueText) {
    return ConvertUtil::MD5(key + "_" + type + "_" + std::string(EncryptedPrefs::privateKey) + "_" + kUdi + "_" +
                            valueText);
}

// Checks only the shape, for values such as a newly made device identifier that cannot be known
// beforehand.
bool IsLowerHex32(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(EncryptedPrefsTest, EachWriteStoresTheValueInTheClearAndTheMd5OfKeyTypeKeyDeviceAndValue) {
    StorageWorld w;
    const struct {
        const char* name;
        std::function<void()> set;
        const char* key;
        // The raw entry expected beneath the API: booleans are kept as the integers 1 and 0 and
        // arrays as Base64 text, and the tag's type word follows that stored form, not the
        // setter's name.
        engine::StoredValue engineValue;
        const char* type;
        const char* text;
    } cases[] = {
        {"int", [] { EncryptedPrefs::SetInt("coin", 5); }, "coin", 5, "int", "5"},
        {"negative int", [] { EncryptedPrefs::SetInt("n", -12); }, "n", -12, "int", "-12"},
        {"bool as 1", [] { EncryptedPrefs::SetBool("b", true); }, "b", 1, "int", "1"},
        {"bool as 0", [] { EncryptedPrefs::SetBool("f", false); }, "f", 0, "int", "0"},
        {"float", [] { EncryptedPrefs::SetFloat("x", 1.5f); }, "x", 1.5f, "float", "1.5"},
        {"string", [] { EncryptedPrefs::SetString("0_1", "1|0|3|12|1"); }, "0_1", std::string("1|0|3|12|1"), "string",
         "1|0|3|12|1"},
        {"int array", [] { EncryptedPrefs::SetIntArray("a", {1}); }, "a", std::string("AQEAAAA="), "string",
         "AQEAAAA="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(w.store.Get(c.key), c.engineValue);
        const std::string tag = w.store.GetString(std::string(c.key) + "_dbl_k7");
        EXPECT_TRUE(IsLowerHex32(tag)) << tag;
        EXPECT_EQ(tag, ExpectedTag(c.key, c.type, c.text));
        EXPECT_TRUE(EncryptedPrefs::HasKey(c.key));
    }
    EXPECT_EQ(EncryptedPrefs::TagKey("coin"), "coin_dbl_k7");
    EXPECT_EQ(EncryptedPrefs::GetInt("coin"), 5);
    EXPECT_EQ(EncryptedPrefs::GetInt("n"), -12);
    EXPECT_TRUE(EncryptedPrefs::GetBool("b"));
    EXPECT_EQ(EncryptedPrefs::GetInt("b"), 1);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("x"), 1.5f);
    EXPECT_EQ(EncryptedPrefs::GetString("0_1"), "1|0|3|12|1");
}

TEST(EncryptedPrefsTest, AValueWhoseTagDoesNotMatchReadsAsTheDefaultAndIsLeftAsItIs) {
    StorageWorld w;
    EncryptedPrefs::SetInt("coin", 5);
    // A well-formed tag, but for 6 while the store holds 5. The default 7 differs from both and
    // from zero, so the result shows which path was taken.
    w.store.SetString("coin_dbl_k7", ExpectedTag("coin", "int", "6"));
    EXPECT_EQ(EncryptedPrefs::GetInt("coin", 7), 7);
    EXPECT_EQ(w.store.GetInt("coin"), 5);

    // A hand edit of the value is caught the same way.
    EncryptedPrefs::SetInt("hint", 3);
    w.store.SetInt("hint", 99);
    EXPECT_EQ(EncryptedPrefs::GetInt("hint"), 0);

    // A value written with another type gives the engine's zero, whose tag fails.
    w.store.SetString("mixed", "5");
    // This tag fits the integer 5, but the entry is a string: the integer read gives 0, so the
    // text hashed is "0" and the tag for "5" does not match.
    w.store.SetString("mixed_dbl_k7", ExpectedTag("mixed", "int", "5"));
    EXPECT_EQ(EncryptedPrefs::GetInt("mixed", 4), 4);

    // The next write replaces both.
    EncryptedPrefs::SetInt("coin", 8);
    EXPECT_EQ(EncryptedPrefs::GetInt("coin", 7), 8);
}

TEST(EncryptedPrefsTest, AKeyWithoutItsTagIsNotThereAndReadsAsTheDefault) {
    StorageWorld w;
    w.store.SetInt("flag", 0);
    EXPECT_FALSE(EncryptedPrefs::HasKey("flag"));
    EXPECT_TRUE(EncryptedPrefs::GetBool("flag", true));
    EXPECT_EQ(EncryptedPrefs::GetString("flag", "d"), "d");
    EXPECT_EQ(EncryptedPrefs::GetIntArray("flag", 4, 2), (std::vector<int>{4, 4}));

    EncryptedPrefs::SetInt("gone", 1);
    EncryptedPrefs::DeleteKey("gone");
    EXPECT_FALSE(w.store.HasKey("gone"));
    EXPECT_FALSE(w.store.HasKey("gone_dbl_k7"));
}

TEST(EncryptedPrefsTest, ArraysAreStoredInTheirBytesExactly) {
    StorageWorld w;
    // In each form the first byte names the element type, 00 for floats, 01 for integers, 02 for
    // booleans and 03 for strings, and numbers take four little-endian bytes. Empty arrays keep
    // that byte, and an empty boolean array its zero count as well, so they differ from damaged
    // text.
    const struct {
        const char* name;
        std::function<void()> set;
        const char* stored;
    } cases[] = {
        // 01 | 01 00 00 00 | fe ff ff ff | 04 03 02 01
        {"integers", [] { EncryptedPrefs::SetIntArray("i", {1, -2, 0x01020304}); }, "AQEAAAD+////BAMCAQ=="},
        {"no integers", [] { EncryptedPrefs::SetIntArray("i0", {}); }, "AQ=="},
        // 00 | 00 00 80 3f | 00 00 20 c0
        {"floats", [] { EncryptedPrefs::SetFloatArray("f", {1.0f, -2.5f}); }, "AAAAgD8AACDA"},
        // 02 | 09 00 00 00 | 0d 01: elements 0, 2, 3 in the first byte, the ninth in bit 0 of the last
        {"nine booleans", [] { EncryptedPrefs::SetBoolArray("b", {true, false, true, true, false, false, false, false, true}); },
         "AgkAAAANAQ=="},
        {"no booleans", [] { EncryptedPrefs::SetBoolArray("b0", {}); }, "AgAAAAA="},
        // header 03 02 00 01, then the elements joined
        {"strings", [] { EncryptedPrefs::SetStringArray("s", {"ab", "", "c"}); }, "AwIAAQ==|abc"},
        {"no strings", [] { EncryptedPrefs::SetStringArray("s0", {}); }, "Aw==|"},
        // lengths count UTF-16 code units: e-acute 1, two kanji 2, an emoji 2
        {"non-ASCII strings", [] { EncryptedPrefs::SetStringArray("u", {"\u00e9\u5bff\u53f8\U0001F600", "x"}); },
         "AwUB|\u00e9\u5bff\u53f8\U0001F600x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
    }
    // The table holds no key, so the checks below tie each entry to its key by index; a case
    // inserted in the middle must shift them. All setters have already run by now, which needs a
    // different key in each case.
    for (const char* key : {"i", "i0", "f", "b", "b0", "s", "s0", "u"}) EXPECT_TRUE(EncryptedPrefs::HasKey(key)) << key;
    EXPECT_EQ(w.store.GetString("i"), cases[0].stored);
    EXPECT_EQ(w.store.GetString("i0"), cases[1].stored);
    EXPECT_EQ(w.store.GetString("f"), cases[2].stored);
    EXPECT_EQ(w.store.GetString("b"), cases[3].stored);
    EXPECT_EQ(w.store.GetString("b0"), cases[4].stored);
    EXPECT_EQ(w.store.GetString("s"), cases[5].stored);
    EXPECT_EQ(w.store.GetString("s0"), cases[6].stored);
    EXPECT_EQ(w.store.GetString("u"), cases[7].stored);
    // One type byte, four for the count and two for the nine bits, since 9 / 8 rounds up to 2.
    EXPECT_EQ(PrefCodec::Base64Decode(w.store.GetString("b"))->size(), 7u);

    // Installed after the writes, so that only lines logged by the reads are caught.
    LogCatcher log;
    EXPECT_EQ(EncryptedPrefs::GetIntArray("i"), (std::vector<int>{1, -2, 0x01020304}));
    EXPECT_TRUE(EncryptedPrefs::GetIntArray("i0").empty());
    EXPECT_EQ(EncryptedPrefs::GetFloatArray("f"), (std::vector<float>{1.0f, -2.5f}));
    EXPECT_EQ(EncryptedPrefs::GetBoolArray("b"),
              (std::vector<bool>{true, false, true, true, false, false, false, false, true}));
    EXPECT_TRUE(EncryptedPrefs::GetBoolArray("b0").empty());
    EXPECT_EQ(EncryptedPrefs::GetStringArray("s"), (std::vector<std::string>{"ab", "", "c"}));
    EXPECT_TRUE(EncryptedPrefs::GetStringArray("s0").empty());
    // The first string counts 1 + 2 + 2 = 5 code units but takes 12 bytes in UTF-8, so cutting the
    // joined text by bytes would split it in the wrong place.
    EXPECT_EQ(EncryptedPrefs::GetStringArray("u"), (std::vector<std::string>{"\u00e9\u5bff\u53f8\U0001F600", "x"}));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The tag of an array is over its text, type "string".
    EXPECT_EQ(w.store.GetString("s_dbl_k7"), ExpectedTag("s", "string", "AwIAAQ==|abc"));
}

TEST(EncryptedPrefsTest, ArraysWithoutTheKeyAreEmptyOrFilledAndSayNothing) {
    StorageWorld w;
    LogCatcher log;
    EXPECT_TRUE(EncryptedPrefs::GetIntArray("none").empty());
    EXPECT_TRUE(EncryptedPrefs::GetStringArray("none").empty());
    EXPECT_EQ(EncryptedPrefs::GetIntArray("none", 7, 3), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(EncryptedPrefs::GetFloatArray("none", 0.5f, 2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(EncryptedPrefs::GetBoolArray("none", true, 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(EncryptedPrefs::GetStringArray("none", "x", 1), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(log.lines.empty());

    EncryptedPrefs::SetIntArray("there", {2});
    // The size applies only to the filled default: a stored array keeps its own length of 1 and is
    // not padded to 3.
    EXPECT_EQ(EncryptedPrefs::GetIntArray("there", 7, 3), (std::vector<int>{2}));
}

TEST(EncryptedPrefsTest, DamagedArraysLogTheKeyAndReadEmpty) {
    // "AQEAAA==" decodes to 01 01 00 00, three bytes where an integer needs four. "AhEAAAANAQ=="
    // counts 17 booleans, which need three bytes, but only two follow. The lengths 2, 0 and 1
    // claim three code units where "ab" holds two. "Aw|" ends the header before its Base64 group
    // of four is complete.
    const struct {
        const char* name;
        const char* stored;
        std::function<std::size_t(const std::string&)> read;
    } cases[] = {
        {"integers cut inside an element", "AQEAAA==", [](auto& k) { return EncryptedPrefs::GetIntArray(k).size(); }},
        {"no bytes at all", "", [](auto& k) { return EncryptedPrefs::GetIntArray(k).size(); }},
        {"floats cut inside an element", "AAAAgA==", [](auto& k) { return EncryptedPrefs::GetFloatArray(k).size(); }},
        {"booleans without a count", "AgkAAA==", [](auto& k) { return EncryptedPrefs::GetBoolArray(k).size(); }},
        {"booleans counting more than they hold", "AhEAAAANAQ==", [](auto& k) { return EncryptedPrefs::GetBoolArray(k).size(); }},
        {"strings shorter than the header claims", "AwIAAQ==|ab",
         [](auto& k) { return EncryptedPrefs::GetStringArray(k).size(); }},
        {"strings without a bar", "AwIAAQ==abc", [](auto& k) { return EncryptedPrefs::GetStringArray(k).size(); }},
        {"strings with the bar too early", "Aw|", [](auto& k) { return EncryptedPrefs::GetStringArray(k).size(); }},
        {"text that is not Base64", "!!!!", [](auto& k) { return EncryptedPrefs::GetIntArray(k).size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StorageWorld w;
        EncryptedPrefs::SetString("k", c.stored);  // a valid tag over damaged text
        LogCatcher log;
        EXPECT_EQ(c.read("k"), 0u);
        EXPECT_EQ(log.lines, std::vector<std::string>{"Corrupt preference file for k"});
    }

    // A rejected tag reads the text as "", which no array form survives.
    StorageWorld w;
    EncryptedPrefs::SetIntArray("players", {3, 4});
    // Both entries still exist, so the array counts as present and takes the path for damage, not
    // the quiet one for an absent key.
    w.store.SetString("players_dbl_k7", "00000000000000000000000000000000");
    LogCatcher log;
    EXPECT_TRUE(EncryptedPrefs::GetIntArray("players").empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"Corrupt preference file for players"});
}

TEST(EncryptedPrefsTest, AStringElementTooLongForItsLengthByteIsRefusedAndChangesNothing) {
    StorageWorld w;
    EncryptedPrefs::SetStringArray("names", {"kept"});
    LogCatcher log;
    // 256 is one more than the single length byte can hold. Neither the value nor its tag changes,
    // so the earlier array still reads back.
    EncryptedPrefs::SetStringArray("names", {std::string(256, 'a')});
    EXPECT_EQ(EncryptedPrefs::GetStringArray("names"), std::vector<std::string>{"kept"});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("names"), std::string::npos) << log.lines[0];

    // 255 code units still fit; so do 127 two-unit characters (254).
    std::string emoji;
    // Counted in UTF-16 units these take 254, though in UTF-8 they are 508 bytes; a limit on bytes
    // would refuse them.
    for (int i = 0; i < 127; ++i) emoji += "\U0001F600";
    EncryptedPrefs::SetStringArray("names", {std::string(255, 'a'), emoji});
    EXPECT_EQ(EncryptedPrefs::GetStringArray("names"), (std::vector<std::string>{std::string(255, 'a'), emoji}));
}

TEST(EncryptedPrefsTest, FloatsTagTheShortestTextThatReadsBack) {
    StorageWorld w;
    EXPECT_EQ(EncryptedPrefs::FloatText(0.1f), "0.1");
    EXPECT_EQ(EncryptedPrefs::FloatText(-3.0f), "-3");
    EXPECT_EQ(EncryptedPrefs::FloatText(1e10f), "1e+10");
    EncryptedPrefs::SetFloat("volume", 0.1f);
    // Reading recomputes the tag from the stored float, so its text must come out the same each
    // time; a mismatch would give 9.
    EXPECT_EQ(EncryptedPrefs::GetFloat("volume", 9.0f), 0.1f);
}

TEST(EncryptedPrefsTest, TheDeviceIdentifierIsMadeOnceKeptUnderK7AndGoesWithDeleteAll) {
    engine::MemoryKeyValueStore store;
    std::string first;
    {
        // Each block with its own World plays one launch of the app over the same store, which
        // outlives them all. SetStore has to be called again in every new World.
        engine::World world;
        EncryptedPrefs::SetStore(&store);
        EncryptedPrefs::SetInt("coin", 12);
        first = store.GetString("_K7_");
        EXPECT_TRUE(IsLowerHex32(first)) << first;
        EXPECT_EQ(EncryptedPrefs::udi(), first);
        EXPECT_FALSE(store.HasKey("_K7__dbl_k7"));  // a plain entry, no tag
    }
    {
        engine::World relaunch;
        EncryptedPrefs::SetStore(&store);
        // Reading 12 needs the identifier used at the time of writing, so it must come from the
        // store rather than be made anew.
        EXPECT_EQ(EncryptedPrefs::GetInt("coin"), 12);
        EXPECT_EQ(store.GetString("_K7_"), first);

        EncryptedPrefs::DeleteAll();
        EXPECT_FALSE(store.HasKey("_K7_"));
        EXPECT_FALSE(store.HasKey("coin"));
        // What is written after the clear is tagged with the identifier the store now keeps.
        EncryptedPrefs::SetInt("coin", 3);
        EXPECT_TRUE(IsLowerHex32(store.GetString("_K7_")));
        // The old identifier must not linger in memory: a tag made with it would fail after the
        // next launch, when only the stored one is known.
        EXPECT_NE(store.GetString("_K7_"), first);
    }
    {
        engine::World relaunch;
        EncryptedPrefs::SetStore(&store);
        EXPECT_EQ(EncryptedPrefs::GetInt("coin"), 3);
    }
    {
        // Another device's identifier voids every tagged value.
        store.SetString("_K7_", kUdi);
        engine::World elsewhere;
        EncryptedPrefs::SetStore(&store);
        EXPECT_EQ(EncryptedPrefs::GetInt("coin", -1), -1);
    }
}

TEST(EncryptedPrefsTest, AValueAndItsTagJoinAnOpenTransaction) {
    StorageWorld w;
    {
        // Leaving the scope without a commit undoes both entries. SetInt inside it must not commit
        // on its own, or the value would survive the end of the scope.
        engine::KeyValueStore::Transaction transaction(w.store);
        EncryptedPrefs::SetInt("coin", 40);
        EXPECT_EQ(EncryptedPrefs::GetInt("coin"), 40);  // seen inside
    }  // not committed
    EXPECT_FALSE(w.store.HasKey("coin"));
    EXPECT_FALSE(w.store.HasKey("coin_dbl_k7"));
}

TEST(EncryptedPrefsTest, WithoutAStoreEveryOperationRefuses) {
    // SetStore is not called in this world: reads and writes alike throw rather than give a
    // default, so a forgotten setup cannot pass for missing data.
    engine::World world;
    EXPECT_FALSE(EncryptedPrefs::HasStore());
    EXPECT_THROW(EncryptedPrefs::GetInt("coin"), std::logic_error);
    EXPECT_THROW(EncryptedPrefs::SetString("coin", "1"), std::logic_error);
}

}  // namespace
