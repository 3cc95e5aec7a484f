// The sound card through SDL_mixer. SDL_mixer opens the device and asks for the stream through
// its music hook; every voice is summed there by our own mixer in floating point and limited on
// the master bus, so a crowd of effects never clips. The hook runs on SDL's audio thread: the
// mixer is shared with the main thread under one lock, held only for the copy of a buffer's mix.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/software_mixer.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
// Voices mixed at once at most; a play past that is refused like a busy channel.
constexpr std::size_t kMaxVoices = 48;

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() : _mixer(kRate) {}

    ~SdlAudioDevice() override {
        if (!_open) return;
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return _name.c_str(); }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info("No audio device ({}): sound is off", SDL_GetError());
            return false;
        }
        // No format changes allowed: SDL converts for the hardware, so the stream we fill is always
        // 16-bit stereo at 44.1 kHz.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
            Log::Info("No audio device ({}): sound is off", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        _open = true;
        Mix_HookMusic(&SdlAudioDevice::Fill, this);
        const char* driver = SDL_GetCurrentAudioDriver();
        _name = std::string("sdl:") + (driver ? driver : "?");
        return true;
    }

    VoiceId Start(const VoiceRequest& request) override {
        if (!request.clip || request.clip->SampleCount() == 0) return 0;
        std::lock_guard lock(_mutex);
        if (_mixer.PlayingCount() >= kMaxVoices) {
            Log::Dev("Audio: {} voices play already, {} not played", kMaxVoices,
                     request.clip->Name());
            return 0;
        }
        const VoiceId id = ++_next;
        _mixer.Start(id, request.clip, request.gain, request.loop);
        return id;
    }

    void Stop(VoiceId voice) override {
        std::lock_guard lock(_mutex);
        _mixer.Stop(voice);
    }

    bool IsPlaying(VoiceId voice) const override {
        std::lock_guard lock(_mutex);
        return _mixer.IsPlaying(voice);
    }

    void SetGain(VoiceId voice, float gain) override {
        std::lock_guard lock(_mutex);
        _mixer.SetGain(voice, gain);
    }

    void StopAll() override {
        std::lock_guard lock(_mutex);
        _mixer.StopAll();
    }

  private:
    static void Fill(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<Sint16*>(stream),
                                                 static_cast<std::size_t>(bytes) / sizeof(Sint16));
    }

    void Fill(Sint16* out, std::size_t samples) {
        const std::size_t frames = samples / SoftwareMixer::kChannels;
        if (_scratch.size() < samples) _scratch.resize(samples);
        {
            std::lock_guard lock(_mutex);
            _mixer.Render(_scratch.data(), frames);
        }
        for (std::size_t i = 0; i < frames * SoftwareMixer::kChannels; ++i)
            out[i] =
                static_cast<Sint16>(std::lround(std::clamp(_scratch[i], -1.0f, 1.0f) * 32767.0f));
        std::fill(out + frames * SoftwareMixer::kChannels, out + samples, Sint16{0});
    }

    bool _open = false;
    std::string _name = "sdl";
    mutable std::mutex _mutex;
    SoftwareMixer _mixer;
    std::vector<float> _scratch;  // the audio thread's alone
    VoiceId _next = 0;
};

}  // namespace

// On failure the half-built device is destroyed on return, and its destructor does nothing because
// _open is still false.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->Open()) return nullptr;
    return device;
}

}  // namespace engine
