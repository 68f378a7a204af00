// Audio: effects and music by name, volumes, pauses and fades, on the silent backend and on SDL_mixer.
#include "engine/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/folder_test.h"

namespace {

using engine::Audio;
using engine::SoundCategory;

// A WAV file of the given length: 8-bit mono at 8 kHz, a quiet square wave.
std::string Wav(double seconds) {
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    put(36 + samples, 4);
    bytes += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
    bytes += "data";
    put(samples, 4);
    for (std::uint32_t i = 0; i < samples; ++i) bytes += static_cast<char>(i / 20 % 2 ? 140 : 116);
    return bytes;
}

// The first and last pages of an Ogg Vorbis stream, which is all the silent backend reads.
std::string OggPages(std::uint32_t rate, std::uint64_t samples) {
    std::string page = "OggS";
    page += std::string(22, '\0');
    page += '\x01';       // one segment
    page += '\x1e';       // of 30 bytes
    std::string header = "\x01vorbis";
    header += std::string(4, '\0');  // version
    header += '\x01';                // channels
    for (int i = 0; i < 4; ++i) header += static_cast<char>((rate >> (8 * i)) & 0xFF);
    header.resize(30, '\0');
    std::string last = "OggS";
    last += '\0';
    last += '\x04';  // end of stream
    for (int i = 0; i < 8; ++i) last += static_cast<char>((samples >> (8 * i)) & 0xFF);
    last += std::string(13, '\0');
    return page + header + last;
}

class AudioTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        WriteFileBytes(Assets() / "sounds" / "SFX_Move.wav", Wav(0.2));
        WriteFileBytes(Assets() / "sounds" / "SFX_Coin.wav", Wav(0.5));
        WriteFileBytes(Assets() / "sounds" / "BGM_Title.wav", Wav(0.3));
        WriteFileBytes(Assets() / "sounds" / "BGM_Tokyo.wav", Wav(0.3));
    }
    Audio audio{engine::MakeSilentAudioBackend()};
};

TEST_F(AudioTest, EffectsPlayOnceAndTogetherUntilTheirFilesEnd) {
    EXPECT_EQ(audio.BackendName(), "silent");
    EXPECT_TRUE(audio.PlayEffect("SFX_Move"));
    audio.Update(0.1);
    EXPECT_TRUE(audio.PlayEffect("SFX_Move"));
    EXPECT_TRUE(audio.PlayEffect("SFX_Coin"));
    EXPECT_EQ(audio.PlayingEffects(), (std::vector<std::string>{"SFX_Move", "SFX_Move", "SFX_Coin"}));
    const struct {
        double step;
        std::vector<std::string> playing;
    } steps[] = {
        {0.1, {"SFX_Move", "SFX_Coin"}},  // the first one has played its 0.2 s
        {0.1, {"SFX_Coin"}},
        {0.2, {"SFX_Coin"}},
        {0.1, {}},
    };
    for (const auto& s : steps) {
        audio.Update(s.step);
        EXPECT_EQ(audio.PlayingEffects(), s.playing);
    }
    EXPECT_FALSE(audio.IsPlaying("SFX_Coin"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioTest, MusicLoopsUntilReplacedOrStopped) {
    EXPECT_TRUE(audio.PlayMusic("BGM_Title"));
    audio.Update(10);
    EXPECT_EQ(audio.CurrentMusic(), "BGM_Title");
    EXPECT_TRUE(audio.PlayMusic("BGM_Title"));  // keeps going
    EXPECT_TRUE(audio.PlayMusic("BGM_Tokyo"));
    EXPECT_FALSE(audio.IsPlaying("BGM_Title"));
    EXPECT_TRUE(audio.IsPlaying("BGM_Tokyo"));
    audio.PlayEffect("SFX_Move");
    audio.PlayEffect("SFX_Coin");
    EXPECT_TRUE(audio.Stop("SFX_Move"));
    EXPECT_FALSE(audio.Stop("SFX_Move"));
    EXPECT_EQ(audio.PlayingEffects(), std::vector<std::string>{"SFX_Coin"});
    EXPECT_TRUE(audio.Stop("BGM_Tokyo"));
    EXPECT_EQ(audio.CurrentMusic(), "");
    audio.PlayMusic("BGM_Title");
    audio.StopAll(SoundCategory::SFX);
    EXPECT_TRUE(audio.PlayingEffects().empty());
    EXPECT_EQ(audio.CurrentMusic(), "BGM_Title");
    audio.StopAll(SoundCategory::BGM);
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(AudioTest, VolumesStayBetweenZeroAndOne) {
    EXPECT_EQ(audio.Volume(SoundCategory::BGM), 1.0f);
    const struct {
        float set;
        float kept;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(audio.SetVolume(SoundCategory::SFX, c.set));
        EXPECT_EQ(audio.Volume(SoundCategory::SFX), c.kept);
        EXPECT_EQ(audio.EffectiveVolume(SoundCategory::SFX), c.kept);
    }
    EXPECT_FALSE(audio.SetVolume(SoundCategory::SFX, NAN));
    EXPECT_EQ(audio.Volume(SoundCategory::SFX), 1.0f);
    EXPECT_EQ(errors, std::vector<std::string>{"Audio: refused a volume of NaN for SFX"});
    EXPECT_EQ(audio.Volume(SoundCategory::BGM), 1.0f);  // the categories are apart
    EXPECT_EQ(engine::CategoryNamed("BGM"), SoundCategory::BGM);
    EXPECT_EQ(engine::CategoryNamed("SFX"), SoundCategory::SFX);
    EXPECT_EQ(engine::CategoryNamed("sfx"), std::nullopt);
    EXPECT_EQ(engine::CategoryName(SoundCategory::BGM), "BGM");
}

TEST_F(AudioTest, PauseAndResumeFadeFromWhereverTheLevelIs) {
    audio.SetVolume(SoundCategory::BGM, 0.8f);
    audio.PlayMusic("BGM_Title");
    audio.Pause(SoundCategory::BGM, 0.5);
    EXPECT_TRUE(audio.IsPaused(SoundCategory::BGM));
    EXPECT_FALSE(audio.IsPaused(SoundCategory::SFX));
    const struct {
        double step;
        float level;
    } fadeOut[] = {{0.0, 1.0f}, {0.25, 0.5f}, {0.125, 0.25f}, {1.0, 0.0f}};
    for (const auto& s : fadeOut) {
        audio.Update(s.step);
        EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), s.level);
    }
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(SoundCategory::BGM), 0.0f);
    EXPECT_EQ(audio.CurrentMusic(), "BGM_Title");  // paused, not stopped

    audio.Resume(SoundCategory::BGM, 2.0);
    EXPECT_FALSE(audio.IsPaused(SoundCategory::BGM));
    audio.Update(1.0);
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 0.5f);
    EXPECT_FLOAT_EQ(audio.EffectiveVolume(SoundCategory::BGM), 0.4f);
    audio.Pause(SoundCategory::BGM, 0.1);  // turns back from 0.5 within 0.1 s
    audio.Update(0.05);
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 0.25f);
    audio.Resume(SoundCategory::BGM, 0);
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 1.0f);
    audio.Update(1.0);
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 1.0f);
    audio.Pause(SoundCategory::BGM);  // no fade: at once
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 0.0f);
    audio.Update(-1.0);  // time never runs backwards
    EXPECT_FLOAT_EQ(audio.FadeLevel(SoundCategory::BGM), 0.0f);
}

TEST_F(AudioTest, PausedEffectsWaitAndSoDoThoseStartedWhilePaused) {
    audio.PlayEffect("SFX_Move");
    audio.Update(0.1);
    audio.Pause(SoundCategory::SFX, 0.2);
    audio.Update(0.2);  // still heard while fading out: this finishes it
    EXPECT_TRUE(audio.PlayingEffects().empty());

    audio.Resume(SoundCategory::SFX);
    audio.PlayEffect("SFX_Move");
    audio.Update(0.1);
    audio.Pause(SoundCategory::SFX);
    audio.PlayEffect("SFX_Coin");
    audio.Update(60);
    EXPECT_EQ(audio.PlayingEffects(), (std::vector<std::string>{"SFX_Move", "SFX_Coin"}));
    audio.Resume(SoundCategory::SFX);
    audio.Update(0.1);
    EXPECT_EQ(audio.PlayingEffects(), std::vector<std::string>{"SFX_Coin"});
    audio.Update(0.4);
    EXPECT_TRUE(audio.PlayingEffects().empty());
}

TEST_F(AudioTest, ASoundThatCannotBePlayedIsLoggedOnce) {
    WriteFileBytes(Assets() / "sounds" / "SFX_Broken.wav", "not a sound at all");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(audio.PlayEffect("SFX_Missing"));
        EXPECT_FALSE(audio.PlayMusic("SFX_Broken"));
        EXPECT_FALSE(audio.PlayEffect(""));
    }
    const std::string sounds = (Assets() / "sounds").string();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Audio: the sound SFX_Missing cannot be played: " + sounds + "/SFX_Missing.ogg does not exist, and " +
                              sounds + "/SFX_Missing.wav does not exist",
                          "Audio: the sound SFX_Broken cannot be played: it is neither Ogg Vorbis nor WAV",
                          "Audio: a sound without a name cannot be played",
                          "Audio: a sound without a name cannot be played",
                      }));
    EXPECT_TRUE(audio.PlayingEffects().empty());
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(AudioTest, AnOggFileComesBeforeAWavOfTheSameName) {
    WriteFileBytes(Assets() / "sounds" / "SFX_Both.ogg", OggPages(44100, 44100));  // 1 s
    WriteFileBytes(Assets() / "sounds" / "SFX_Both.wav", Wav(0.1));
    ASSERT_TRUE(audio.PlayEffect("SFX_Both"));
    audio.Update(0.9);
    EXPECT_TRUE(audio.IsPlaying("SFX_Both"));
    audio.Update(0.1);
    EXPECT_FALSE(audio.IsPlaying("SFX_Both"));
}

TEST_F(AudioTest, WithoutARealDeviceTheGameIsSilentAndSDLMixerStillPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Audio> opened = Audio::Open();
    EXPECT_EQ(opened->BackendName(), "silent");
    EXPECT_EQ(infos, std::vector<std::string>{
                         "Audio: no audio device (the audio driver is SDL's dummy driver); sounds are silent"});
    opened.reset();

    // The SDL_mixer backend itself over the dummy device, observed through SDL_mixer.
    std::string error;
    std::unique_ptr<engine::AudioBackend> backend = engine::OpenSDLMixerBackend(&error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(engine::OpenSDLMixerBackend(&error), nullptr);
    EXPECT_EQ(error, "SDL_mixer is already in use");
    {
        Audio mixer(std::move(backend));
        EXPECT_EQ(mixer.BackendName(), "SDL_mixer");
        mixer.SetVolume(SoundCategory::BGM, 0.5f);
        ASSERT_TRUE(mixer.PlayMusic("BGM_Title"));
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
        mixer.Pause(SoundCategory::BGM, 1.0);
        mixer.Update(0.5);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        mixer.Update(0.5);
        EXPECT_EQ(Mix_PausedMusic(), 1);
        mixer.Resume(SoundCategory::BGM);
        EXPECT_EQ(Mix_PausedMusic(), 0);

        mixer.SetVolume(SoundCategory::SFX, 0.25f);
        ASSERT_TRUE(mixer.PlayEffect("SFX_Coin"));
        ASSERT_TRUE(mixer.PlayEffect("SFX_Coin"));
        EXPECT_EQ(Mix_Playing(-1), 2);
        EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
        mixer.Pause(SoundCategory::SFX);
        EXPECT_EQ(Mix_Paused(-1), 2);
        EXPECT_TRUE(mixer.Stop("SFX_Coin"));
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_TRUE(mixer.Stop("BGM_Title"));
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    backend = engine::OpenSDLMixerBackend(&error);  // free again once the first has gone
    EXPECT_TRUE(backend) << error;
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioTest, AMusicReplacedIsLetGoAndReadAgainFromItsFileWhenItComesBack) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<engine::AudioBackend> backend = engine::OpenSDLMixerBackend(&error);
    ASSERT_TRUE(backend) << error;
    Audio mixer(std::move(backend));
    ASSERT_TRUE(mixer.PlayMusic("BGM_Title"));
    ASSERT_TRUE(mixer.PlayMusic("BGM_Tokyo"));
    ASSERT_TRUE(mixer.PlayMusic("BGM_Title"));  // read again, and played
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_TRUE(mixer.PlayMusic("BGM_Tokyo"));
    // Without its file the music left behind cannot come back: it was not kept. The one
    // that plays goes on.
    const std::filesystem::path title = Assets() / "sounds" / "BGM_Title.wav";
    std::filesystem::remove(title);
    EXPECT_FALSE(mixer.PlayMusic("BGM_Title"));
    EXPECT_EQ(mixer.CurrentMusic(), "BGM_Tokyo");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(mixer.PlayMusic("BGM_Tokyo"));
}

}  // namespace
