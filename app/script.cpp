// Reading headless scripts line by line, with a clear error for the first line that is wrong.
#include "app/script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Turns script text into checked commands, so that one bad line stops the whole script before any
// command is handed back. ParseScript cuts the text into lines and passes those with content to
// ParseLine, which looks up the first word in the Commands table. The table entry decides how many
// numbers to read and whether a text follows, and a switch then checks the ranges for that kind.
// Errors in a line leave through Fail as a ScriptError with the line number. ReadScriptFile only
// fetches the text and knows nothing of the syntax.
struct Syntax {
    ScriptCommand::Kind kind;
    int numbers;       // how many numbers come first
    bool text;         // then the rest of the line as a text
    const char* usage;
};

const std::map<std::string, Syntax, std::less<>>& Commands() {
    using K = ScriptCommand::Kind;
    // Built once, on the first call. The transparent std::less<> lets ParseLine search with a
    // string_view without making a string.
    static const std::map<std::string, Syntax, std::less<>> commands = {
        {"wait", {K::Wait, 1, false, "wait SECONDS"}},
        {"frames", {K::Frames, 1, false, "frames N"}},
        {"tap", {K::Tap, 2, false, "tap X Y"}},
        {"drag", {K::Drag, 5, false, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"fling", {K::Fling, 5, false, "fling X1 Y1 X2 Y2 SECONDS"}},
        {"hold", {K::Hold, 5, false, "hold X1 Y1 X2 Y2 SECONDS"}},
        {"release", {K::Release, 0, false, "release"}},
        {"tap-object", {K::TapObject, 0, true, "tap-object NAME"}},
        {"key", {K::Key, 0, true, "key back"}},
        {"shot", {K::Shot, 0, true, "shot FILE.png"}},
        {"dump", {K::Dump, 0, true, "dump FILE.json"}},
        {"expect-scene", {K::ExpectScene, 0, true, "expect-scene NAME"}},
        {"expect-popup", {K::ExpectPopup, 0, true, "expect-popup NAME (or none)"}},
        {"expect-text", {K::ExpectText, 0, true, "expect-text TEXT"}},
        {"expect-pref", {K::ExpectPref, 0, true, "expect-pref KEY VALUE"}},
        {"move-block", {K::MoveBlock, 3, false, "move-block INDEX ROW COL"}},
        {"play-solution", {K::PlaySolution, 0, false, "play-solution"}},
        {"background", {K::Background, 0, false, "background"}},
        {"foreground", {K::Foreground, 0, false, "foreground"}},
    };
    return commands;
}

// Dropping '\r' as well lets a script with Windows line ends parse like any other.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next word of rest, which loses it and the blanks after it.
std::string_view Word(std::string_view& rest) {
    rest = Trim(rest);
    // With no blank left, end is npos and the word is all of rest. An empty rest gives an empty
    // word, which ParseLine takes as a missing number.
    const std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
    return word;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

[[noreturn]] void Fail(int line, const std::string& why) {
    throw ScriptError("line " + std::to_string(line) + ": " + why);
}

ScriptCommand ParseLine(int line, std::string_view rest) {
    // ParseScript has already removed the comment and outer blanks, so only the command itself
    // counts towards the limit.
    if (rest.size() > kMaxLineLength)
        Fail(line, "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
    const std::string_view name = Word(rest);
    const auto it = Commands().find(name);
    if (it == Commands().end()) Fail(line, "unknown command " + QuoteForMessage(name));
    const Syntax& syntax = it->second;
    auto wrong = [&](const std::string& what) { Fail(line, what + "; write " + syntax.usage); };

    ScriptCommand c{syntax.kind, line, {}, {}, {}};
    std::vector<std::string_view> words;  // the numbers as written, for messages
    for (int k = 0; k < syntax.numbers; ++k) {
        const std::string_view word = Word(rest);
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // Tested before the parse error, so that a missing number is not reported as "" is not a
        // number.
        if (word.empty()) wrong("too few numbers");
        // The whole word must be used up, which rejects "12px", and from_chars also accepts "inf"
        // and "nan", which the last test rejects.
        if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
            wrong(QuoteForMessage(word) + " is not a number");
        c.numbers.push_back(value);
        words.push_back(word);
    }
    if (syntax.text) {
        // Word has already trimmed rest, while blanks inside the text stay as written.
        c.text = std::string(rest);
        if (c.text.empty()) wrong("it needs a text");
    } else if (!rest.empty()) {
        wrong("unexpected " + QuoteForMessage(rest));
    }

    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            if (c.numbers[0] < 0) wrong("a wait cannot be negative");
            if (c.numbers[0] > kMaxWaitSeconds) wrong("a wait is at most 86400 seconds (a day)");
            break;
        case K::Frames:
            if (c.numbers[0] < 0 || c.numbers[0] != std::floor(c.numbers[0])) wrong("frames are a whole number, 0 or more");
            if (c.numbers[0] > kMaxFrames) wrong("frames are at most 5184000 (a day)");
            break;
        case K::Drag:
        case K::Fling:
        case K::Hold:
            // Index 4 is the duration, after the two points. The case then falls through so that
            // both points get the same screen check as a tap.
            if (c.numbers[4] <= 0) wrong("the movement needs a duration above 0 seconds");
            if (c.numbers[4] > kMaxMoveSeconds) wrong("a movement lasts at most 60 seconds");
            [[fallthrough]];
        case K::Tap:
            // Takes the numbers in pairs. With five numbers k is 0 and then 2; at 4 the test 5 < 5
            // fails, so the duration is never checked as a coordinate. The edges 1080 and 1920
            // themselves are accepted.
            for (std::size_t k = 0; k + 1 < c.numbers.size(); k += 2)
                if (c.numbers[k] < 0 || c.numbers[k] > kScreenWidth || c.numbers[k + 1] < 0 || c.numbers[k + 1] > kScreenHeight)
                    Fail(line, "point (" + std::string(words[k].substr(0, 24)) + ", " + std::string(words[k + 1].substr(0, 24)) +
                                   ") lies outside the 1080 x 1920 screen");
            break;
        case K::MoveBlock:
            // Runs over all three numbers first, so the checks below only need upper bounds.
            for (double n : c.numbers)
                if (n < 0 || n != std::floor(n)) wrong("the index, row and column are whole numbers, 0 or more");
            if (c.numbers[0] > kMaxBlockIndex) wrong("a board has blocks 0 to 35 at most");
            if (c.numbers[1] > 5 || c.numbers[2] > 5) wrong("rows and columns run from 0 to 5 (column 5 is the exit)");
            break;
        case K::Key:
            if (c.text != "back") wrong("the only key is back");
            break;
        case K::Shot:
            if (!EndsWith(c.text, ".png")) wrong("a screenshot is a .png file");
            break;
        case K::Dump:
            if (!EndsWith(c.text, ".json")) wrong("a dump is a .json file");
            break;
        case K::ExpectPref: {
            // This view and key both point into c.text, so c.value is copied before c.text is
            // replaced. For "expect-pref coins 12 34" the key is "coins" and the value "12 34".
            std::string_view words = c.text;
            const std::string_view key = Word(words);
            if (words.empty()) wrong("it needs a key and a value");
            c.value = std::string(words);
            c.text = std::string(key);
            break;
        }
        default:
            break;
    }
    return c;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text) {
    std::vector<ScriptCommand> commands;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counts blank and comment lines too, so that the numbers in messages match the file.
        ++line;
        // Cuts at the first '#' wherever it stands, so no command's text can contain one.
        if (const std::size_t hash = row.find('#'); hash != std::string_view::npos) row = row.substr(0, hash);
        row = Trim(row);
        if (!row.empty()) commands.push_back(ParseLine(line, row));
    }
    return commands;
}

std::string ReadScriptFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The overload with an error code does not throw, so a missing file reaches the check below
    // and gets a ScriptError.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) throw ScriptError("cannot read the script: there is no such file");
    // Checked before opening, because on some platforms a folder opens as a stream and fails only
    // when read.
    if (fs::is_directory(status)) throw ScriptError("cannot read the script: it is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(std::string("cannot read the script: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // Tests bad() and not fail(): copying an empty file inserts no characters and sets only the
    // fail bit on text, and an empty script is valid.
    if (in.bad() || text.bad()) throw ScriptError("cannot read the script: a read failed");
    return text.str();
}

std::string QuoteForMessage(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
    // Here the text has more than 40 bytes, so text[40] exists. If a three-byte character fills
    // bytes 39 to 41, text[40] is its middle and the cut moves back to 39.
    std::size_t cut = kShown;
    // Never end inside a UTF-8 sequence: back up to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}
