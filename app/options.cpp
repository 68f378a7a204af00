// Reading makijam's options, each checked with a message that names it.
#include "app/options.h"

#include <charconv>
#include <cstdio>

#include "catalogue/game_mode_control.h"
#include "engine/localization.h"
#include "kit/enum_util.h"

const char* const kUsage = R"(usage: makijam [options]
       makijam --headless --script FILE [options]

Maki Jam: slide the sushi out through the exit. Without --headless a portrait window opens.

  --headless          no window: run a script on a virtual clock, as fast as possible
  --script FILE       the script (one command per line; see README.md)
  --data-dir DIR      where progress is saved (default $XDG_DATA_HOME/makijam)
  --assets DIR        the packaged assets (default: the assets folder next to the program)
  --lang CODE         interface language: en ko ja zh-cn zh-tw th vi ru es fr de pt
  --seed N            seed of the random generator (default 1)
  --date ISO-8601     the device clock starts there, e.g. 2026-12-23T09:00:00Z
  --no-network        behave as if the internet were unreachable: the clock stays on device time
  --ntp HOST[:PORT]   ask only this time server (headless runs ask none without it)
  --play PACK STAGE   play stage number STAGE of PACK at once, e.g. --play beginner 5
  --trace             with the window: a JSON line on standard output each time what it shows
                      has settled (the screen, the popup, where each button is)
  --help              this text
)";

namespace {

// Exactly n decimal digits at at: no sign, no blank.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    for (std::size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    const auto [end, error] = std::from_chars(s.data() + at, s.data() + at + n, out);
    return error == std::errc{} && end == s.data() + at + n;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseIsoDate(const std::string& s) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!Digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' || !Digits(s, 8, 2, d))
        return std::nullopt;
    std::size_t at = 10;
    if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
        if (!Digits(s, at + 1, 2, h) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, mi)) return std::nullopt;
        at += 6;
        if (at < s.size() && s[at] == ':') {
            if (!Digits(s, at + 1, 2, sec)) return std::nullopt;
            at += 3;
        }
    }
    minutes offset{0};
    if (at < s.size() && s[at] == 'Z') {
        ++at;
    } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        int oh = 0, om = 0;
        if (!Digits(s, at + 1, 2, oh) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offset = minutes((s[at] == '-' ? -1 : 1) * (oh * 60 + om));
        at += 6;
    }
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // The system clock counts nanoseconds: it holds the years 1678 to 2261, so a device
    // date is taken from 1970 (its epoch) to 2199.
    if (at != s.size() || !ymd.ok() || y < 1970 || y > 2199 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return sys_days(ymd) + hours(h) + minutes(mi) + seconds(sec) - offset;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--no-network") o.noNetwork = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--script") o.script = value();
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--assets") o.assetsDir = value();
        else if (a == "--lang") {
            o.language = value();
            if (!engine::Localization::IsKnownLanguage(*o.language))
                throw OptionError("--lang " + *o.language + " is not a language of the game (en ko ja zh-cn zh-tw th vi ru es fr de pt)");
        } else if (a == "--seed") {
            const std::string& v = value();
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (error != std::errc{} || end != v.data() + v.size()) throw OptionError("--seed wants a whole number, not \"" + v + "\"");
        } else if (a == "--ntp") {
            const std::string& v = value();
            const std::size_t colon = v.rfind(':');
            o.ntpHost = v.substr(0, colon);
            if (colon != std::string::npos) {
                const std::string port = v.substr(colon + 1);
                unsigned number = 0;
                const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
                if (error != std::errc{} || end != port.data() + port.size() || number == 0 || number > 65535)
                    throw OptionError("--ntp wants HOST or HOST:PORT with a port from 1 to 65535, not \"" + v + "\"");
                o.ntpPort = static_cast<std::uint16_t>(number);
            }
            if (o.ntpHost->empty()) throw OptionError("--ntp wants a host name, not \"" + v + "\"");
        } else if (a == "--date") {
            const std::string& v = value();
            o.date = ParseIsoDate(v);
            if (!o.date) throw OptionError("--date wants an ISO-8601 date such as 2026-12-23T09:00:00Z, not \"" + v + "\"");
        } else if (a == "--play") {
            const std::string pack = value();
            const std::string stage = value();
            for (const ModeType m : Marlo::EnumUtil::GetAllStageType())
                if (GameModeControl::ModeTypeName(m) == pack) o.playPack = m;
            if (!o.playPack) throw OptionError("--play " + pack + " is not a pack (beginner, advanced, master, super, ultimate, paris ... hard_018)");
            const auto [end, error] = std::from_chars(stage.data(), stage.data() + stage.size(), o.playStage);
            if (error != std::errc{} || end != stage.data() + stage.size() || o.playStage < 1)
                throw OptionError("--play wants a stage number from 1, not \"" + stage + "\"");
        } else {
            throw OptionError("unknown option " + a);
        }
    }
    if (o.headless && o.script.empty()) throw OptionError("--headless needs --script FILE");
    if (!o.headless && !o.script.empty()) throw OptionError("--script runs only with --headless");
    if (o.headless && o.trace) throw OptionError("--trace reports the window; a headless script has dump and expect-* for that");
    return o;
}
