// Which effect owns which channel is kept under a lock, because the mixer's
// finish callback reads it on the audio thread (and inside Mix_HaltChannel).
// A channel is unmapped before it is halted, so halting never reports an
// effect as finished, and a finish is never charged to the channel's next
// effect. No mixer call is made while the lock is held: the mixer calls back
// with its own lock taken.
#include "engine/audio/MixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";

struct ChannelMap {
    std::mutex mutex;
    bool inUse = false;               // one mixer player at a time: the mixer is global
    std::vector<unsigned> ids;        // effect id per channel, 0 when free
    std::vector<unsigned> finished;   // ended by themselves, not yet taken in
};

ChannelMap& channels() {
    static ChannelMap map;
    return map;
}

void onChannelFinished(int channel) {
    ChannelMap& m = channels();
    std::lock_guard lock(m.mutex);
    if (channel < 0 || channel >= static_cast<int>(m.ids.size())) return;
    unsigned& id = m.ids[static_cast<std::size_t>(channel)];
    if (id != 0) m.finished.push_back(id);
    id = 0;
}

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

}  // namespace

struct MixerAudioPlayer::State {
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;  // null: could not be decoded
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    std::vector<float> gains;  // per channel, for the effects volume
    std::set<std::string> reported;
    std::vector<unsigned> taken;

    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second.get();
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) logTagged(kTag, "cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
        chunks[path].reset(c);
        return c;
    }
};

MixerAudioPlayer::MixerAudioPlayer() : state_(std::make_unique<State>()) {}

std::unique_ptr<AudioPlayer> MixerAudioPlayer::open() {
    ChannelMap& m = channels();
    {
        std::lock_guard lock(m.mutex);
        if (m.inUse) {
            logTagged(kTag, "the mixer is taken by another player: sounds are only recorded");
            return std::make_unique<RecordingAudioPlayer>();
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logTagged(kTag, "no audio device (%s): sounds are only recorded", SDL_GetError());
        return std::make_unique<RecordingAudioPlayer>();
    }
    int decoders = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 512 frames: 12 ms from a tap to its sound, and a close that drains in 23 ms, not 46.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        logTagged(kTag, "no audio device (%s): sounds are only recorded", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<RecordingAudioPlayer>();
    }
    if (!(decoders & MIX_INIT_MP3)) logTagged(kTag, "SDL_mixer has no MP3 decoder: MP3 sounds stay silent");

    std::unique_ptr<MixerAudioPlayer> player(new MixerAudioPlayer());
    int count = Mix_AllocateChannels(kInitialChannels);
    {
        std::lock_guard lock(m.mutex);
        m.inUse = true;
        m.ids.assign(static_cast<std::size_t>(count), 0);
        m.finished.clear();
    }
    player->state_->gains.assign(static_cast<std::size_t>(count), 1.0f);
    Mix_ChannelFinished(onChannelFinished);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return player;
}

MixerAudioPlayer::~MixerAudioPlayer() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    state_->music.reset();
    state_->chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ChannelMap& m = channels();
    std::lock_guard lock(m.mutex);
    m.ids.clear();
    m.finished.clear();
    m.inUse = false;
}

void MixerAudioPlayer::poll() {
    ChannelMap& m = channels();
    {
        std::lock_guard lock(m.mutex);
        state_->taken.swap(m.finished);
    }
    for (unsigned id : state_->taken) effectFinished(id);
    state_->taken.clear();
}

int MixerAudioPlayer::channelOf(unsigned id) const {
    if (id == 0) return -1;
    ChannelMap& m = channels();
    std::lock_guard lock(m.mutex);
    auto it = std::find(m.ids.begin(), m.ids.end(), id);
    return it == m.ids.end() ? -1 : static_cast<int>(it - m.ids.begin());
}

int MixerAudioPlayer::channelCount() const {
    ChannelMap& m = channels();
    std::lock_guard lock(m.mutex);
    return static_cast<int>(m.ids.size());
}

int MixerAudioPlayer::reserveChannel(unsigned id) {
    ChannelMap& m = channels();
    std::size_t count;
    {
        std::lock_guard lock(m.mutex);
        auto it = std::find(m.ids.begin(), m.ids.end(), 0u);
        if (it != m.ids.end()) {
            *it = id;
            return static_cast<int>(it - m.ids.begin());
        }
        count = m.ids.size();
    }
    // All busy: twice as many. Only this thread maps channels, so the new ones are free.
    int grown = Mix_AllocateChannels(static_cast<int>(count * 2));
    if (grown <= static_cast<int>(count)) return -1;
    state_->gains.resize(static_cast<std::size_t>(grown), 1.0f);
    std::lock_guard lock(m.mutex);
    m.ids.resize(static_cast<std::size_t>(grown), 0);
    m.ids[count] = id;
    return static_cast<int>(count);
}

void MixerAudioPlayer::backendPlay(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    poll();
    Mix_Chunk* chunk = state_->chunkFor(path);
    if (!chunk) {
        effectFinished(id);
        return;
    }
    int channel = reserveChannel(id);
    if (channel < 0) {
        logTagged(kTag, "no free mixer channel for \"%s\"", path.c_str());
        effectFinished(id);
        return;
    }
    state_->gains[static_cast<std::size_t>(channel)] = gain;
    Mix_Volume(channel, mixerVolume(getEffectsVolume() * gain));
    // 255/255 removes the panning effect from a reused channel.
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
    auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        {
            ChannelMap& m = channels();
            std::lock_guard lock(m.mutex);
            m.ids[static_cast<std::size_t>(channel)] = 0;
        }
        if (state_->reported.insert(path).second)
            logTagged(kTag, "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        effectFinished(id);
    }
}

void MixerAudioPlayer::backendStop(unsigned id) {
    poll();
    int channel = -1;
    {
        ChannelMap& m = channels();
        std::lock_guard lock(m.mutex);
        auto it = std::find(m.ids.begin(), m.ids.end(), id);
        if (it != m.ids.end()) {
            *it = 0;
            channel = static_cast<int>(it - m.ids.begin());
        }
    }
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioPlayer::backendStopAll() {
    {
        ChannelMap& m = channels();
        std::lock_guard lock(m.mutex);
        std::fill(m.ids.begin(), m.ids.end(), 0u);
        m.finished.clear();  // the base has forgotten them all already
    }
    Mix_HaltChannel(-1);
}

void MixerAudioPlayer::backendPause() {
    poll();
    Mix_Pause(-1);
}

void MixerAudioPlayer::backendResume() {
    poll();
    Mix_Resume(-1);
}

void MixerAudioPlayer::backendEffectsVolume(float volume) {
    poll();
    for (std::size_t ch = 0; ch < state_->gains.size(); ++ch)
        Mix_Volume(static_cast<int>(ch), mixerVolume(volume * state_->gains[ch]));
}

void MixerAudioPlayer::backendPlayMusic(const std::string& path, bool loop) {
    poll();
    Mix_HaltMusic();
    state_->music.reset(Mix_LoadMUS(path.c_str()));
    if (!state_->music) {
        if (state_->reported.insert(path).second)
            logTagged(kTag, "cannot decode music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    // For music a count of 1 plays once; -1 loops for ever.
    if (Mix_PlayMusic(state_->music.get(), loop ? -1 : 1) != 0 && state_->reported.insert(path).second)
        logTagged(kTag, "cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
}

void MixerAudioPlayer::backendStopMusic() {
    poll();
    Mix_HaltMusic();
    state_->music.reset();
}

void MixerAudioPlayer::backendMusicVolume(float volume) {
    poll();
    Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace engine
