// The sound card through SDL_mixer. Clips are converted once to the device format and kept as
// chunks; each voice takes a mixer channel, and a channel remembers which voice it plays so a stale
// voice id never stops or mutes the sound that took its channel later.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;

int MixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() : _channelVoice(kChannels, 0) {}

    ~SdlAudioDevice() override {
        if (!_open) return;
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : _chunks) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return _name.c_str(); }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info("No audio device ({}): sound is off", SDL_GetError());
            return false;
        }
        // No format changes allowed: SDL converts for the hardware, so our chunks are always
        // 16-bit stereo at 44.1 kHz.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
            Log::Info("No audio device ({}): sound is off", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        _open = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        _name = std::string("sdl:") + (driver ? driver : "?");
        return true;
    }

    VoiceId Start(const VoiceRequest& request) override {
        if (!request.clip) return 0;
        Mix_Chunk* chunk = ChunkFor(request.clip);
        if (!chunk) return 0;
        int channel = -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (!Mix_Playing(ch)) {
                channel = ch;
                break;
            }
        if (channel < 0) {
            Log::Dev("Audio: every channel is busy, {} not played", request.clip->Name());
            return 0;
        }
        // Set the volume before the channel starts so the first buffer is already at the gain.
        Mix_Volume(channel, MixerVolume(request.gain));
        if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
            Log::Dev("Audio: could not play {} ({})", request.clip->Name(), Mix_GetError());
            return 0;
        }
        const VoiceId id = ++_next;
        _channelVoice[channel] = id;
        _voiceChannel[id] = channel;
        return id;
    }

    void Stop(VoiceId voice) override {
        const int ch = ChannelOf(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
        _voiceChannel.erase(voice);
    }

    bool IsPlaying(VoiceId voice) const override {
        const int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void SetGain(VoiceId voice, float gain) override {
        const int ch = ChannelOf(voice);
        if (ch >= 0) Mix_Volume(ch, MixerVolume(gain));
    }

    void StopAll() override {
        Mix_HaltChannel(-1);
        _voiceChannel.clear();
    }

    void Advance(double) override {
        std::erase_if(_voiceChannel, [this](const auto& entry) {
            return _channelVoice[entry.second] != entry.first || !Mix_Playing(entry.second);
        });
        // Chunks of clips nobody holds any more and no channel plays are released now and then.
        if (++_frames % 120 == 0) PruneChunks();
    }

  private:
    struct Entry {
        AudioClipPtr clip;
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    int ChannelOf(VoiceId voice) const {
        auto it = _voiceChannel.find(voice);
        if (it == _voiceChannel.end() || _channelVoice[it->second] != voice) return -1;
        return it->second;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        auto it = _chunks.find(clip.get());
        if (it != _chunks.end()) return it->second.chunk;
        if (clip->SampleCount() == 0) return nullptr;

        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->SampleRate(), AUDIO_S16SYS, 2, kRate) <
            0) {
            Log::Error("Audio: cannot convert {} ({})", clip->Name(), SDL_GetError());
            return nullptr;
        }
        Entry entry;
        entry.clip = clip;
        const auto bytes = clip->SampleCount() * sizeof(float);
        entry.pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(entry.pcm.data(), clip->Samples().data(), bytes);
        cvt.len = static_cast<int>(bytes);
        cvt.buf = entry.pcm.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Audio: cannot convert {} ({})", clip->Name(), SDL_GetError());
            return nullptr;
        }
        entry.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        entry.pcm.shrink_to_fit();
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
        if (!entry.chunk) {
            Log::Error("Audio: cannot load {} ({})", clip->Name(), Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = entry.chunk;
        _chunks.emplace(clip.get(), std::move(entry));
        return chunk;
    }

    void PruneChunks() {
        for (auto it = _chunks.begin(); it != _chunks.end();) {
            bool inUse = it->second.clip.use_count() > 1;
            for (int ch = 0; ch < kChannels && !inUse; ++ch)
                inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
            if (inUse) {
                ++it;
            } else {
                Mix_FreeChunk(it->second.chunk);
                it = _chunks.erase(it);
            }
        }
    }

    bool _open = false;
    std::string _name = "sdl";
    std::unordered_map<const AudioClip*, Entry> _chunks;
    std::vector<VoiceId> _channelVoice;
    std::unordered_map<VoiceId, int> _voiceChannel;
    VoiceId _next = 0;
    std::uint64_t _frames = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->Open()) return nullptr;
    return device;
}

}  // namespace engine
