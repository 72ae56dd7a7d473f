// SPDX-License-Identifier: GPL-3.0-or-later
// Composes the game's seven sound cues and writes them as IMA ADPCM wave files at 44100 Hz: mono, and stereo
// where the cue gains from width (the applause, the full chord of the big right answer).
//
//   soundgen OUTPUT_FOLDER
//
// Everything is synthesized here from oscillators, filtered noise, envelopes and a small reverb; the only
// source of randomness is a fixed-seed generator, so every run writes the same bytes. The seven come out
// equally loud as the game plays them (BS.1770 loudness, a mono cue heard on both channels): each is scaled
// to the loudness that the least loud of them reaches at its peak ceiling.

#include "Loudness.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kNyquistGuard = 16000.0; // partials above this are left out: no aliasing, no harsh top

using Track = std::vector<double>;

// Two tracks, left and right, of the same length once finished.
struct Stereo {
    Track left;
    Track right;
};

Track Silence(double seconds) {
    return Track(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0);
}

std::size_t Index(double seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
}

// Midi note number to frequency: 69 is A4 = 440 Hz.
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// xorshift64*: small, fast and the same on every platform.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    double Unit() { // [0, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
    }
    double Signed() { return 2.0 * Unit() - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

  private:
    std::uint64_t state_;
};

// RBJ biquad in transposed direct form II; coefficients may be changed per sample for sweeps.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    void Set(Kind kind, double freq, double q) {
        freq = std::clamp(freq, 20.0, kRate * 0.45);
        const double w = kTwoPi * freq / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

void Filter(Track& t, Biquad::Kind kind, double freq, double q) {
    Biquad f;
    f.Set(kind, freq, q);
    for (double& x : t) {
        x = f.Run(x);
    }
}

void MixInto(Track& dst, const Track& src, double at, double gain = 1.0) {
    const std::size_t off = Index(at);
    if (dst.size() < off + src.size()) {
        dst.resize(off + src.size(), 0.0);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[off + i] += gain * src[i];
    }
}

// Attack, hold at full level, then an exponential release; zero outside [0, attack + hold + 6 release].
double Envelope(double t, double attack, double hold, double release) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return std::sin(0.5 * kPi * t / attack);
    }
    if (t < attack + hold) {
        return 1;
    }
    return std::exp(-(t - attack - hold) / release);
}

// A brass-like voice: additive harmonics whose upper partials open up with the loudness (brass gets brighter
// as it gets louder), a small scoop into the pitch, a late vibrato and a pitch glide of `bend` semitones.
struct BrassNote {
    double freq = 440;
    double dur = 0.5; // attack + hold
    double amp = 0.3;
    double attack = 0.04;
    double release = 0.12;
    double brightness = 1; // 0 dark, 1 brassy, 2 blaring
    double bend = 0;       // semitones reached at the end of the hold
    double vibrato = 0.004;
};

Track Brass(const BrassNote& n) {
    Track out = Silence(n.dur + 6 * n.release);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Envelope(t, n.attack, n.dur - n.attack, n.release);
        const double scoop = -0.03 * std::exp(-t / 0.03);
        const double glide = n.bend * std::min(1.0, t / n.dur) * std::min(1.0, t / n.dur);
        const double vib =
            n.vibrato * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * std::sin(kTwoPi * 5.5 * t);
        const double f = n.freq * std::pow(2.0, glide / 12.0) * (1 + scoop + vib);
        phase += kTwoPi * f / kRate;
        const double open = 0.6 + 6.0 * n.brightness * env;
        double s = 0;
        for (int k = 1; k * f < kNyquistGuard && k <= 40; ++k) {
            s += std::sin(k * phase) / k * std::exp(-(k - 1) / open);
        }
        out[i] = n.amp * env * s;
    }
    return out;
}

// A timpani-like drum: inharmonic membrane modes with a small downward pitch settle and a felt mallet thump.
Track Timpani(double freq, double amp, double decay, Rng& rng) {
    static constexpr std::array<double, 6> ratio{1.0, 1.504, 1.742, 2.0, 2.245, 2.494};
    static constexpr std::array<double, 6> level{1.0, 0.55, 0.32, 0.25, 0.15, 0.1};
    Track out = Silence(decay * 5);
    std::array<double, 6> phase{};
    Biquad thump;
    thump.Set(Biquad::Kind::LowPass, 700, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double settle = 1 + 0.05 * std::exp(-t / 0.04);
        double s = 0;
        for (std::size_t m = 0; m < ratio.size(); ++m) {
            phase[m] += kTwoPi * freq * ratio[m] * settle / kRate;
            s += level[m] * std::sin(phase[m]) * std::exp(-t * (1 + 0.6 * static_cast<double>(m)) / decay);
        }
        const double attack = std::min(1.0, t / 0.003);
        s += 1.5 * thump.Run(rng.Signed()) * std::exp(-t / 0.018);
        out[i] = amp * attack * s;
    }
    return out;
}

// A crash cymbal: bright noise with a sizzling band, long decay.
Track Cymbal(double amp, double decay, Rng& rng) {
    Track out = Silence(decay * 4);
    Biquad high, band;
    high.Set(Biquad::Kind::HighPass, 3500, 0.7);
    band.Set(Biquad::Kind::BandPass, 7000, 1.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.Signed();
        const double env =
            std::min(1.0, t / 0.002) * (0.7 * std::exp(-t / decay) + 0.3 * std::exp(-t / 0.05));
        out[i] = amp * env * (high.Run(n) + 0.8 * band.Run(n));
    }
    return out;
}

// A glockenspiel-like bell: a sine with two faint inharmonic partials, fast decay.
Track Bell(double freq, double amp, double decay) {
    Track out = Silence(decay * 5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.002);
        double s = std::sin(kTwoPi * freq * t) * std::exp(-t / decay);
        if (freq * 2.76 < kNyquistGuard) {
            s += 0.25 * std::sin(kTwoPi * freq * 2.76 * t) * std::exp(-t / (decay * 0.4));
        }
        if (freq * 5.40 < kNyquistGuard) {
            s += 0.1 * std::sin(kTwoPi * freq * 5.40 * t) * std::exp(-t / (decay * 0.2));
        }
        out[i] = amp * env * s;
    }
    return out;
}

// A bowed-string ensemble: three slightly detuned bright voices with slow attack and vibrato.
Track Strings(double freq, double dur, double amp, double attack, double tremolo) {
    Track out = Silence(dur + 0.3);
    static constexpr std::array<double, 3> detune{0.997, 1.0, 1.0035};
    std::array<double, 3> phase{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Envelope(t, attack, dur - attack, 0.08);
        const double trem = 1 - tremolo * 0.5 * (1 + std::sin(kTwoPi * 7.0 * t));
        double s = 0;
        for (std::size_t v = 0; v < detune.size(); ++v) {
            const double f = freq * detune[v] *
                             (1 + 0.003 * std::sin(kTwoPi * (5.2 + 0.4 * static_cast<double>(v)) * t +
                                                   static_cast<double>(v)));
            phase[v] += kTwoPi * f / kRate;
            for (int k = 1; k * f < kNyquistGuard && k <= 12; ++k) {
                s += std::sin(k * phase[v]) / (k * 1.3);
            }
        }
        out[i] = amp * env * trem * s / 3;
    }
    return out;
}

// Freeverb-style room: eight damped combs in parallel, four allpasses in series. `spread` lengthens every
// delay by that many samples: the right channel of a stereo room hears the same room from a little apart.
void Reverb(Track& t, double room, double damp, double wet, double tail, int spread = 0) {
    t.resize(t.size() + Index(tail), 0.0);
    // Delays in samples at 22050 Hz, scaled to the rate: the room keeps its size whatever the rate.
    static constexpr std::array<int, 8> combLen{558, 594, 638, 678, 711, 745, 778, 808};
    static constexpr std::array<int, 4> allLen{278, 220, 170, 112};
    const int scale = kRate / 22050;
    std::vector<std::vector<double>> combs, alls;
    for (int n : combLen) {
        combs.emplace_back(static_cast<std::size_t>(n * scale + spread), 0.0);
    }
    for (int n : allLen) {
        alls.emplace_back(static_cast<std::size_t>(n * scale + spread), 0.0);
    }
    std::array<std::size_t, 8> ci{};
    std::array<std::size_t, 4> ai{};
    std::array<double, 8> lp{};
    for (double& x : t) {
        const double in = x * 0.05;
        double y = 0;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            double& cell = combs[c][ci[c]];
            const double out = cell;
            lp[c] = out * (1 - damp) + lp[c] * damp;
            cell = in + lp[c] * room;
            ci[c] = (ci[c] + 1) % combs[c].size();
            y += out;
        }
        for (std::size_t a = 0; a < alls.size(); ++a) {
            double& cell = alls[a][ai[a]];
            const double buffered = cell;
            cell = y + buffered * 0.5;
            y = buffered - y;
            ai[a] = (ai[a] + 1) % alls[a].size();
        }
        x = x + wet * y;
    }
}

// The stereo room: the right channel's delays 23 samples (at 44.1 kHz) longer, as in Freeverb.
void Reverb(Stereo& t, double room, double damp, double wet, double tail) {
    Reverb(t.left, room, damp, wet, tail);
    Reverb(t.right, room, damp, wet, tail, 23);
}

// Mixes src into dst at `at` seconds, placed by pan from -1 (left) to 1 (right) at constant power.
void MixPanned(Stereo& dst, const Track& src, double at, double pan, double gain = 1.0) {
    const double angle = (pan + 1) * kPi / 4;
    MixInto(dst.left, src, at, gain * std::cos(angle) * std::sqrt(2.0));
    MixInto(dst.right, src, at, gain * std::sin(angle) * std::sqrt(2.0));
}

// Cuts to `seconds`, removes DC, scales the peak to `peak` and adds short fades at both ends so that no cue
// starts or stops with a click.
void Shape(Track& t, double seconds) {
    t.resize(Index(seconds), 0.0);
    Filter(t, Biquad::Kind::HighPass, 30, 0.7); // no DC, no rumble below what a speaker plays
    const std::size_t fadeIn = Index(0.002), fadeOut = Index(0.06);
    for (std::size_t i = 0; i < fadeIn && i < t.size(); ++i) {
        t[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut && i < t.size(); ++i) {
        t[t.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    }
}

void Finish(Track& t, double seconds, double peak) {
    Shape(t, seconds);
    double max = 0;
    for (double x : t) {
        max = std::max(max, std::abs(x));
    }
    if (max > 0) {
        for (double& x : t) {
            x *= peak / max;
        }
    }
}

// Finishes both channels alike: one peak over both, so the image keeps its balance.
void Finish(Stereo& t, double seconds, double peak) {
    Shape(t.left, seconds);
    Shape(t.right, seconds);
    double max = 0;
    for (const Track* c : {&t.left, &t.right}) {
        for (double x : *c) {
            max = std::max(max, std::abs(x));
        }
    }
    if (max > 0) {
        for (Track* c : {&t.left, &t.right}) {
            for (double& x : *c) {
                x *= peak / max;
            }
        }
    }
}

// ---- the cues ----

// Suspense bed: a pulsing low synth ostinato in A minor, a heartbeat on the timpani, and a high string
// cluster (a minor second, the interval of unease) that swells over three seconds, with a slowly opening
// filter.
Track Suspense() {
    Rng rng(0x5005);
    Track t = Silence(3.4);
    for (int step = 0; step < 24; ++step) {
        const double at = step * 0.125;
        const int pattern[4] = {33, 33, 45, 33}; // A1 A1 A2 A1
        BrassNote n{Note(pattern[step % 4]), 0.09, 0.22, 0.005, 0.03, 0.25 + 0.03 * step, 0, 0};
        MixInto(t, Brass(n), at);
    }
    Filter(t, Biquad::Kind::LowPass, 1400, 0.9);
    for (int beat = 0; beat < 5; ++beat) {
        const double at = beat * 0.6;
        MixInto(t, Timpani(Note(33), 0.5 + 0.08 * beat, 0.25, rng), at);
        MixInto(t, Timpani(Note(33), 0.3 + 0.05 * beat, 0.2, rng), at + 0.16);
    }
    MixInto(t, Strings(Note(81), 3.0, 0.16, 2.2, 0.5), 0.0); // A5
    MixInto(t, Strings(Note(82), 3.0, 0.13, 2.6, 0.5), 0.2); // B flat 5
    MixInto(t, Strings(Note(57), 3.0, 0.10, 1.0, 0.0), 0.0); // A3 pad under it
    MixInto(t, Strings(Note(60), 3.0, 0.08, 1.2, 0.0), 0.0); // C4
    Reverb(t, 0.82, 0.35, 0.9, 0.3);
    // The bed fades over its last half second, so that an uncut bed ends softly.
    const std::size_t from = Index(2.5), to = Index(3.0);
    for (std::size_t i = from; i < t.size(); ++i) {
        t[i] *= i < to ? 1.0 - static_cast<double>(i - from) / static_cast<double>(to - from) : 0.0;
    }
    Finish(t, 3.0, 0.85);
    return t;
}

// Right answer: a brass pick-up into a bright C major stab with a glockenspiel run on top.
Track RightAnswer() {
    Track t = Silence(1.3);
    for (int midi : {67, 71, 74}) { // G major pick-up
        MixInto(t, Brass({Note(midi), 0.08, 0.16, 0.01, 0.03, 1.2, 0, 0}), 0.0);
    }
    for (int midi : {60, 64, 67, 72, 76}) { // C major, open voicing
        MixInto(t, Brass({Note(midi), 0.45, 0.17, 0.02, 0.18, 1.5, 0, 0.004}), 0.12);
    }
    const int run[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        MixInto(t, Bell(Note(run[i]), 0.22, 0.25), 0.14 + 0.05 * i);
    }
    Reverb(t, 0.78, 0.3, 0.8, 0.3);
    Finish(t, 1.3, 0.89);
    return t;
}

// Bigger right answer: a timpani roll under three rising brass triplets, then a full C major chord with a
// timpani hit, a cymbal crash and a glockenspiel arpeggio, in a larger room.
Stereo BigRightAnswer() {
    Rng rng(0x7942);
    Stereo t{Silence(2.6), Silence(2.6)};
    for (int i = 0; i < 8; ++i) {
        MixPanned(t, Timpani(Note(43), 0.15 + 0.04 * i, 0.15, rng), i * 0.05, -0.2);
    }
    const std::array<std::array<int, 3>, 3> triplets{{{67, 71, 74}, {69, 72, 77}, {71, 74, 79}}};
    const std::array<double, 3> tripletPan{-0.5, 0.0, 0.5};
    for (std::size_t i = 0; i < triplets.size(); ++i) {
        for (int midi : triplets[i]) {
            MixPanned(t, Brass({Note(midi), 0.09, 0.13, 0.01, 0.03, 1.3, 0, 0}),
                      static_cast<double>(i) * 0.13, tripletPan[i]);
        }
    }
    // The full chord spread across the stage, low voices nearer the middle.
    const std::array<int, 8> chord{48, 55, 60, 64, 67, 72, 76, 79};
    const std::array<double, 8> chordPan{-0.15, 0.2, -0.4, 0.45, -0.6, 0.6, -0.75, 0.75};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        MixPanned(t, Brass({Note(chord[i]), 1.2, 0.13, 0.03, 0.25, 1.8, 0, 0.005}), 0.4, chordPan[i]);
    }
    MixPanned(t, Timpani(Note(36), 1.0, 0.5, rng), 0.4, -0.2);
    MixPanned(t, Cymbal(0.35, 0.7, rng), 0.4, 0.35);
    const int arpeggio[6] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i) {
        MixPanned(t, Bell(Note(arpeggio[i]), 0.2, 0.3), 0.45 + 0.06 * i, i % 2 == 0 ? -0.5 : 0.5);
    }
    Reverb(t, 0.86, 0.25, 1.0, 0.4);
    Finish(t, 2.6, 0.89);
    return t;
}

// Soft wrong answer: two muted, dark brass thirds stepping down a semitone, the second sagging further, over
// a soft low drum tap.
Track WrongAnswer() {
    Rng rng(0x6702);
    Track t = Silence(1.5);
    for (int midi : {52, 55}) { // E3 G3
        MixInto(t, Brass({Note(midi), 0.3, 0.2, 0.03, 0.06, 0.2, 0, 0}), 0.0);
    }
    for (int midi : {51, 54}) { // E flat 3, G flat 3, sliding down
        MixInto(t, Brass({Note(midi), 0.8, 0.2, 0.04, 0.15, 0.25, -1.5, 0.006}), 0.38);
    }
    MixInto(t, Timpani(Note(39), 0.35, 0.3, rng), 0.38);
    Filter(t, Biquad::Kind::LowPass, 1800, 0.7);
    Reverb(t, 0.75, 0.4, 0.6, 0.3);
    Finish(t, 1.5, 0.7);
    return t;
}

// Heavy wrong answer: a loud low brass cluster (tritone and minor second) that slumps down a whole tone, a
// heavy timpani blow with a sub-bass boom, and a dark crash, in a large room.
Track BigWrongAnswer() {
    Rng rng(0x6);
    Track t = Silence(2.4);
    for (int midi : {36, 42, 48, 49, 54}) { // C2 F#2 C3 D flat 3 F#3
        MixInto(t, Brass({Note(midi), 1.3, 0.16, 0.02, 0.3, 1.6, -2.0, 0.008}), 0.0);
    }
    MixInto(t, Timpani(Note(31), 1.2, 0.6, rng), 0.0);
    Track boom = Silence(1.5);
    for (std::size_t i = 0; i < boom.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        boom[i] = 0.8 * std::sin(kTwoPi * (40 * s + 15 * 0.12 * (1 - std::exp(-s / 0.12)))) *
                  std::exp(-s / 0.35) * std::min(1.0, s / 0.004);
    }
    MixInto(t, boom, 0.0);
    Track crash = Cymbal(0.1, 0.6, rng);
    Filter(crash, Biquad::Kind::LowPass, 6000, 0.7);
    MixInto(t, crash, 0.0);
    Reverb(t, 0.88, 0.3, 1.0, 0.4);
    Finish(t, 2.4, 0.89);
    return t;
}

// 50:50: a swoosh, noise through a resonant band that sweeps up and back down while the air swells and fades,
// with a low whoomp at its start.
Track Swoosh() {
    Rng rng(0x5050);
    const double dur = 0.6;
    Track t = Silence(dur);
    Biquad band, body;
    body.Set(Biquad::Kind::LowPass, 300, 0.8);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double x = s / dur;
        // The band rises from 400 Hz to 5 kHz at two thirds of the way and falls back to 1.5 kHz.
        const double centre =
            x < 0.65 ? 400 * std::pow(12.5, x / 0.65) : 5000 * std::pow(0.3, (x - 0.65) / 0.35);
        band.Set(Biquad::Kind::BandPass, centre, 2.2);
        const double env = std::pow(std::sin(kPi * std::min(1.0, x / 0.95)), 2.0) * (0.6 + 0.4 * x);
        const double n = rng.Signed();
        t[i] = env * band.Run(n) + 0.6 * body.Run(n) * std::exp(-s / 0.08) * std::min(1.0, s / 0.01);
    }
    Reverb(t, 0.7, 0.4, 0.5, 0.2);
    Finish(t, 0.75, 0.85);
    return t;
}

// One murmuring voice: a pulse train at a speaking pitch through two formants that jump from vowel to vowel,
// in syllables of random length.
void Talker(Track& t, Rng& rng, double loudness, const std::function<double(double)>& level) {
    static constexpr std::array<std::array<double, 2>, 5> vowels{
        {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}}};
    const double pitch = rng.Range(95, 240);
    Biquad f1, f2;
    double phase = 0, syllableEnd = rng.Range(0.0, 0.2), syllableStart = 0;
    bool voiced = false;
    std::size_t vowel = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        if (s >= syllableEnd) {
            voiced = rng.Unit() < 0.75;
            syllableStart = s;
            syllableEnd = s + rng.Range(0.08, 0.28);
            vowel = static_cast<std::size_t>(rng.Unit() * vowels.size());
            f1.Set(Biquad::Kind::BandPass, vowels[vowel][0], 5);
            f2.Set(Biquad::Kind::BandPass, vowels[vowel][1], 6);
        }
        const double f = pitch * (1 + 0.08 * std::sin(kTwoPi * 2.3 * s + pitch));
        phase += f / kRate;
        phase -= std::floor(phase);
        const double pulse = phase < 0.08 ? 1.0 : 0.0; // glottal pulse train
        const double u = (s - syllableStart) / (syllableEnd - syllableStart);
        const double env = voiced ? std::sin(kPi * u) : 0.0;
        const double src = pulse + 0.05 * rng.Signed();
        t[i] += loudness * level(s) * env * (f1.Run(src) + 0.5 * f2.Run(src));
    }
}

// Audience: a crowd murmur that swells and breaks into applause (hundreds of band-passed claps at random
// moments, growing denser) with a few cheers, in a hall.
Stereo Audience() {
    Rng rng(0x2A11);
    Rng place(0x2A12); // where each voice and clap sits, apart from what it is

    const double dur = 2.0;
    Stereo t{Silence(dur), Silence(dur)};
    auto murmurLevel = [](double s) {
        return std::min(1.0, s / 0.25) * (s < 0.9 ? 0.6 + 0.5 * s : 1.05 - 0.4 * (s - 0.9));
    };
    for (int v = 0; v < 14; ++v) {
        Track voice = Silence(dur);
        Talker(voice, rng, 0.6, murmurLevel);
        MixPanned(t, voice, 0.0, place.Range(-0.9, 0.9));
    }
    // Claps: density rises from nothing at 0.55 s to about 160 per second by 1.3 s.
    Stereo claps{Silence(dur + 0.1), Silence(dur + 0.1)};
    for (double s = 0.55; s < dur;) {
        const double rate = 160 * std::min(1.0, (s - 0.5) / 0.8);
        s += -std::log(1 - rng.Unit()) / std::max(rate, 5.0);
        Track clap = Silence(0.04);
        Biquad band;
        band.Set(Biquad::Kind::BandPass, rng.Range(900, 2600), rng.Range(1.0, 2.0));
        const double decay = rng.Range(0.004, 0.009);
        for (std::size_t i = 0; i < clap.size(); ++i) {
            const double c = static_cast<double>(i) / kRate;
            clap[i] = band.Run(rng.Signed()) * std::exp(-c / decay) * std::min(1.0, c / 0.0008);
        }
        MixPanned(claps, clap, s, place.Range(-1.0, 1.0), rng.Range(0.3, 1.0));
    }
    MixInto(t.left, claps.left, 0.0, 1.6);
    MixInto(t.right, claps.right, 0.0, 1.6);
    // Cheers: open "oh" vowels gliding up as the applause breaks.
    for (int v = 0; v < 4; ++v) {
        const double at = rng.Range(0.8, 1.2);
        Track cheer = Silence(0.7);
        Biquad f1, f2;
        f1.Set(Biquad::Kind::BandPass, 600, 4);
        f2.Set(Biquad::Kind::BandPass, 1000, 5);
        const double pitch = rng.Range(220, 380);
        double phase = 0;
        for (std::size_t i = 0; i < cheer.size(); ++i) {
            const double c = static_cast<double>(i) / kRate;
            phase += pitch * (1 + 0.25 * std::min(1.0, c / 0.3)) / kRate;
            phase -= std::floor(phase);
            const double src = (phase < 0.1 ? 1.0 : 0.0) + 0.1 * rng.Signed();
            cheer[i] = std::sin(kPi * c / 0.7) * (f1.Run(src) + 0.6 * f2.Run(src));
        }
        MixPanned(t, cheer, at, place.Range(-0.7, 0.7), 0.35);
    }
    Reverb(t, 0.8, 0.3, 0.8, 0.1);
    Finish(t, dur, 0.85);
    return t;
}

// IMA ADPCM, four bits a sample: at 44.1 kHz the seven cues stay a few hundred kilobytes in all, and every
// player's wave support decodes it.
bool Write(const std::string& path, const Stereo& t) {
    const bool stereo = !t.right.empty();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = stereo ? 2 : 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "soundgen: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Rounded, not dithered: dither noise would be random and the output must repeat exactly.
    const auto sample = [](double x) {
        return static_cast<short>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
    };
    std::vector<short> pcm;
    for (std::size_t i = 0; i < t.left.size(); ++i) {
        pcm.push_back(sample(t.left[i]));
        if (stereo) {
            pcm.push_back(sample(t.right[i]));
        }
    }
    const sf_count_t frames = static_cast<sf_count_t>(t.left.size());
    const bool ok = sf_writef_short(file, pcm.data(), frames) == frames;
    sf_close(file);
    if (!ok) {
        std::fprintf(stderr, "soundgen: %s: short write\n", path.c_str());
    }
    return ok;
}

// The loudness of a written cue as the game plays it, a mono one on both channels.
double WrittenLoudness(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return -100;
    }
    std::vector<double> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_double(file, samples.data(), info.frames);
    sf_close(file);
    std::vector<Track> channels(2);
    const auto width = static_cast<std::size_t>(info.channels);
    for (std::size_t f = 0; f < static_cast<std::size_t>(info.frames); ++f) {
        channels[0].push_back(samples[f * width]);
        channels[1].push_back(samples[f * width + (width == 2 ? 1 : 0)]);
    }
    return loudness::Integrated(channels, info.samplerate);
}

// A mono cue: the left track alone.
template <Track (*Compose)()> Stereo Mono() {
    return {Compose(), {}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, Stereo (*)()> cues[] = {
        {"p.wav", Mono<Suspense>},     {"y.wav", Mono<RightAnswer>},    {"y2.wav", BigRightAnswer},
        {"g2.wav", Mono<WrongAnswer>}, {"g.wav", Mono<BigWrongAnswer>}, {"5050.wav", Mono<Swoosh>},
        {"zali.wav", Audience},
    };
    struct Composed {
        Stereo sound;
        double lufs;
        double peak;
    };
    std::vector<Composed> composed;
    double target = 0;
    for (const auto& [name, compose] : cues) {
        Stereo sound = compose();
        const Track& right = sound.right.empty() ? sound.left : sound.right;
        const double lufs = loudness::Integrated({sound.left, right}, kRate);
        double peak = 0;
        for (const Track* c : {static_cast<const Track*>(&sound.left), &right}) {
            for (double x : *c) {
                peak = std::max(peak, std::abs(x));
            }
        }
        // As loud as this cue gets with its peak at the ceiling, where ADPCM's overshoot still fits.
        constexpr double kCeiling = 0.89;
        const double reach = lufs + 20 * std::log10(kCeiling / peak);
        target = composed.empty() ? reach : std::min(target, reach);
        composed.push_back({std::move(sound), lufs, peak});
    }
    // Written, read back as the game decodes it (the encoder pads the last block with silence, which the
    // loudness counts as played) and written again, corrected by what the first writing measured.
    bool ok = true;
    for (std::size_t i = 0; i < composed.size(); ++i) {
        Composed& c = composed[i];
        const std::string path = dir + "/" + cues[i].first;
        double gain = std::pow(10.0, (target - c.lufs) / 20);
        for (int pass = 0; pass < 2 && ok; ++pass) {
            Stereo scaled = c.sound;
            for (Track* track : {&scaled.left, &scaled.right}) {
                for (double& x : *track) {
                    x *= gain;
                }
            }
            ok = Write(path, scaled);
            const double written = ok ? WrittenLoudness(path) : target;
            gain *= std::pow(10.0, (target - written) / 20);
        }
        std::printf("%-9s %6.2f LUFS as played\n", cues[i].first, WrittenLoudness(path));
    }
    return ok ? 0 : 1;
}
