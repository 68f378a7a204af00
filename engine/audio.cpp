// The audio state machine, the silent backend that keeps time with the frame loop, and the SDL_mixer backend.
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

// Tracks which music and effects play and at what volume, and leaves making the sound to an
// AudioBackend. Audio::Open takes SDL_mixer or falls back to a silent backend that only counts
// time. A play call goes through Ensure, which loads the file if needed and remembers failures,
// and then starts the sound with its category's present volume and hold. Update must be called
// regularly: it advances the backend, drops ended effects and moves the fades. A pause with a fade
// holds the category only when Update has brought its level to 0.
std::string_view CategoryName(SoundCategory category) { return category == SoundCategory::BGM ? "BGM" : "SFX"; }

std::optional<SoundCategory> CategoryNamed(std::string_view name) {
    if (name == "BGM") return SoundCategory::BGM;
    if (name == "SFX") return SoundCategory::SFX;
    return std::nullopt;
}

namespace {

// ---- sound file lengths, for the silent backend ----

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    // Goes from the last byte down, so the first ends up lowest: the bytes 44 AC 00 00 give
    // 0xAC44, which is 44100. The caller must make sure that at + size lies within bytes.
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Ogg Vorbis: the sample rate from the identification header on the first page, the
// sample count from the granule position of the last page.
std::optional<double> OggSeconds(const std::string& bytes) {
    if (bytes.size() < 27 || bytes.compare(0, 4, "OggS") != 0) return std::nullopt;
    // A page header is 27 bytes followed by a table whose length is in byte 26; the first packet
    // comes after both. With one table entry it starts at byte 28.
    const std::size_t packet = 27 + static_cast<unsigned char>(bytes[26]);
    if (bytes.size() < packet + 16 || bytes[packet] != 1 || bytes.compare(packet + 1, 6, "vorbis") != 0)
        return std::nullopt;
    const std::uint64_t rate = LittleEndian(bytes, packet + 12, 4);
    // Always finds a page, since the text is known to start with "OggS". For a file of one page it
    // is that first page.
    const std::size_t last = bytes.rfind("OggS");
    if (rate == 0 || last + 27 > bytes.size()) return std::nullopt;
    const auto samples = static_cast<std::int64_t>(LittleEndian(bytes, last + 6, 8));
    // A granule position of -1 means that no packet ends on the page, so it gives no length.
    // Otherwise 88200 samples at a rate of 44100 make 2 seconds.
    if (samples < 0) return std::nullopt;
    return static_cast<double>(samples) / static_cast<double>(rate);
}

std::optional<double> WavSeconds(const std::string& bytes) {
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL close source itself, on failure too. Only the sample buffer is left
    // to free, and that can happen at once because the length and format are enough.
    if (!SDL_LoadWAV_RW(source, 1, &format, &samples, &length)) return std::nullopt;
    SDL_FreeWAV(samples);
    const double frameBytes = format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8.0);
    if (format.freq <= 0 || frameBytes <= 0) return std::nullopt;
    // Two channels of 16 bits make 4 bytes a frame, so 176400 bytes at 44100 Hz last 1 second.
    return length / frameBytes / format.freq;
}

// Counts the length of each effect down in Advance, so that effects end after their proper time
// without a device. The music calls do nothing, because Audio itself remembers which music is on
// and never asks the backend about it.
class SilentBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }

    std::string Load(const std::string& name, std::string bytes, bool music) override {
        std::optional<double> seconds = OggSeconds(bytes);
        if (!seconds) seconds = WavSeconds(bytes);
        if (!seconds) return "it is neither Ogg Vorbis nor WAV";
        // Music is measured only to refuse a file that cannot be read; its length is not needed,
        // as it has no end to wait for.
        if (!music) lengths_[name] = *seconds;
        return "";
    }
    int StartEffect(const std::string& name, float, bool paused) override {
        // at() throws for a name that was not loaded as an effect, so Load must have succeeded
        // first; Audio::PlayEffect sees to that through Ensure. Numbers count up and are not
        // reused, so a call for an ended voice finds nothing.
        voices_[nextVoice_] = {lengths_.at(name), paused};
        return nextVoice_++;
    }
    bool IsVoicePlaying(int voice) const override { return voices_.contains(voice); }
    void SetVoiceVolume(int, float) override {}
    void SetVoicePaused(int voice, bool paused) override {
        if (const auto found = voices_.find(voice); found != voices_.end()) found->second.paused = paused;
    }
    void StopVoice(int voice) override { voices_.erase(voice); }
    void StartMusic(const std::string&, float, bool) override {}
    void SetMusicVolume(float) override {}
    void SetMusicPaused(bool) override {}
    void StopMusic() override {}
    void Advance(double seconds) override {
        for (auto& [voice, state] : voices_)
            if (!state.paused) state.left -= seconds;
        // With a margin for the sums of frame times that fall a hair short of the length.
        std::erase_if(voices_, [](const auto& entry) { return !entry.second.paused && entry.second.left <= 1e-9; });
    }

private:
    struct VoiceState {
        double left;
        bool paused;
    };
    std::map<std::string, double> lengths_;
    std::map<int, VoiceState> voices_;
    int nextVoice_ = 0;
};

// ---- SDL_mixer ----

bool sdlMixerOpen = false;  // SDL_mixer has one device per process

// Scales to SDL_mixer's range of 0 to 128, so 0.5 gives 64. The clamp matters below 0 as well:
// Mix_Volume takes a negative value as a question and changes nothing.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Plays effects on a fixed set of channels and music on SDL_mixer's single music stream. A voice
// number combines a channel with a running count of uses, so a number kept from an earlier sound
// cannot stop or change the one that has since taken its channel.
class SDLMixerBackend final : public AudioBackend {
public:
    static constexpr int kVoices = 32;

    ~SDLMixerBackend() override {
        // Playback stops before the sounds it reads are freed, and they are freed before the
        // device closes. The flag is cleared last, after which OpenSDLMixerBackend can open the
        // device again.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        for (auto& [name, music] : music_) Mix_FreeMusic(music.music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlMixerOpen = false;
    }

    std::string_view Name() const override { return "SDL_mixer"; }

    std::string Load(const std::string& name, std::string bytes, bool music) override {
        if (music) {
            // Music is decoded while it plays, so its bytes stay with it.
            auto kept = std::make_unique<std::string>(std::move(bytes));
            // SDL reads straight from these characters for as long as the music exists. They are
            // held through a pointer because moving a short string itself into the map could
            // change their address.
            Mix_Music* loaded = Mix_LoadMUS_RW(SDL_RWFromConstMem(kept->data(), static_cast<int>(kept->size())), 1);
            if (!loaded) return Mix_GetError();
            music_[name] = {loaded, std::move(kept)};
        } else {
            // The effect is decoded in full here into memory of its own, so bytes may go when Load
            // returns.
            Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!chunk) return Mix_GetError();
            chunks_[name] = chunk;
        }
        return "";
    }

    int StartEffect(const std::string& name, float volume, bool paused) override {
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) return -1;
        // Set before playing starts, so that the first samples do not come out at the volume of
        // the channel's previous effect.
        Mix_Volume(channel, MixerVolume(volume));
        if (Mix_PlayChannel(channel, chunks_.at(name), 0) < 0) return -1;
        if (paused) Mix_Pause(channel);
        // A channel is reused by later effects; a voice is one use of it.
        owner_[channel] = nextVoice_;
        return nextVoice_++ * kVoices + channel;
    }
    bool IsVoicePlaying(int voice) const override {
        const int channel = Channel(voice);
        // Mix_Playing also counts a paused channel as playing, so Audio::Update does not drop the
        // effects of a held category.
        return channel >= 0 && Mix_Playing(channel);
    }
    void SetVoiceVolume(int voice, float volume) override {
        if (const int channel = Channel(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
    }
    void SetVoicePaused(int voice, bool paused) override {
        const int channel = Channel(voice);
        if (channel >= 0 && paused) Mix_Pause(channel);
        else if (channel >= 0) Mix_Resume(channel);
    }
    void StopVoice(int voice) override {
        if (const int channel = Channel(voice); channel >= 0) Mix_HaltChannel(channel);
    }
    void StartMusic(const std::string& name, float volume, bool paused) override {
        Mix_VolumeMusic(MixerVolume(volume));
        // The -1 repeats the music until it is stopped. Mix_PlayMusic ends the music before it, so
        // Audio::PlayMusic needs no stop of its own.
        Mix_PlayMusic(music_.at(name).music, -1);
        if (paused) Mix_PauseMusic();
    }
    void SetMusicVolume(float volume) override { Mix_VolumeMusic(MixerVolume(volume)); }
    void SetMusicPaused(bool paused) override { paused ? Mix_PauseMusic() : Mix_ResumeMusic(); }
    void StopMusic() override { Mix_HaltMusic(); }
    void ForgetMusic(const std::string& name) override {
        const auto found = music_.find(name);
        if (found == music_.end()) return;
        // Must come before the erase, which destroys the bytes the music reads from.
        Mix_FreeMusic(found->second.music);
        music_.erase(found);
    }
    void Advance(double) override {}

private:
    struct LoadedMusic {
        Mix_Music* music;
        std::unique_ptr<std::string> bytes;
    };

    // The voice's channel while this voice still owns it, else -1.
    int Channel(int voice) const {
        // Use 5 of channel 3 is voice 5 * 32 + 3 = 163, which splits back into 3 and 5. Once use 9
        // has taken the channel, owner_[3] is 9 and voice 163 gives -1.
        const int channel = voice % kVoices;
        return voice >= 0 && owner_[channel] == voice / kVoices ? channel : -1;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, LoadedMusic> music_;
    std::array<int, kVoices> owner_{};
    // Starts at 1 because 0 in owner_ marks a channel not used yet.
    int nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudioBackend() { return std::make_unique<SilentBackend>(); }

std::unique_ptr<AudioBackend> OpenSDLMixerBackend(std::string* error) {
    // A second backend would share the one device, and whichever was destroyed first would close
    // it for both.
    if (sdlMixerOpen) {
        *error = "SDL_mixer is already in use";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must match kVoices: owner_ has that many entries, and Channel takes voice numbers apart with
    // it.
    Mix_AllocateChannels(SDLMixerBackend::kVoices);
    sdlMixerOpen = true;
    return std::make_unique<SDLMixerBackend>();
}

// ---- the state machine ----

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

Audio::~Audio() {
    StopAll(SoundCategory::BGM);
    StopAll(SoundCategory::SFX);
}

std::unique_ptr<Audio> Audio::Open() {
    std::string error;
    std::unique_ptr<AudioBackend> backend = OpenSDLMixerBackend(&error);
    if (backend) {
        const char* driver = SDL_GetCurrentAudioDriver();
        // These drivers open without error although nothing is heard, so success alone does not
        // prove a device. The reset runs the backend's destructor, which closes SDL_mixer again.
        if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
            error = std::string("the audio driver is SDL's ") + driver + " driver";
            backend.reset();
        }
    }
    if (!backend) {
        Log("Audio: no audio device (" + error + "); sounds are silent");
        backend = MakeSilentAudioBackend();
    }
    return std::make_unique<Audio>(std::move(backend));
}

bool Audio::SetVolume(SoundCategory category, float volume) {
    // NaN would pass through std::clamp, since every comparison with it is false. Infinities need
    // no such test; they become 0 or 1.
    if (std::isnan(volume)) {
        LogError("Audio: refused a volume of NaN for " + std::string(CategoryName(category)));
        return false;
    }
    State(category).volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(category);
    return true;
}

void Audio::Pause(SoundCategory category, double fadeSeconds) {
    CategoryState& state = State(category);
    state.paused = true;
    // Written as a negation so that a NaN fade time also pauses at once. At level 0 there is
    // nothing left to fade.
    if (!(fadeSeconds > 0) || state.level <= 0) {
        state.level = 0;
        state.rate = 0;
        ApplyVolume(category);
        Hold(category, true);
        return;
    }
    // Scaled by the present level, so the fade takes fadeSeconds from wherever it starts: level
    // 0.5 over 2 seconds falls by 0.25 a second. Update does the rest and then holds the category.
    state.rate = -state.level / static_cast<float>(fadeSeconds);
}

void Audio::Resume(SoundCategory category, double fadeSeconds) {
    CategoryState& state = State(category);
    if (!state.paused) return;
    state.paused = false;
    // Released before the level rises, so the sounds run during the fade-in. Resuming in the
    // middle of a fade-out goes on from the level reached: from 0.4 over 2 seconds the rate is
    // 0.3.
    Hold(category, false);
    if (!(fadeSeconds > 0)) {
        state.level = 1;
        state.rate = 0;
    } else {
        state.rate = (1 - state.level) / static_cast<float>(fadeSeconds);
    }
    ApplyVolume(category);
}

void Audio::ApplyVolume(SoundCategory category) {
    const float volume = EffectiveVolume(category);
    if (category == SoundCategory::BGM) {
        if (!music_.empty()) backend_->SetMusicVolume(volume);
        return;
    }
    for (const Voice& voice : voices_) backend_->SetVoiceVolume(voice.id, volume);
}

void Audio::Hold(SoundCategory category, bool held) {
    CategoryState& state = State(category);
    if (state.held == held) return;
    // Compared before and after the change, so that the backend is told only when the outcome
    // differs.
    const bool before = BackendHeld(category);
    state.held = held;
    if (BackendHeld(category) != before) TellBackend(category);
}

void Audio::SetSuspended(bool suspended) {
    if (suspended_ == suspended) return;
    // Taken before suspended_ changes, and indexed by the category's value below, so BGM must stay
    // 0 and SFX 1.
    const bool before[] = {BackendHeld(SoundCategory::BGM), BackendHeld(SoundCategory::SFX)};
    suspended_ = suspended;
    for (SoundCategory category : {SoundCategory::BGM, SoundCategory::SFX})
        if (BackendHeld(category) != before[static_cast<int>(category)]) TellBackend(category);
}

void Audio::TellBackend(SoundCategory category) {
    const bool held = BackendHeld(category);
    if (category == SoundCategory::BGM) {
        if (!music_.empty()) backend_->SetMusicPaused(held);
        return;
    }
    for (const Voice& voice : voices_) backend_->SetVoicePaused(voice.id, held);
}

bool Audio::Ensure(const std::string& name, bool music) {
    if (name.empty()) {
        LogError("Audio: a sound without a name cannot be played");
        return false;
    }
    // Music and effects are loaded differently, so one name may have an entry for each.
    const auto key = std::make_pair(name, music);
    // A failure is stored as false, so a sound that cannot be played is looked for and logged
    // once, not at every call.
    if (const auto found = loaded_.find(key); found != loaded_.end()) return found->second;
    std::string why;
    std::string oggError;
    std::optional<std::string> bytes = LoadAsset("sounds/" + name + ".ogg", &oggError);
    // The .wav is tried only if the .ogg could not be read, not if the backend refuses it.
    if (!bytes) {
        std::string wavError;
        bytes = LoadAsset("sounds/" + name + ".wav", &wavError);
        if (!bytes) why = oggError + ", and " + wavError;
    }
    if (bytes) why = backend_->Load(name, std::move(*bytes), music);
    if (!why.empty()) LogError("Audio: the sound " + name + " cannot be played: " + why);
    return loaded_[key] = why.empty();
}

bool Audio::PlayMusic(const std::string& name) {
    if (name == music_) return true;
    // Returns before anything has changed, so the music already on keeps playing.
    if (!Ensure(name, true)) return false;
    music_ = name;
    backend_->StartMusic(name, EffectiveVolume(SoundCategory::BGM), BackendHeld(SoundCategory::BGM));
    // A music loop holds its whole file, over a megabyte: the ones played before are let go
    // and read again should they come back, rather than kept for the run.
    std::erase_if(loaded_, [&](const auto& entry) {
        const auto& [key, usable] = entry;
        // Effects and the new music stay loaded. Failed entries stay too, as dropping them would
        // bring back the search and the log line.
        if (!key.second || !usable || key.first == name) return false;
        backend_->ForgetMusic(key.first);
        return true;
    });
    return true;
}

bool Audio::PlayEffect(const std::string& name) {
    if (!Ensure(name, false)) return false;
    const int id = backend_->StartEffect(name, EffectiveVolume(SoundCategory::SFX), BackendHeld(SoundCategory::SFX));
    if (id < 0) {
        LogWarning("Audio: every voice is busy; the effect " + name + " is not played");
        return false;
    }
    voices_.push_back({name, id});
    return true;
}

bool Audio::Stop(const std::string& name) {
    bool stopped = false;
    if (!music_.empty() && music_ == name) {
        backend_->StopMusic();
        music_.clear();
        stopped = true;
    }
    // The same effect may be playing several times over; all its voices are stopped.
    std::erase_if(voices_, [&](const Voice& voice) {
        if (voice.name != name) return false;
        backend_->StopVoice(voice.id);
        stopped = true;
        return true;
    });
    return stopped;
}

void Audio::StopAll(SoundCategory category) {
    if (category == SoundCategory::BGM) {
        if (!music_.empty()) backend_->StopMusic();
        music_.clear();
        return;
    }
    for (const Voice& voice : voices_) backend_->StopVoice(voice.id);
    voices_.clear();
}

bool Audio::IsPlaying(const std::string& name) const {
    if (!music_.empty() && music_ == name) return true;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) { return voice.name == name; });
}

std::vector<std::string> Audio::PlayingEffects() const {
    std::vector<std::string> names;
    for (const Voice& voice : voices_) names.push_back(voice.name);
    return names;
}

void Audio::Update(double seconds) {
    // The negated test turns NaN into 0 as well.
    if (!(seconds > 0)) seconds = 0;  // a clock never runs backwards
    // The sounds play on through the step in which their fade-out ends.
    backend_->Advance(seconds);
    // Effects that end by themselves leave voices_ only here, so IsPlaying and PlayingEffects
    // still report them until the next Update.
    std::erase_if(voices_, [&](const Voice& voice) { return !backend_->IsVoicePlaying(voice.id); });
    for (const SoundCategory category : {SoundCategory::BGM, SoundCategory::SFX}) {
        CategoryState& state = State(category);
        if (state.rate == 0) continue;
        // The clamp lands exactly on 0 or 1, which the equality tests below need to end the fade:
        // level 0.3 at rate -0.5 after 1 second would be -0.2 and becomes 0.
        state.level = std::clamp(state.level + state.rate * static_cast<float>(seconds), 0.0f, 1.0f);
        if ((state.rate < 0 && state.level == 0) || (state.rate > 0 && state.level == 1)) state.rate = 0;
        ApplyVolume(category);
        // The paused test keeps a fade-in that is still at level 0 from being held again.
        if (state.paused && state.level == 0) Hold(category, true);
    }
}

}  // namespace engine
