// ConvertUtil's digests, web-safe Base64 and block cipher against known answers; JsonHelper's {"items":[...]} form.
#include "storage/convert_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/constants.h"
#include "storage/json_helper.h"

namespace {

// Calls ConvertUtil and JsonHelper directly and compares their results with literal answers; no
// store or world is set up, so the tests share no state and can run in any order. FromHex turns
// pairs of hex digits into raw bytes, "2b7e" into the two bytes 2b 7e, so that the cipher test can
// state its key and block in hex. StageEntry, with its to_json and from_json, serves as a caller's
// own type in the JSON round trip.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

TEST(ConvertUtilTest, Md5GivesThirtyTwoLowercaseDigitsOfKnownDigests) {
    const struct {
        std::string text;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},  // many reads of a stream
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.text);
        const std::string fromText = ConvertUtil::MD5(c.text);
        // The message is cut to 50 characters so that a failure of the million-letter case stays
        // readable.
        EXPECT_EQ(fromText, c.md5) << c.text.substr(0, 50);
        EXPECT_EQ(ConvertUtil::MD5(stream), fromText);
        EXPECT_EQ(ConvertUtil::MD5Sum(c.text), fromText);
    }
    // UTF-8 bytes of the text: "sushi" in Japanese.
    EXPECT_EQ(ConvertUtil::MD5("\u5bff\u53f8"), ConvertUtil::MD5(std::string("\xe5\xaf\xbf\xe5\x8f\xb8")));
}

TEST(ConvertUtilTest, WebSafeBase64ReplacesPlusSlashAndTheFill) {
    // The three bytes split into the six-bit values 62, 63, 62, 63, the two whose standard Base64
    // characters are not web-safe.
    EXPECT_EQ(ConvertUtil::StringToWebSafeBase64("\xfb\xff\xbf"), "-_-_");  // "+/+/"
    EXPECT_EQ(ConvertUtil::StringToWebSafeBase64("\xfb\xef"), "--8,");      // "++8="
    // Eleven bytes leave a last group of two, hence one comma; the underscore comes from the group
    // "ts?", whose last six bits are 63.
    EXPECT_EQ(ConvertUtil::StringToWebSafeBase64("subjects?_d"), "c3ViamVjdHM_X2Q,");
    EXPECT_EQ(ConvertUtil::Base64ToWebSafeBase64("a+b/c=="), "a-b_c,,");
    EXPECT_EQ(ConvertUtil::JsonToBase64({{"coin", 5}, {"name", "ebi"}}),
              ConvertUtil::StringToWebSafeBase64(R"({"coin":5,"name":"ebi"})"));
}

TEST(ConvertUtilTest, TheCipherIsRijndaelWithA256BitBlock) {
    // The cipher's published answer for a 128-bit key and a 256-bit block.
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    // Exactly 32 bytes, one whole block, so no fill enters the answer. AES itself has a 128-bit
    // block and would give another result.
    const std::string plain = FromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    const std::string cipher = ConvertUtil::Encode(plain, key);
    EXPECT_EQ(cipher, "fRVHkHa2mkb_s7O-rpetgxP2IvZ_7bSH3p8Gue2cjxk,");
    EXPECT_EQ(ConvertUtil::Decode(cipher, key), plain);
}

TEST(ConvertUtilTest, EncodeFillsWithZerosToWholeBlocksAndDecodeKeepsTheFill) {
    EXPECT_EQ(Marlo::Constants::ENC_SALT.size(), 16u);
    const std::string text = "coins: 120, \u5bff\u53f8";
    const std::string encoded = ConvertUtil::Encode(text);
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
    const std::string decoded = ConvertUtil::Decode(encoded);
    // The text is 18 bytes long in UTF-8, so 14 zeros complete the block. The size is asserted
    // because the second substr below throws if fewer than 18 bytes came back.
    ASSERT_EQ(decoded.size(), 32u);
    EXPECT_EQ(decoded.substr(0, text.size()), text);
    EXPECT_EQ(decoded.substr(text.size()), std::string(32 - text.size(), '\0'));
    EXPECT_EQ(ConvertUtil::Encode(""), "");
    EXPECT_NE(ConvertUtil::Encode(text), ConvertUtil::Encode(text, "another 16 bytes"));
}

TEST(ConvertUtilTest, DecodeNamesWhatIsWrongWithTextThatIsNoCipherText) {
    EXPECT_THROW(ConvertUtil::Decode("not base64!"), std::invalid_argument);
    // Valid Base64 this time, but 17 bytes are not a whole number of 32-byte blocks.
    EXPECT_THROW(ConvertUtil::Decode(ConvertUtil::StringToWebSafeBase64("seventeen bytes!!")), std::invalid_argument);
    EXPECT_THROW(ConvertUtil::Encode("x", "short key"), std::invalid_argument);
}

struct StageEntry {
    std::string key;
    std::string data;
    bool operator==(const StageEntry&) const = default;
};
// nlohmann finds this pair by argument-dependent lookup, so both must stay in StageEntry's
// namespace. Its objects keep their keys sorted, which is why "data" precedes "key" in the
// expected text.
void to_json(nlohmann::json& j, const StageEntry& e) { j = {{"key", e.key}, {"data", e.data}}; }
void from_json(const nlohmann::json& j, StageEntry& e) {
    j.at("key").get_to(e.key);
    j.at("data").get_to(e.data);
}

TEST(JsonHelperTest, ArraysTravelAsTheirItemsField) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{1, 2, 3}), R"({"items":[1,2,3]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), R"({"items":[]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{7}, true), "{\n    \"items\": [\n        7\n    ]\n}");

    const std::vector<StageEntry> stages = {{"0_1", "1|0|3|12|1"}, {"101_2", "0|0|0|0|0"}};
    const std::string text = JsonHelper::ToJson(stages);
    EXPECT_EQ(text, R"({"items":[{"data":"1|0|3|12|1","key":"0_1"},{"data":"0|0|0|0|0","key":"101_2"}]})");
    EXPECT_EQ(JsonHelper::FromJson<StageEntry>(text), stages);
    EXPECT_EQ(JsonHelper::FromJson<int>(R"({"items":[4,5]})"), (std::vector<int>{4, 5}));
    // A missing items field reads as an empty list, while one of the wrong type throws, as the
    // next test shows.
    EXPECT_TRUE(JsonHelper::FromJson<int>("{}").empty());
}

TEST(JsonHelperTest, TextOfAnotherShapeIsRefusedWithItsReason) {
    for (const char* bad : {"", "{", "[1,2]", R"({"items":3})", R"({"items":["a"]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(JsonHelper::FromJson<int>(bad), std::invalid_argument);
    }
}

}  // namespace
