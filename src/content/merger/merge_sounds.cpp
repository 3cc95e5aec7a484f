/*
 * Synthesises the merge mode's effects from sines and filtered noise. Each public function fills a
 * silent buffer, adds Tone and Thump layers to it and passes it to Finish, which sets the loudness
 * and fades the edges. The clip is kept in a function-local static, so the first call does the
 * work and later calls share the same immutable clip.
 */
#include "content/merger/merge_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace content::merge_sounds {

namespace {

constexpr int kRate = engine::AudioClip::kDefaultSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The length is rounded to whole samples: 0.18 s at 44100 Hz would give 7938.
std::vector<float> Buffer(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

// A sine gliding from `from` to `to` hertz, starting at `start` seconds, decaying by `decay`.
void Tone(std::vector<float>& s, double start, double from, double to, double glide, double decay,
          double gain) {
    // Phase is summed in cycles, sample by sample, so the wave stays continuous while the pitch
    // moves. Spawn's glide from 380 to 900 Hz over 0.06 s passes 640 Hz at 0.03 s, then holds 900.
    // Glide and decay are divisors and must not be zero.
    double phase = 0.0;
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < s.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double f = from + (to - from) * std::min(1.0, t / glide);
        phase += f / kRate;
        s[i] += static_cast<float>(gain * std::sin(kTwoPi * phase) * std::exp(-t / decay));
    }
}

// Dull noise with a fast decay: the body of a thump.
void Thump(std::vector<float>& s, std::uint32_t seed, double decay, float dull, double gain) {
    // The seed must not be zero: the shifts and xors would keep the state at zero and give no
    // noise.
    std::uint32_t state = seed;
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // A one-pole low-pass filter: the smaller `dull` is, the more slowly `low` follows the
        // noise and the darker the sound.
        low += dull * (white - low);
        const double t = static_cast<double>(i) / kRate;
        s[i] += static_cast<float>(gain * low * std::exp(-t / decay));
    }
}

engine::AudioClipPtr Finish(const char* name, std::vector<float> s, float peak) {
    float top = 0.0f;
    // Layers may add up beyond 1, so the loudest sample is scaled to `peak`; a silent buffer is
    // left as it is, avoiding a division by zero.
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
    // Fade the edges so a one-shot never clicks.
    const std::size_t in = std::min<std::size_t>(s.size(), kRate / 250);
    // The fades last 4 ms in and 20 ms out, capped at the buffer's length so that the indexing
    // stays in range.
    const std::size_t out = std::min<std::size_t>(s.size(), kRate / 50);
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    return std::make_shared<const engine::AudioClip>(name, std::move(s));
}

}  // namespace

engine::AudioClipPtr Spawn() {
    static const engine::AudioClipPtr clip = [] {
        auto s = Buffer(0.18);
        Tone(s, 0.0, 380.0, 900.0, 0.06, 0.05, 1.0);
        return Finish("Unit Pop", std::move(s), 0.6f);
    }();
    return clip;
}

engine::AudioClipPtr Merge() {
    static const engine::AudioClipPtr clip = [] {
        auto s = Buffer(0.55);
        // Three rising notes of a major chord, each ringing on under the next.
        Tone(s, 0.0, 523.25, 523.25, 0.01, 0.18, 0.8);
        Tone(s, 0.08, 659.25, 659.25, 0.01, 0.18, 0.8);
        Tone(s, 0.16, 783.99, 783.99, 0.01, 0.25, 0.9);
        // Twice the third note's frequency, an octave above it, quieter and shorter.
        Tone(s, 0.16, 1567.98, 1567.98, 0.01, 0.12, 0.25);
        return Finish("Merge Chime", std::move(s), 0.65f);
    }();
    return clip;
}

engine::AudioClipPtr Hit() {
    static const engine::AudioClipPtr clip = [] {
        auto s = Buffer(0.16);
        Tone(s, 0.0, 210.0, 90.0, 0.05, 0.04, 1.0);
        Thump(s, 0x5eed, 0.015, 0.45f, 0.8);
        return Finish("Hit", std::move(s), 0.7f);
    }();
    return clip;
}

engine::AudioClipPtr Fall() {
    static const engine::AudioClipPtr clip = [] {
        auto s = Buffer(0.35);
        Tone(s, 0.0, 95.0, 55.0, 0.12, 0.09, 1.0);
        Thump(s, 0xfa11, 0.05, 0.12f, 1.2);
        return Finish("Fall", std::move(s), 0.75f);
    }();
    return clip;
}

}  // namespace content::merge_sounds
