// An audio backend for tests that records the effects the game asks to play, and plays nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"

class RecordingAudio : public engine::AudioBackend {
public:
    std::vector<std::string>* played;
    // voicesPlay: whether a started effect reports itself still playing (never finishing).
    explicit RecordingAudio(std::vector<std::string>* out, bool voicesPlay = false) : played(out), voicesPlay_(voicesPlay) {}
    std::string_view Name() const override { return "recording"; }
    std::string Load(const std::string&, std::string, bool) override { return ""; }
    int StartEffect(const std::string& name, float, bool) override {
        played->push_back(name);
        return static_cast<int>(played->size());
    }
    bool IsVoicePlaying(int) const override { return voicesPlay_; }
    void SetVoiceVolume(int, float) override {}
    void SetVoicePaused(int, bool) override {}
    void StopVoice(int) override {}
    void StartMusic(const std::string&, float, bool) override {}
    void SetMusicVolume(float) override {}
    void SetMusicPaused(bool) override {}
    void StopMusic() override {}
    void Advance(double) override {}

private:
    bool voicesPlay_;
};
