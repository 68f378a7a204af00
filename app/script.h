// Headless scripts: the lines a test or a developer writes to drive the game without a window.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One line of a script, checked. Coordinates are on the logical 1080 x 1920 screen.
struct ScriptCommand {
    enum class Kind {
        Wait,          // wait SECONDS
        Frames,        // frames N
        Tap,           // tap X Y
        Drag,          // drag X1 Y1 X2 Y2 SECONDS
        Fling,         // fling X1 Y1 X2 Y2 SECONDS
        Hold,          // hold X1 Y1 X2 Y2 SECONDS
        Release,       // release
        TapObject,     // tap-object NAME
        Key,           // key back
        Shot,          // shot FILE.png
        Dump,          // dump FILE.json
        ExpectScene,   // expect-scene NAME
        ExpectPopup,   // expect-popup NAME, or none
        ExpectText,    // expect-text TEXT
        ExpectPref,    // expect-pref KEY VALUE
        MoveBlock,     // move-block INDEX ROW COL
        PlaySolution,  // play-solution
        Background,    // background
        Foreground,    // foreground
    };
    Kind kind;
    int line = 0;                 // 1-based, for messages
    std::vector<double> numbers;  // in the order written
    std::string text;             // a name, a file, a key or a text
    std::string value;            // expect-pref's value

    std::string Where() const { return "line " + std::to_string(line); }
};

// A script that cannot run: the message names the line and what is wrong.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr double kScreenWidth = 1080, kScreenHeight = 1920;
// The longest a script may ask for at once: a wait or a run of frames of a day's virtual
// time, a finger movement of a minute. Longer is a typing mistake, not a test.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
constexpr double kMaxFrames = kMaxWaitSeconds * 60;
constexpr double kMaxMoveSeconds = 60;
// A board has fewer blocks than cells.
constexpr double kMaxBlockIndex = 35;
// No command needs a longer line (a file name is at most this long).
constexpr std::size_t kMaxLineLength = 4096;

// Reads a whole script; "#" starts a comment, blank lines are skipped. Throws ScriptError
// on the first bad line.
std::vector<ScriptCommand> ParseScript(std::string_view text);

// The text of the script file at path. Throws ScriptError when it is not a file that can be
// read (missing, a folder, unreadable), saying which; the message leaves the path to the caller.
std::string ReadScriptFile(const std::string& path);

// text in double quotes for a message, cut to its first few dozen characters ("..." marks
// the cut), so that a message stays one short line whatever the script holds.
std::string QuoteForMessage(std::string_view text);
