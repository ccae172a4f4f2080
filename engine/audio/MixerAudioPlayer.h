// The audio player on SDL_mixer: each effect has a mixer channel of its own
// (more are allocated when all are busy), music is one looping track. The
// mixer reports effects that end by themselves on its own thread; they are
// applied on the engine's thread, in poll() and before every other call.
// SDL_mixer has no pitch: effects play at their own speed.
#pragma once

#include <memory>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class MixerAudioPlayer : public AudioPlayer {
public:
    // The mixer, or a recording player (one log line) when no audio device opens
    // or another mixer player is still alive.
    static std::unique_ptr<AudioPlayer> open();
    ~MixerAudioPlayer() override;

    // Takes in the effects that finished since the last call. Call once a frame.
    void poll();
    // The mixer channel an effect plays on, or -1 once it stopped or finished.
    int channelOf(unsigned id) const;
    int channelCount() const;

    static constexpr int kInitialChannels = 32;

protected:
    void backendPlay(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void backendStop(unsigned id) override;
    void backendStopAll() override;
    void backendPause() override;
    void backendResume() override;
    void backendEffectsVolume(float volume) override;
    void backendPlayMusic(const std::string& path, bool loop) override;
    void backendStopMusic() override;
    void backendMusicVolume(float volume) override;

private:
    struct State;
    MixerAudioPlayer();
    int reserveChannel(unsigned id);

    std::unique_ptr<State> state_;
};

}  // namespace engine
