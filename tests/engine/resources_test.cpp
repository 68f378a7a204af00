// Packaged files by relative path, and the application's reachability, addresses and quit request.
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/application.h"
#include "support/folder_test.h"

namespace {

using ResourcesTest = FolderTest;

}  // namespace

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Locale.
// Failed comparisons then print zh_TW, or th_ when the country is empty.
void PrintTo(const Locale& locale, std::ostream* out) { *out << locale.language << "_" << locale.country; }
}  // namespace engine

namespace {

TEST_F(ResourcesTest, AFileIsReadByItsPathInsideTheAssetsFolder) {
    // The explicit length keeps the bytes after the NUL; without it the string would end after
    // RIFF, and the test would miss a loader that cuts binary data short.
    const std::string bytes("RIFF\0\x01\xff", 7);
    WriteFileBytes(Assets() / "sounds" / "SFX_Move.wav", bytes);
    EXPECT_EQ(engine::LoadAsset("sounds/SFX_Move.wav"), bytes);
    EXPECT_EQ(engine::AssetLocation("sounds/SFX_Move.wav"), (Assets() / "sounds/SFX_Move.wav").string());
    // The same folder behind a file:// address, with an escaped space.
    WriteFileBytes(Root() / "my assets" / "a.txt", "text");
    // Replaces the folder for the loads that follow. The %20 has to be decoded to reach the folder
    // whose name holds a real space.
    engine::SetAssetsFolder("file://" + Root().string() + "/my%20assets");
    EXPECT_EQ(engine::LoadAssetText("a.txt"), "text");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResourcesTest, BadPathsAndMissingFilesAreClearErrors) {
    // The file really exists, so the refusal of its absolute path cannot be put down to a missing
    // file.
    WriteFileBytes(Root() / "secret", "s");
    std::filesystem::create_directories(Assets() / "folder");
    // Each path is paired with its exact message. The entry with a NUL gives its length of 3 in
    // both columns, or path and message would both be cut to one letter.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"", "the asset path is empty"},
        {"../secret", "the asset path \"../secret\" leaves the assets folder"},
        {"sounds/../../secret", "the asset path \"sounds/../../secret\" leaves the assets folder"},
        {(Root() / "secret").string(), "the asset path \"" + (Root() / "secret").string() +
                                           "\" is absolute; it must be relative to the assets folder"},
        {std::string("a\0b", 3), "the asset path \"" + std::string("a\0b", 3) + "\" holds a NUL byte"},
        {"missing.txt", (Assets() / "missing.txt").string() + " does not exist"},
        {"folder", (Assets() / "folder").string() + " is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(engine::LoadAsset(c.path, &error), std::nullopt);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(errors.empty());  // told to the caller, not logged
    EXPECT_EQ(engine::LoadAsset("missing.txt"), std::nullopt);
    // Without an error pointer the same failure goes to the log, with a prefix naming the
    // requested path. Comparing the whole list also shows that it is logged once.
    EXPECT_EQ(errors, std::vector<std::string>{"Resources: cannot load missing.txt: " +
                                               (Assets() / "missing.txt").string() + " does not exist"});

    engine::SetAssetsFolder("jar:file:///game.apk!/assets");
    std::string error;
    EXPECT_EQ(engine::LoadAsset("a.txt", &error), std::nullopt);
    // The message carries the folder and the relative path already joined, so a reader sees the
    // full location that was refused.
    EXPECT_EQ(error, "jar:file:///game.apk!/assets/a.txt cannot be read: only file:// locations can be read here");
}

TEST_F(ResourcesTest, TextMustBeUtf8AndLosesItsByteOrderMark) {
    WriteFileBytes(Assets() / "bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(engine::LoadAssetText("bom.txt"), "hello");
    // The expected offset is that of the first byte of the faulty sequence, and npos means the
    // text is valid. In the last case "cut " fills bytes 0 to 3, so the unfinished character is
    // reported at 4, where it starts, not at the end of the text.
    const struct {
        std::string bytes;
        std::size_t bad;
    } cases[] = {
        {"ok \xE5\xAF\xBF\xE5\x8F\xB8", std::string::npos},
        {"\xF0\x9F\x8D\xA3", std::string::npos},
        {"ab\xFF", 2},
        {"\xC0\xAF", 0},          // overlong
        {"x\xED\xA0\x80", 1},     // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"cut \xE5\xAF", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::FirstInvalidUtf8(c.bytes), c.bad) << c.bytes;
    // The literal is split because a hex escape takes in every hex digit after it, and a and b are
    // hex digits.
    WriteFileBytes(Assets() / "bad.txt", "\xEF\xBB\xBF" "ab\xFF");
    std::string error;
    EXPECT_EQ(engine::LoadAssetText("bad.txt", &error), std::nullopt);
    // The offset counts from the start of the file, byte order mark included: 3 bytes of mark plus
    // 2 letters gives 5.
    EXPECT_EQ(error, "not UTF-8 text: bad byte at offset 5");
}

TEST_F(ResourcesTest, TheApplicationRecordsAddressesReachabilityAndTheQuitRequest) {
    engine::Application application;
    EXPECT_TRUE(application.IsNetworkReachable());
    application.SetNetworkReachable(false);
    EXPECT_FALSE(application.IsNetworkReachable());
    application.SetNetworkReachable(true);
    EXPECT_TRUE(application.IsNetworkReachable());

    EXPECT_TRUE(application.OpenURL("market://details?id=com.example.makijam"));
    EXPECT_EQ(application.LastOpenedURL(), "market://details?id=com.example.makijam");
    EXPECT_TRUE(application.OpenURL("https://example.com/page?q=1"));
    const struct {
        const char* address;
        const char* problem;
    } refused[] = {
        {"", "the address is empty"},
        {"--help", "the address \"--help\" does not start with a scheme such as https:"},
        {"/etc/passwd", "the address \"/etc/passwd\" does not start with a scheme such as https:"},
        {"1http://x", "the address \"1http://x\" does not start with a scheme such as https:"},
        {"https://a b", "the address \"https://a b\" holds a space or a control character"},
        {"https://a\nb", "the address \"https://a\nb\" holds a space or a control character"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(application.OpenURL(c.address)) << c.address;
        // Reading the newest entry here and the total after the loop together shows that each
        // refusal logs exactly one error.
        EXPECT_EQ(errors.back(), std::string("Application.OpenURL: ") + c.problem);
    }
    EXPECT_EQ(errors.size(), std::size(refused));
    // A refused address leaves the last opened one in place.
    EXPECT_EQ(application.LastOpenedURL(), "https://example.com/page?q=1");

    EXPECT_FALSE(application.QuitRequested());
    application.RequestQuit();
    EXPECT_TRUE(application.QuitRequested());
}

TEST_F(ResourcesTest, TheDeviceLocaleComesFromTheSystemUnlessSet) {
    // Copies the value, since the pointer from getenv may go stale once the environment changes.
    // An empty optional marks a variable that was not set, which differs from one set to an empty
    // string.
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Both are saved before the first setenv, so that the end of the test can put them back.
    const std::optional<std::string> lang = keep("LANG"), language = keep("LANGUAGE");
    setenv("LANG", "zh_TW.UTF-8", 1);
    // Removed so that LANG alone decides the next two answers, whatever the machine running the
    // test has set.
    unsetenv("LANGUAGE");
    engine::Application application;
    EXPECT_EQ(application.DeviceLocale(), (engine::Locale{"zh", "TW"}));
    setenv("LANG", "ko_KR.UTF-8", 1);  // read afresh on every call
    EXPECT_EQ(application.DeviceLocale(), (engine::Locale{"ko", "KR"}));
    unsetenv("LANG");
    // LANGUAGE may list several choices separated by colons; the first one, pt_BR, is expected.
    setenv("LANGUAGE", "pt_BR:en", 1);
    EXPECT_EQ(application.DeviceLocale(), (engine::Locale{"pt", "BR"}));
    // The environment still says pt_BR here, so the answer th shows that a locale set by hand wins
    // over the system.
    application.SetDeviceLocale(engine::Locale{"th", ""});
    EXPECT_EQ(application.DeviceLocale(), (engine::Locale{"th", ""}));
    // The environment belongs to the whole process, so later tests would inherit these values.
    // Failed EXPECT checks do not end the test, so the loop still runs after them.
    for (const auto& [name, value] : {std::pair{"LANG", lang}, std::pair{"LANGUAGE", language}}) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
}

}  // namespace
