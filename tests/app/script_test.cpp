// Headless scripts: what each line means, and the message for each kind of wrong line.
#include <gtest/gtest.h>

#include "app/script.h"

namespace {

using K = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    const auto commands = ParseScript(
        "# a walk through the title\n"
        "\n"
        "wait 2.5\n"
        "frames 3   # three more\n"
        "tap 540 960\n"
        "drag 100 200 300 200 0.25\n"
        "fling 100 200 900 200 0.1\r\n"
        "tap-object btnStartPlay\n"
        "key back\n"
        "shot out/title.png\n"
        "dump out/tree.json\n"
        "expect-scene Title\n"
        "expect-popup none\n"
        "expect-text Tap to start\n"
        "expect-pref Coin 120 \n");
    ASSERT_EQ(commands.size(), 13u);
    const K kinds[] = {K::Wait, K::Frames, K::Tap, K::Drag, K::Fling, K::TapObject, K::Key,
                       K::Shot, K::Dump, K::ExpectScene, K::ExpectPopup, K::ExpectText, K::ExpectPref};
    for (std::size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].kind, kinds[i]) << i;
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_DOUBLE_EQ(commands[0].numbers[0], 2.5);
    EXPECT_EQ(commands[3].numbers, (std::vector<double>{100, 200, 300, 200, 0.25}));
    EXPECT_EQ(commands[5].text, "btnStartPlay");
    EXPECT_EQ(commands[11].text, "Tap to start");
    EXPECT_EQ(commands[12].text, "Coin");
    EXPECT_EQ(commands[12].value, "120");
}

TEST(Script, NamesTheLineAndTheFault) {
    const std::pair<std::string, const char*> cases[] = {
        {"jump 3", "line 1: unknown command \"jump\""},
        {"wait", "line 1: too few numbers; write wait SECONDS"},
        {"wait soon", "line 1: \"soon\" is not a number; write wait SECONDS"},
        {"wait -1", "line 1: a wait cannot be negative"},
        {"frames 2.5", "line 1: frames are a whole number"},
        {"tap 540 960 1", "line 1: unexpected \"1\"; write tap X Y"},
        {"tap 1200 10", "line 1: point (1200, 10) lies outside the 1080 x 1920 screen"},
        {"drag 0 0 10 10 0", "line 1: the movement needs a duration above 0 seconds"},
        {"key home", "line 1: the only key is back"},
        {"shot title.bmp", "line 1: a screenshot is a .png file"},
        {"dump tree.txt", "line 1: a dump is a .json file"},
        {"tap-object", "line 1: it needs a text; write tap-object NAME"},
        {"expect-pref Coin", "line 1: it needs a key and a value"},
        {"wait 1\n\n# fine so far\nwait nan", "line 4: \"nan\" is not a number"},
        // Every number has a range that the frames, the finger and the board can hold.
        {"wait 86400.01", "line 1: a wait is at most 86400 seconds (a day)"},
        {"frames 5184001", "line 1: frames are at most 5184000 (a day)"},
        {"tap 1e308 5", "line 1: point (1e308, 5) lies outside the 1080 x 1920 screen"},
        {"hold 0 0 5000 0 1", "line 1: point (5000, 0) lies outside the 1080 x 1920 screen"},
        {"hold 0 0 10 10 0", "line 1: the movement needs a duration above 0 seconds"},
        {"fling 0 0 10 10 1e9", "line 1: a movement lasts at most 60 seconds"},
        {"move-block 1e300 0 0", "line 1: a board has blocks 0 to 35 at most"},
        {"tap " + std::string(300, '9') + " 5", "line 1: point (999999999999999999999999, 5) lies outside"},
    };
    for (const auto& [script, message] : cases) {
        try {
            ParseScript(script);
            ADD_FAILURE() << script << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST(Script, TheLongestAcceptedAskIsADayAndAMinute) {
    const auto commands = ParseScript("wait 86400\nframes 5184000\ndrag 0 0 1080 1920 60\nmove-block 35 5 5\n");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[1].numbers[0], kMaxFrames);
}

// A message quotes only the start of what was written, however long the line.
TEST(Script, MessagesQuoteAShortPrefixOfALongLine) {
    const std::string cases[] = {
        std::string(4000, 'j') + " 3",
        "wait " + std::string(4000, '7') + "x",
        "release " + std::string(4000, 'r'),
        "tap-object " + std::string(5 << 20, 'o'),
        "wait 1 " + std::string(50, '\xe3'),
    };
    for (const std::string& script : cases) {
        try {
            ParseScript(script);
            ADD_FAILURE() << script.substr(0, 40) << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_LT(std::string(e.what()).size(), 140u) << e.what();
        }
    }
    EXPECT_EQ(QuoteForMessage("short"), "\"short\"");
    // The cut never splits a character: "\xc3\xa9" is one.
    EXPECT_EQ(QuoteForMessage(std::string(39, 'a') + "\xc3\xa9" + "tail"), "\"" + std::string(39, 'a') + "...\"");
}

}  // namespace
