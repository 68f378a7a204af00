// makijam-sounds run as the build runs it: every file its manifest names, in the stated format, clean and repeatable.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Outcome RunTool(const std::vector<std::string>& args) {
    static int calls = 0;
    const fs::path errFile =
        fs::path(::testing::TempDir()) / ("makijam_sounds_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".err");
    std::string command = MAKIJAM_SOUNDS;
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >/dev/null 2>'" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(errFile)};
    fs::remove(errFile);
    return run;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("makijam_sounds_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

// A reader of our own, independent of the writer: walks the RIFF chunks instead of assuming
// the 44-byte layout, so a wrong size field or a missing chunk shows up as an error.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    std::string error;
};

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

Wav ParseWav(const std::string& b) {
    Wav wav;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        wav.error = "not a RIFF WAVE file";
        return wav;
    }
    if (Le(b, 4, 4) != b.size() - 8) wav.error = "RIFF size does not match the file";
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; wav.error.empty() && at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) {
            wav.error = "chunk " + id + " runs past the end";
            break;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(Le(b, at + 8, 2));
            wav.channels = static_cast<int>(Le(b, at + 10, 2));
            wav.rate = static_cast<int>(Le(b, at + 12, 4));
            wav.bits = static_cast<int>(Le(b, at + 22, 2));
            if (Le(b, at + 16, 4) != static_cast<std::uint32_t>(wav.rate * wav.channels * wav.bits / 8) ||
                Le(b, at + 20, 2) != static_cast<std::uint32_t>(wav.channels * wav.bits / 8))
                wav.error = "byte rate or frame size disagrees with the format";
            haveFormat = true;
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)));
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (wav.error.empty() && (!haveFormat || !haveData)) wav.error = "no fmt or no data chunk";
    return wav;
}

// Every file of an entry: the sound itself, then its variants.
std::vector<std::string> FilesOf(const nlohmann::json& entry) {
    std::vector<std::string> files = {entry.at("file").get<std::string>()};
    if (entry.contains("variants"))
        for (const auto& v : entry["variants"]) files.push_back(v.get<std::string>());
    return files;
}

class SoundsTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(FreshFolder("first"));
        const Outcome run = RunTool({dir_->string()});
        ASSERT_EQ(run.status, 0) << run.err;
        manifest_ = new nlohmann::json(nlohmann::json::parse(ReadFile(*dir_ / "manifest.json")));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete manifest_;
    }
    static const nlohmann::json& Sounds() { return manifest_->at("sounds"); }
    static Wav Load(const std::string& file) { return ParseWav(ReadFile(*dir_ / file)); }

    static fs::path* dir_;
    static nlohmann::json* manifest_;
};

fs::path* SoundsTool::dir_ = nullptr;
nlohmann::json* SoundsTool::manifest_ = nullptr;

TEST_F(SoundsTool, WritesTheCommittedManifest) {
    EXPECT_EQ(ReadFile(*dir_ / "manifest.json"), ReadFile(MAKIJAM_SOUND_MANIFEST))
        << "the committed manifest is stale: run `make sounds` and commit assets/sounds/manifest.json";
}

TEST_F(SoundsTool, ManifestHoldsEverySoundTheGamePlays) {
    for (const char* name : {"SFX_Move", "SFX_Exit", "SFX_Coin", "SFX_SpinClick", "SFX_SpinReward", "SFX_UI_HintAppear",
                             "SFX_UI_HintCollect", "SFX_Clear", "SFX_Star_1", "SFX_Star_2", "SFX_Star_3", "SFX_Perfect",
                             "SFX_LevelUp", "SFX_UI_Button", "SFX_UI_PopupOpen", "SFX_UI_PopupClose", "SFX_UI_Locked"}) {
        ASSERT_TRUE(Sounds().contains(name)) << name;
        EXPECT_EQ(Sounds()[name]["category"], "SFX") << name;
    }
    for (const char* name : {"BGM_Levels", "BGM_Daily", "BGM_Hard", "BGM_Halloween", "BGM_Christmas", "BGM_City_Europe",
                             "BGM_City_Asia", "BGM_City_Sunny"}) {
        ASSERT_TRUE(Sounds().contains(name)) << name;
        EXPECT_EQ(Sounds()[name]["category"], "BGM") << name;
    }
    EXPECT_GE(FilesOf(Sounds()["SFX_Move"]).size(), 3u) << "a move needs a few variants";
    for (const auto& [name, entry] : Sounds().items())
        EXPECT_EQ(entry.at("loop").get<bool>(), entry.at("category") == "BGM") << name << ": music loops, effects do not";
}

TEST_F(SoundsTool, EveryFileIsAValidWavOfItsStatedFormatAndLength) {
    for (const auto& [name, entry] : Sounds().items()) {
        const bool music = entry.at("category") == "BGM";
        const double duration = entry.at("duration").get<double>();
        EXPECT_EQ(entry.at("sample_rate").get<int>(), music ? 22050 : 44100) << name;
        if (music) {
            EXPECT_GE(duration, 20.0) << name;
            EXPECT_LE(duration, 40.0) << name;
        } else {
            EXPECT_LE(duration, 2.5) << name << ": effects stay short";
        }
        for (const std::string& file : FilesOf(entry)) {
            const Wav wav = Load(file);
            ASSERT_EQ(wav.error, "") << file;
            EXPECT_EQ(wav.format, 1) << file << ": PCM";
            EXPECT_EQ(wav.channels, 1) << file;
            EXPECT_EQ(wav.bits, 16) << file;
            EXPECT_EQ(wav.rate, entry["sample_rate"].get<int>()) << file;
            const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
            EXPECT_NEAR(seconds, duration, duration * 0.01) << file;
            int peak = 0;
            for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_LT(peak, 32767) << file << " reaches full scale";
            EXPECT_GT(peak, 32767 / 20) << file << " is all but silent";
        }
    }
}

TEST_F(SoundsTool, LoopsJoinWithoutAClickAndEffectsStartAndEndInSilence) {
    for (const auto& [name, entry] : Sounds().items())
        for (const std::string& file : FilesOf(entry)) {
            const Wav wav = Load(file);
            const std::vector<std::int16_t>& x = wav.samples;
            ASSERT_FALSE(x.empty()) << file;
            if (entry.at("loop").get<bool>()) {
                ASSERT_GT(x.size(), 4096u) << file;
                // Played in a loop, the last sample runs into the first: the step and the bend
                // (second difference) there must look like those of the music around it.
                const std::size_t n = x.size();
                auto at = [&x, n](std::size_t i) { return static_cast<int>(x[i % n]); };
                auto step = [&at](std::size_t i) { return std::abs(at(i + 1) - at(i)); };
                auto bend = [&at](std::size_t i) { return std::abs(at(i + 2) - 2 * at(i + 1) + at(i)); };
                int largestStep = 0, largestBend = 0;
                for (std::size_t i = 0; i < 2048; ++i) {
                    largestStep = std::max({largestStep, step(i), step(n - 2 - i)});
                    largestBend = std::max({largestBend, bend(i), bend(n - 3 - i)});
                }
                EXPECT_LE(step(n - 1), largestStep) << file << " jumps at its loop point";
                EXPECT_LE(std::max(bend(n - 2), bend(n - 1)), largestBend) << file << " clicks at its loop point";
            } else {
                EXPECT_LE(std::abs(static_cast<int>(x.front())), 33) << file << " starts with a click";
                EXPECT_LE(std::abs(static_cast<int>(x.back())), 33) << file << " is cut off";
            }
        }
}

TEST_F(SoundsTool, TwoRunsWriteTheSameBytes) {
    const fs::path second = FreshFolder("second");
    const Outcome run = RunTool({second.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(*dir_)) names.push_back(e.path().filename().string());
    std::size_t inSecond = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(second)) ++inSecond;
    EXPECT_EQ(inSecond, names.size());
    for (const std::string& name : names) EXPECT_TRUE(ReadFile(*dir_ / name) == ReadFile(second / name)) << name;
    fs::remove_all(second);
}

TEST(SoundsToolCommandLine, RefusesWhatItCannotDoAndWritesNothing) {
    const fs::path blocker = FreshFolder("blocker");
    std::ofstream(blocker) << "a file, not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{{{}, "no output folder given"},
                                           {{"--loud"}, "unexpected argument '--loud'"},
                                           {{"one", "two"}, "unexpected argument 'two'"},
                                           {{blocker.string()}, "cannot make the folder " + blocker.string()},
                                           {{(blocker / "below").string()}, "cannot make the folder"}}) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(blocker), "a file, not a folder");
    EXPECT_FALSE(fs::exists("one"));
    fs::remove(blocker);
}

}  // namespace
