// Music and sound effects by name in the categories "BGM" and "SFX": volumes, fades, pause and resume.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SoundCategory { BGM, SFX };

// "BGM" and "SFX", the names the game's settings use.
std::string_view CategoryName(SoundCategory category);
std::optional<SoundCategory> CategoryNamed(std::string_view name);

// What plays the sounds. The Audio object above it keeps the whole state (what plays, the
// volumes, the fades) and tells the backend only what to start, stop, pause and how loud.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // Prepares the sound from the bytes of its file (Ogg Vorbis or WAV) to be played as
    // music or as an effect; "" or why it cannot be played.
    virtual std::string Load(const std::string& name, std::string bytes, bool music) = 0;
    // Starts a loaded effect once: a voice, or -1 when every voice is busy.
    virtual int StartEffect(const std::string& name, float volume, bool paused) = 0;
    // False once the voice has played to its end or been stopped.
    virtual bool IsVoicePlaying(int voice) const = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    virtual void SetVoicePaused(int voice, bool paused) = 0;
    virtual void StopVoice(int voice) = 0;
    // Starts loaded music, looping, in place of any other music.
    virtual void StartMusic(const std::string& name, float volume, bool paused) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMusicPaused(bool paused) = 0;
    virtual void StopMusic() = 0;
    // May let go of a loaded music that does not play; it is loaded again before it plays.
    virtual void ForgetMusic(const std::string&) {}
    // Frame time, for a backend whose sounds run on the frame loop's clock.
    virtual void Advance(double seconds) = 0;
};

// Plays nothing, but effects last as long as their files and end when the frame loop has
// advanced that far, so the state above behaves as with a device.
std::unique_ptr<AudioBackend> MakeSilentAudioBackend();

// SDL_mixer on the system's audio device (44.1 kHz stereo, 32 voices); null, with *error
// saying why, when no device opens. SDL_mixer is process-wide: while one such backend lives,
// another cannot be opened.
std::unique_ptr<AudioBackend> OpenSDLMixerBackend(std::string* error);

// Sounds are files under the assets folder: "sounds/<name>.ogg", else "sounds/<name>.wav",
// read on first use and kept. A sound that cannot be found or read is logged once and never
// plays; playing it again is silent failure (false).
//
// Each category has a volume (0 to 1, as the settings store it) and a fade level (1 while
// playing); what the backend hears is their product. Pause fades the level down to 0 over
// the given seconds and then pauses the category's sounds; Resume un-pauses them at once
// and fades the level back to 1. A fade starts from wherever the level is, so a pause in the
// middle of a resume turns back smoothly. Fades advance only in Update.
class Audio {
public:
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // SDL_mixer on a real device; the silent backend when no device opens or the only
    // device is SDL's dummy or disk driver (SDL_AUDIODRIVER=dummy in tests and headless runs).
    static std::unique_ptr<Audio> Open();
    std::string_view BackendName() const { return backend_->Name(); }

    // Outside 0 to 1 is brought to the nearest end; NaN is refused (false, logged).
    bool SetVolume(SoundCategory category, float volume);
    float Volume(SoundCategory category) const { return State(category).volume; }
    void Pause(SoundCategory category, double fadeSeconds = 0);
    void Resume(SoundCategory category, double fadeSeconds = 0);
    // True from Pause to Resume, fading or not.
    bool IsPaused(SoundCategory category) const { return State(category).paused; }
    float FadeLevel(SoundCategory category) const { return State(category).level; }
    float EffectiveVolume(SoundCategory category) const { return State(category).volume * State(category).level; }

    // Music loops until stopped or replaced; playing the music already current keeps it going.
    // Music started while "BGM" is paused waits, paused, for Resume.
    bool PlayMusic(const std::string& name);
    // An effect plays once; several, of one name or of many, may play together. One started
    // while "SFX" is paused waits, paused, for Resume.
    bool PlayEffect(const std::string& name);
    // Stops the music of that name and every effect of that name; false when none played.
    bool Stop(const std::string& name);
    void StopAll(SoundCategory category);

    const std::string& CurrentMusic() const { return music_; }
    bool IsPlaying(const std::string& name) const;
    // The effects playing, oldest first.
    std::vector<std::string> PlayingEffects() const;

    // While the application is in the background every sound holds where it is, whatever
    // the categories' own pauses; coming back lets each category go on as it stood.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }

    // Advances the fades and the sounds by frame time; ended effects are let go.
    void Update(double seconds);

private:
    struct CategoryState {
        float volume = 1;
        float level = 1;
        float rate = 0;  // change of level per second while fading
        bool paused = false;
        bool held = false;  // the backend has been told to pause
    };
    struct Voice {
        std::string name;
        int id;
    };

    CategoryState& State(SoundCategory category) { return categories_[static_cast<int>(category)]; }
    const CategoryState& State(SoundCategory category) const { return categories_[static_cast<int>(category)]; }
    bool Ensure(const std::string& name, bool music);
    void ApplyVolume(SoundCategory category);
    void Hold(SoundCategory category, bool held);
    bool BackendHeld(SoundCategory category) const { return State(category).held || suspended_; }
    void TellBackend(SoundCategory category);

    std::unique_ptr<AudioBackend> backend_;
    std::array<CategoryState, 2> categories_;
    bool suspended_ = false;
    std::map<std::pair<std::string, bool>, bool> loaded_;  // (name, music) -> usable
    std::string music_;
    std::vector<Voice> voices_;
};

}  // namespace engine
