#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Deterministic white noise so every build sounds the same.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t _state;
};

std::vector<float> Buffer(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

// Scales the buffer so its loudest sample sits at `peak`.
void Normalize(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::fabs(s));
    if (top <= 0.0f) return;
    const float gain = peak / top;
    for (float& s : samples) s *= gain;
}

// Linear fade over the first and last few milliseconds so a one-shot never starts or stops with a
// click.
void FadeEdges(std::vector<float>& samples, double inSeconds, double outSeconds) {
    const auto n = samples.size();
    const auto in = std::min<std::size_t>(n, static_cast<std::size_t>(inSeconds * kRate));
    const auto out = std::min<std::size_t>(n, static_cast<std::size_t>(outSeconds * kRate));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

// Band-limited correction for the steps of a pulse wave, so high notes do not buzz with aliasing.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
    return v - (2.0 * duty - 1.0);  // remove the DC offset of an uneven duty cycle
}

double Triangle(double phase) {
    return 4.0 * std::fabs(phase - 0.5) - 1.0;
}

double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A falling sine: the body of kicks and thuds.
void AddSweep(std::vector<float>& out, double start, double end, double drop, double decay,
              double amp) {
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = end + (start - end) * std::exp(-t / drop);
        phase += f / kRate;
        out[i] += static_cast<float>(amp * std::sin(kTwoPi * phase) * std::exp(-t / decay));
    }
}

}  // namespace

AudioClipPtr ClipSynth::Kick() {
    static const AudioClipPtr clip = [] {
        auto s = Buffer(0.35);
        AddSweep(s, 160.0, 45.0, 0.035, 0.11, 1.0);
        // The slap of the boot on the ball: bright noise that dies within a few milliseconds, plus
        // a short mid tone that gives the thump its punch on small speakers.
        Noise noise(0x4b1c);
        float prev = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const float n = noise.Next();
            s[i] += static_cast<float>((n - prev) * 0.35 * std::exp(-t / 0.006));
            s[i] += static_cast<float>(0.25 * std::sin(kTwoPi * 230.0 * t) * std::exp(-t / 0.02));
            prev = n;
        }
        Normalize(s, 0.9f);
        FadeEdges(s, 0.001, 0.02);
        return std::make_shared<const AudioClip>("Kick", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Bounce() {
    static const AudioClipPtr clip = [] {
        auto s = Buffer(0.22);
        AddSweep(s, 120.0, 70.0, 0.03, 0.06, 1.0);
        Noise noise(0xb0b0);
        float low = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            low += 0.2f * (noise.Next() - low);  // dull the noise: a ball on grass, not a snare
            s[i] += static_cast<float>(low * 0.5 * std::exp(-t / 0.01));
        }
        Normalize(s, 0.7f);
        FadeEdges(s, 0.004, 0.02);
        return std::make_shared<const AudioClip>("Bounce", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Whistle() {
    static const AudioClipPtr clip = [] {
        auto s = Buffer(0.7);
        Noise noise(0x9ea);
        double phase = 0.0;
        float breath = 0.0f;
        const double trill = 28.0;  // the pea rattling inside the whistle
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double wobble = std::sin(kTwoPi * trill * t);
            phase += (2800.0 + 120.0 * wobble) / kRate;
            const double tone = std::sin(kTwoPi * phase) + 0.15 * std::sin(2.0 * kTwoPi * phase);
            breath += 0.5f * (noise.Next() - breath);
            const double level = 0.7 + 0.3 * wobble;
            s[i] = static_cast<float>(tone * level + breath * 0.12);
        }
        Normalize(s, 0.6f);
        FadeEdges(s, 0.02, 0.08);
        return std::make_shared<const AudioClip>("Whistle", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Click() {
    static const AudioClipPtr clip = [] {
        auto s = Buffer(0.05);
        Noise noise(0xc11c);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] = static_cast<float>(std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.008) +
                                      0.3 * std::sin(kTwoPi * 3600.0 * t) * std::exp(-t / 0.004) +
                                      0.3 * noise.Next() * std::exp(-t / 0.002));
        }
        Normalize(s, 0.6f);
        FadeEdges(s, 0.0005, 0.01);
        return std::make_shared<const AudioClip>("Click", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Tick() {
    static const AudioClipPtr clip = [] {
        // Two hollow partials of a wood block, gone within a few tens of milliseconds.
        auto s = Buffer(0.08);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[i] = static_cast<float>(std::sin(kTwoPi * 1250.0 * t) * std::exp(-t / 0.012) +
                                      0.5 * std::sin(kTwoPi * 2730.0 * t) * std::exp(-t / 0.006));
        }
        Normalize(s, 0.7f);
        FadeEdges(s, 0.0005, 0.01);
        return std::make_shared<const AudioClip>("Tick", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Pop() {
    static const AudioClipPtr clip = [] {
        // A quick upward sweep: the sound of a bubble letting go.
        auto s = Buffer(0.12);
        double phase = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += (380.0 + 1400.0 * (1.0 - std::exp(-t / 0.03))) / kRate;
            s[i] = static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t / 0.035));
        }
        Normalize(s, 0.6f);
        FadeEdges(s, 0.001, 0.02);
        return std::make_shared<const AudioClip>("Pop", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::Coin() {
    static const AudioClipPtr clip = [] {
        // B5 then E6, square-ish and bright, the second note ringing out.
        auto s = Buffer(0.4);
        const std::size_t split = static_cast<std::size_t>(0.07 * kRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = i < split ? MidiToHz(83) : MidiToHz(88);
            phase = std::fmod(phase + f / kRate, 1.0);
            const double env = i < split ? 1.0 : std::exp(-(t - 0.07) / 0.12);
            s[i] = static_cast<float>(Pulse(phase, f / kRate, 0.25) * 0.5 * env);
        }
        Normalize(s, 0.5f);
        FadeEdges(s, 0.001, 0.03);
        return std::make_shared<const AudioClip>("Coin", std::move(s));
    }();
    return clip;
}

namespace {

// The music is written on a grid of sixteenth notes. Every voice is mixed with its sample index
// taken modulo the loop length, so release tails of the last notes land at the start and the loop
// has no seam.
class LoopMixer {
  public:
    LoopMixer(std::size_t length, double samplesPerSixteenth)
        : _out(length, 0.0f), _perSixteenth(samplesPerSixteenth) {}

    std::size_t At(double sixteenth) const {
        return static_cast<std::size_t>(std::lround(sixteenth * _perSixteenth));
    }
    double Seconds(double sixteenths) const { return sixteenths * _perSixteenth / kRate; }

    void Add(std::size_t index, float v) { _out[index % _out.size()] += v; }

    // A pulse note with a short attack, a decay to a sustain level and a release after the gate.
    void Note(double start, double sixteenths, int midi, double duty, double amp) {
        const double f = MidiToHz(midi);
        const double gate = Seconds(sixteenths) * 0.85;
        const double release = 0.03;
        const auto first = At(start);
        const auto count = static_cast<std::size_t>((gate + release) * kRate);
        double phase = 0.0;
        const double dt = f / kRate;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double env = t < 0.004 ? t / 0.004 : 0.7 + 0.3 * std::exp(-(t - 0.004) / 0.06);
            if (t > gate) env *= std::max(0.0, 1.0 - (t - gate) / release);
            Add(first + i, static_cast<float>(amp * env * Pulse(phase, dt, duty)));
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
    }

    void Bass(double start, double sixteenths, int midi, double amp) {
        const double f = MidiToHz(midi);
        const double gate = Seconds(sixteenths) * 0.7;
        const double release = 0.02;
        const auto first = At(start);
        const auto count = static_cast<std::size_t>((gate + release) * kRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double env = t < 0.003 ? t / 0.003 : 1.0;
            if (t > gate) env *= std::max(0.0, 1.0 - (t - gate) / release);
            Add(first + i, static_cast<float>(amp * env * Triangle(phase)));
            phase += f / kRate;
            if (phase >= 1.0) phase -= 1.0;
        }
    }

    void Kick(double start) {
        const auto first = At(start);
        const auto count = static_cast<std::size_t>(0.25 * kRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += (50.0 + 90.0 * std::exp(-t / 0.03)) / kRate;
            const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.09);
            Add(first + i, static_cast<float>(0.55 * env * std::sin(kTwoPi * phase)));
        }
    }

    void Snare(double start, Noise& noise) {
        const auto first = At(start);
        const auto count = static_cast<std::size_t>(0.2 * kRate);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.001);
            const double v = noise.Next() * 0.22 * std::exp(-t / 0.05) +
                             0.2 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03);
            Add(first + i, static_cast<float>(attack * v));
        }
    }

    void Hat(double start, double amp, Noise& noise) {
        const auto first = At(start);
        const auto count = static_cast<std::size_t>(0.06 * kRate);
        float prev = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const float n = noise.Next();
            const double attack = std::min(1.0, t / 0.0005);
            Add(first + i, static_cast<float>(attack * amp * (n - prev) * std::exp(-t / 0.015)));
            prev = n;
        }
    }

    std::vector<float> Take() { return std::move(_out); }

  private:
    std::vector<float> _out;
    double _perSixteenth;
};

struct MelodyNote {
    int eighths;
    int midi;  // 0 is a rest
};

}  // namespace

AudioClipPtr ClipSynth::MusicLoop() {
    static const AudioClipPtr clip = [] {
        const double secondsPerBeat = 60.0 / kMusicTempo;
        const auto length = static_cast<std::size_t>(std::lround(MusicLoopSeconds() * kRate));
        LoopMixer mix(length, secondsPerBeat * kRate / 4.0);

        // C - G - Am - F, then C - G - F - G turning back to the top.
        enum Note : int {
            C5 = 72,
            D5 = 74,
            E5 = 76,
            F5 = 77,
            G5 = 79,
            A5 = 81,
            B5 = 83,
            C6 = 84,
            D6 = 86,
            E6 = 88
        };
        const std::vector<std::vector<MelodyNote>> melody = {
            {{1, E5}, {1, G5}, {2, C6}, {1, G5}, {1, E5}, {2, G5}},
            {{1, D5}, {1, G5}, {2, B5}, {1, A5}, {1, G5}, {2, D5}},
            {{1, C5}, {1, E5}, {2, A5}, {1, G5}, {1, E5}, {2, C5}},
            {{2, F5}, {2, A5}, {1, G5}, {1, F5}, {1, E5}, {1, D5}},
            {{1, E5}, {1, G5}, {2, C6}, {1, D6}, {1, C6}, {2, G5}},
            {{1, B5}, {1, A5}, {2, G5}, {2, D5}, {2, G5}},
            {{1, A5}, {1, G5}, {1, F5}, {1, E5}, {2, F5}, {2, A5}},
            {{2, G5}, {1, F5}, {1, E5}, {2, D5}, {2, 0}},
            // The chorus: up an octave's reach over A minor and F, home through G.
            {{2, A5}, {1, C6}, {1, B5}, {2, A5}, {2, E5}},
            {{2, F5}, {1, A5}, {1, C6}, {2, A5}, {2, F5}},
            {{1, G5}, {1, C6}, {2, E6}, {1, D6}, {1, C6}, {2, G5}},
            {{2, B5}, {1, A5}, {1, G5}, {2, D5}, {2, G5}},
            {{1, C6}, {1, B5}, {2, A5}, {1, E5}, {1, A5}, {2, C6}},
            {{1, A5}, {1, G5}, {2, F5}, {1, A5}, {1, C6}, {2, D6}},
            {{2, D6}, {1, C6}, {1, B5}, {2, A5}, {2, B5}},
            {{2, D6}, {2, B5}, {2, G5}, {2, 0}},
        };
        // Chord tones of each bar, root first, in the arpeggio's octave.
        const std::vector<std::vector<int>> chords = {
            {60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
            {53, 57, 60}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
            {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {55, 59, 62},
        };

        Noise noise(0x5eed);
        for (int bar = 0; bar < kMusicBars; ++bar) {
            const double barStart = bar * 16.0;
            double at = barStart;
            for (const MelodyNote& n : melody[bar]) {
                if (n.midi) mix.Note(at, n.eighths * 2.0, n.midi, 0.25, 0.22);
                at += n.eighths * 2.0;
            }
            const auto& chord = chords[bar];
            const int root = chord[0] - 24;
            // Bass: root, root, octave, root, fifth, root, octave, root, on eighths.
            const int bass[8] = {root, root, root + 12, root, root + 7, root, root + 12, root};
            for (int e = 0; e < 8; ++e) mix.Bass(barStart + e * 2.0, 2.0, bass[e], 0.32);
            // A quiet thin-pulse arpeggio on sixteenths fills the harmony.
            const int arp[4] = {chord[0], chord[1], chord[2], chord[0] + 12};
            for (int s = 0; s < 16; ++s) mix.Note(barStart + s, 1.0, arp[s % 4], 0.125, 0.06);
            // Drums: kick on one and three, snare on two and four, hats on every eighth with the
            // off-beats louder; the last bar ends in a short snare fill.
            mix.Kick(barStart);
            mix.Kick(barStart + 8.0);
            mix.Snare(barStart + 4.0, noise);
            mix.Snare(barStart + 12.0, noise);
            for (int e = 0; e < 8; ++e) mix.Hat(barStart + e * 2.0, e % 2 ? 0.09 : 0.05, noise);
            if (bar % 8 == 7) {
                mix.Kick(barStart + 10.0);
                mix.Snare(barStart + 14.0, noise);
                mix.Snare(barStart + 15.0, noise);
            }
        }
        auto samples = mix.Take();
        Normalize(samples, 0.8f);
        return std::make_shared<const AudioClip>("MusicLoop", std::move(samples));
    }();
    return clip;
}

namespace {

// A one-shot phrase on the music's sixteenth grid; the buffer is long enough for every tail.
std::vector<float> Phrase(double tempo, double seconds,
                          const std::function<void(LoopMixer&)>& write) {
    const auto length = static_cast<std::size_t>(std::lround(seconds * kRate));
    LoopMixer mix(length, 60.0 / tempo * kRate / 4.0);
    write(mix);
    auto samples = mix.Take();
    Normalize(samples, 0.75f);
    FadeEdges(samples, 0.001, 0.12);
    return samples;
}

}  // namespace

AudioClipPtr ClipSynth::WinJingle() {
    static const AudioClipPtr clip = [] {
        auto s = Phrase(150.0, 1.5, [](LoopMixer& m) {
            // C E G up the octave in sixteenths, then the high C held over the chord.
            const int run[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) m.Note(i, 1.0, run[i], 0.25, 0.3);
            m.Note(4, 8.0, 88, 0.25, 0.3);
            for (int note : {60, 64, 67}) m.Note(4, 8.0, note, 0.5, 0.12);
            m.Bass(4, 8.0, 48, 0.35);
        });
        return std::make_shared<const AudioClip>("WinJingle", std::move(s));
    }();
    return clip;
}

AudioClipPtr ClipSynth::LossJingle() {
    static const AudioClipPtr clip = [] {
        auto s = Phrase(110.0, 1.7, [](LoopMixer& m) {
            // G, F sharp, F, each a step lower, then a long E on a soft minor chord.
            const int fall[] = {67, 66, 65};
            for (int i = 0; i < 3; ++i) m.Note(i * 2.0, 2.0, fall[i], 0.5, 0.28);
            m.Note(6, 6.0, 64, 0.5, 0.28);
            for (int note : {52, 55, 59}) m.Note(6, 6.0, note, 0.5, 0.1);
            m.Bass(6, 6.0, 40, 0.3);
        });
        return std::make_shared<const AudioClip>("LossJingle", std::move(s));
    }();
    return clip;
}

}  // namespace engine
